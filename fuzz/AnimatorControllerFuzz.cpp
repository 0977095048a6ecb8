// Animator controller files (assets/animation/<name>.json).
#include "engine/anim/AnimGraph.h"
#include "fuzz/FuzzSupport.h"

// Parses the bytes as controller text straight from memory, writing no file; the result and the
// error text are ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qm::engine::AnimGraph::Parse(text, "controller.json", error);
  return 0;
}

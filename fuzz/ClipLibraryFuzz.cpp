// The clip list (assets/sounds/clips.json): each name's length in seconds.
#include "engine/audio/ClipLibrary.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  const auto file = qm::fuzz::WriteInput("sounds/clips.json", data, size);
  qm::engine::ClipLibrary clips(file.parent_path());
  for (const char* name : {"levelMusic", "beep", "", "missing"})
    clips.Find(name);
  return 0;
}

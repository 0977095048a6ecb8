// Input scripts (--script): the whole text checked before anything plays.
#include "engine/core/ScriptRunner.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto script = qm::engine::ScriptRunner::Parse(text, "input.jsonl", error)) {
    qm::engine::ScriptRunner::ActionCount(*script);
    qm::engine::ScriptRunner::LastActionTime(*script);
  }
  return 0;
}

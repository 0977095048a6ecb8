// The input settings file (assets/input.json): named axes and buttons.
#include "engine/input/InputSettings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  const auto file = qm::fuzz::WriteInput("input.json", data, size);
  qm::engine::InputSettings settings;
  std::string error;
  settings.Load(file, "quellmark", error);
  return 0;
}

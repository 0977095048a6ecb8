// The player's key bindings file (<data folder>/bindings.json), as the game reads it.
#include "engine/window/KeyBindings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  const auto file = qm::fuzz::WriteInput("bindings.json", data, size);
  qm::engine::KeyBindings bindings = qm::engine::KeyBindings::Defaults();
  std::string error;
  if (bindings.Load(file, "quellmark", error)) {
    for (int key = 0; key < static_cast<int>(qm::engine::Key::Count); ++key)
      bindings.IsPlayKey(static_cast<qm::engine::Key>(key));
  }
  return 0;
}

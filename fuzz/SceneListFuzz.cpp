// The scene list (assets/scenes/scenes.json): read when the engine starts, then its start scene
// loaded by name and played a frame.
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GameFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  const auto& assets = qm::fuzz::AssetsWithOwn("scenes");
  qm::fuzz::WriteInput("assets-scenes/scenes/scenes.json", data, size);
  qm::fuzz::PlayGame(
      assets,
      [](qm::engine::Engine& engine) {
        qm::engine::SceneSwitcher& scenes = engine.scenes();
        for (int i = 0; i < scenes.SceneCount(); ++i)
          scenes.FileOf(scenes.NameAt(i));
        return scenes.Load(scenes.startScene());
      },
      1);
  return 0;
}

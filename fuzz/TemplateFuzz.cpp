// Templates (assets/templates/<name>.json): loaded by name as a spawner asks for one, a copy
// made in the scene and played for a few frames, so the game's components meet what they hold.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateLibrary.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GameFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  const auto& assets = qm::fuzz::AssetsWithOwn("templates");
  qm::fuzz::WriteInput(std::filesystem::path("assets-templates/templates/fuzz/Input.json"), data,
                       size);
  qm::fuzz::PlayGame(
      assets,
      [](qm::engine::Engine& engine) {
        std::string error;
        const qm::engine::SceneObject* original = engine.templates().Load("fuzz/Input", error);
        return original && engine.CreateCopy(*original) != nullptr;
      },
      5);
  return 0;
}

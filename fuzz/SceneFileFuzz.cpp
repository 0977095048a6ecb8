// Scene files (assets/scenes/<name>.json) read by the scene loader, every component type of the
// engine and the game known: built into a detached tree, then thrown away.
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  // One engine for the whole run, never destroyed: the objects' reference table is a static of
  // its own, gone before a static engine would be.
  static qm::engine::Engine& engine = *new qm::engine::Engine([] {
    qm::engine::EngineConfig config;
    config.assetsDir = qm::fuzz::ShippedAssets();
    return config;
  }());
  const auto file = qm::fuzz::WriteInput("scene.json", data, size);
  std::vector<qm::engine::SceneObject*> roots;
  std::string error;
  qm::engine::SceneLoader(engine, file).Build(roots, error);
  for (qm::engine::SceneObject* root : roots)
    engine.DestroyNow(*root);
  return 0;
}

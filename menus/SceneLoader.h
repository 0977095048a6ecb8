#pragma once
// The loading screen's loader: it loads a scene in the background with activation held back,
// shows the progress on a fill bar each frame, and lets the scene activate once the progress
// reaches the point where a held load waits (0.9); the new scene then replaces this one.
// (Not the engine's scene-file reader: this is the game's loading-screen component.)
#include <memory>
#include <string>

#include "common/GameCommon.h"

namespace qm::engine {
class UiImage;
struct SceneLoadOperation;
}  // namespace qm::engine

namespace qm::game {

class SceneLoader : public Component {
  QM_COMPONENT(SceneLoader, Component)
 public:
  static constexpr float ACTIVATION_PROGRESS = 0.9f;

  Ref<engine::UiImage> LoadingFiller;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void LoadScene(std::string SceneName);
  void LoadScene(int SceneIndex);  // by the scene list's index

  // The pending load, or null.
  const engine::SceneLoadOperation* asynchOperation() const { return asynchOperation_.get(); }

 protected:
  void OnFrame() override;

 private:
  std::shared_ptr<engine::SceneLoadOperation> asynchOperation_;
};

}  // namespace qm::game

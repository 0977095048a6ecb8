#pragma once
// The hostage rescue, on the hostage level's root beside its LevelController. When the player
// reaches the hostages a molotov flies in and fires flare up around them one by one; the hint
// and a countdown come up, and the player saves them by breaking the water pipe nearby (its
// pieces carry a PipeHitRelay), whose water puts the fires out and completes the level. If the
// countdown runs out first, the level is lost.
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class Animator;
}

namespace qm::game {

class HostageLevelScript : public Component {
  QM_COMPONENT(HostageLevelScript, Component)
 public:
  std::vector<Ref<SceneObject>> fireObjs;  // lit in order, put out in reverse
  Ref<SceneObject> molotovObj;             // with a rigid body; hidden until thrown
  std::vector<Ref<SceneObject>> breakablePipObjs;
  std::vector<Ref<SceneObject>> waterStreams;   // entry i with pipe piece i; entry 3 at the end
  std::vector<Ref<SceneObject>> smokeObjs;      // entry i with pipe piece i
  std::vector<Ref<engine::Animator>> hostages;  // hostage i belongs to fire i
  bool molotovFired = false;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void fireMolotove();
  Routine fireHostages();
  // Run by the session controller once the pipe is hit.
  Routine breakThePipe();

  // The fires burn and the hint and countdown are up: the pipe may break now.
  bool hintShown() const { return hintShown_; }
  bool pipeBroken() const { return pipeBroken_; }
  void MarkPipeBroken() { pipeBroken_ = true; }

 protected:
  void OnStart() override;

 private:
  bool hintShown_ = false;
  bool pipeBroken_ = false;
};

}  // namespace qm::game

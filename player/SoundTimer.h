#pragma once
// On the pooled sound object: hides the object once its sound has played, which hands it back
// to the object pool. The pooled sound player restarts the timer with every clip it plays on
// the object, so a copy reused while still sounding keeps its new sound to the end.
#include "common/GameCommon.h"

namespace qm::engine {
class SoundSource;
}

namespace qm::game {

class SoundTimer : public Component {
  QM_COMPONENT(SoundTimer, Component)
 public:
  Ref<engine::SoundSource> aSource;  // the source whose clip is timed; its own object's if empty
  Ref<SceneObject> obj;              // the object hidden at the end; set at creation

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Waits the length of aSource's clip (scaled seconds), then hides obj.
  Routine DeactivateTimer();
  // Stops a timer still running for an earlier sound and starts a new one.
  void RestartTimer();
  engine::SoundSource* Source();

 protected:
  void OnCreate() override;
};

}  // namespace qm::game

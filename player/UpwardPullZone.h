#pragma once
#include <string>

#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

// The ladder's top: while the player is inside, a small upward push and a forward request carry
// the player over the edge. Leaving it switches its own box trigger off until a
// TriggerActivator the player passes next switches it on again.
class UpwardPullZone : public Component {
  QM_COMPONENT(UpwardPullZone, Component)
 public:
  float upwardPullForce = 0.3f;  // metres per second added each physics step
  Ref<SceneObject> playerObj;

  void VisitFields(FieldVisitor& v) override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerOngoing(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 protected:
  void OnStart() override;
};

}  // namespace qm::game

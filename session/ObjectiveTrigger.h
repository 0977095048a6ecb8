#pragma once
// A trigger volume that completes an objective when the player walks into it. It stays armed:
// every later entry completes the objective again (the session's result latch keeps that from
// paying twice).
#include "common/GameCommon.h"

namespace qm::game {

class ObjectiveTrigger : public Component {
  QM_COMPONENT(ObjectiveTrigger, Component)
 public:
  int objectiveIndex = 1;  // 1-based objective number
  Ref<SceneObject> particleEffect;

  void VisitFields(FieldVisitor& v) override;
  void OnTriggerBegin(engine::Collider& other) override;
};

}  // namespace qm::game

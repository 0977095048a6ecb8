#pragma once
// Re-arms another trigger when anything enters this one (a ladder-top zone switches its own
// trigger off when the player leaves it; a volume below it switches it back on).
#include "common/GameCommon.h"

namespace qm::game {

class TriggerActivator : public Component {
  QM_COMPONENT(TriggerActivator, Component)
 public:
  Ref<engine::Collider> triggerToActivate;

  void VisitFields(FieldVisitor& v) override;
  void OnTriggerBegin(engine::Collider& other) override;
};

}  // namespace qm::game

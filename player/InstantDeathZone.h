#pragma once
// A kill volume (a fall out of the level, a crusher): the player entering it dies, invulnerable
// or not unless killInvulnerable is cleared; any other loose body entering it is switched off.
#include "common/GameCommon.h"

namespace qm::game {

class InstantDeathZone : public Component {
  QM_COMPONENT(InstantDeathZone, Component)
 public:
  bool killInvulnerable = true;

  void VisitFields(FieldVisitor& v) override;
  void OnTriggerBegin(engine::Collider& other) override;

 protected:
  void OnCreate() override;
};

}  // namespace qm::game

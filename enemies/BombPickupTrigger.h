#pragma once
// The bomb lying in a plant-the-bomb level, a direct child of the level root: the player
// bumping into it picks it up (the bomb button appears, greyed until the plant zone) and it
// switches itself off. Anything else bumping into it leaves it in place.
#include "common/GameCommon.h"

namespace qm::game {

class BombPickupTrigger : public Component {
  QM_COMPONENT(BombPickupTrigger, Component)
 public:
  void VisitFields(FieldVisitor& v) override { Component::VisitFields(v); }
  void OnContactBegin(const engine::Contact& contact) override;
  // The pick-up itself, for the contact and for scripts.
  void PickUp();

  static void DescribeMethods(MethodTable& m) { m.Method("PickUp", &BombPickupTrigger::PickUp); }
};

}  // namespace qm::game

#pragma once
#include <string>

#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

// Under a lift: a player caught here is crushed (damage of the full health plus one), once,
// with a squish; the zone re-arms once the player has been out over a second after the crush.
class ElevatorCrushZone : public Component {
  QM_COMPONENT(ElevatorCrushZone, Component)
 public:
  std::string squishSnd;
  bool fxPlayed = false;
  double crushTime = 0;

  void VisitFields(FieldVisitor& v) override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
};

}  // namespace qm::game

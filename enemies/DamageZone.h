#pragma once
// A trigger volume that hurts the player and NPCs standing in it: damage every delay seconds
// (scaled), with one timer for all victims, so with the player and an NPC inside together
// only one of them is hit per delay. The first hit comes as soon as someone is inside.
#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

class PlayerCharacter;

class DamageZone : public Component {
  QM_COMPONENT(DamageZone, Component)
 public:
  float damage = 1;
  float delay = 1.75f;    // seconds between hits
  double damageTime = 0;  // scaled seconds: earliest time of the next hit
  Ref<PlayerCharacter> FPSPlayerComponent;

  void VisitFields(FieldVisitor& v) override;

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerOngoing(engine::Collider& other) override;

 protected:
  void OnStart() override;

 private:
  void Hurt(engine::Collider& other);
};

}  // namespace qm::game

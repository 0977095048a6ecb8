#pragma once
// One body-part collider of a navigation-mesh NPC (layer 13): forwards the damage it takes to
// the NPC's CharacterDamage, multiplied for the player's hits (a head zone counts a head shot
// and plays the head-shot kill sound). Parts of two living NPCs that touch stop colliding.
#include <string>

#include <glm/vec3.hpp>

#include "common/Damage.h"
#include "common/GameCommon.h"

namespace qm::engine {
class RigidBody;
}

namespace qm::game {

class NpcAI;

class NpcHitZone : public Component, public DamageReceiver {
  QM_COMPONENT(NpcHitZone, Component)
 public:
  static constexpr float HEAD_SHOT_SOUND_RANGE = 15;  // metres from the attacker

  Ref<NpcAI> AIComponent;  // the owning brain; the nearest one up the hierarchy when empty
  float damageMultiplier = 1;
  float damageForce = 2.75f;
  std::string headShot;  // head-shot kill sound
  bool headShotState = false;
  float sloMoKillChance = 0;  // probability 0..1
  float sloMoTime = 0.9f;     // seconds
  Ref<SceneObject> myTransform;
  Ref<engine::RigidBody> thisRigidBody;
  bool isHeadShot = false;  // this part is the head

  void VisitFields(FieldVisitor& v) override;

  // Hands the hit on to the brain's CharacterDamage with this part and its force; the player's
  // hits are multiplied. The hit's own part, force and head flag are not used.
  void ApplyDamage(const Hit& hit);
  // A player's shot reaches the part only on the characters' layer while the brain runs.
  bool TakeHit(const Hit& hit, SceneObject& struck) override;
  void OnContactBegin(const engine::Contact& contact) override;

 protected:
  void OnEnabled() override;
};

}  // namespace qm::game

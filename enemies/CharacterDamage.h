#pragma once
// The hit points of a navigation-mesh NPC (the one whose brain is NpcAI). Every damage source
// reaches an NPC through ApplyDamage: the player's weapons, projectiles, grenades and mines,
// damage zones, the session's bomb, other NPCs' shots and the NPC's own body-part hit zones.
// A wounded NPC turns on its attacker; a melee hit from behind is a backstab (32 times).
//
// At zero hit points the NPC dies once: its onDie bindings run, in the zombie scene it pays
// Dollars (shown on its cash label, child 1), otherwise it reports the kill once to the
// level; then it falls as a ragdoll (its own limbs turn physical the frame after, its gun
// drops as a pickup) or, with fewer than two rigid bodies, is replaced by a corpse posed like
// it. RangeBody removes corpses after bodyStayTime when removeBody is set.
// Times are scaled seconds; forces are impulses (newton-seconds).
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "common/Damage.h"
#include "common/GameCommon.h"
#include "common/Layers.h"
#include "engine/ui/UiBinding.h"

namespace qm::engine {
class Collider;
class RigidBody;
}  // namespace qm::engine

namespace qm::game {

class NpcAI;
class RangeBody;

class CharacterDamage : public Component, public DamageReceiver {
  QM_COMPONENT(CharacterDamage, Component)
 public:
  std::vector<engine::UiBinding> onDie;  // run once when the hit points reach zero
  Ref<NpcAI> AIComponent;                // the brain on the same object when empty
  Ref<RangeBody> RemoveBodyComponent;    // the corpse remover, found at enable
  float hitPoints = 100;
  float initialHitPoints = 100;                // at enable
  float attackForce = 2.75f;                   // impulse factor for the hit limb of a ragdoll
  Ref<SceneObject> gunItem;                    // template of the pickup a ragdoll drops
  Ref<SceneObject> gunObj;                     // the gun model in the NPC's hand
  Ref<SceneObject> gunInst;                    // the dropped pickup
  glm::vec3 gunItemRotation{0, 180, 180};      // degrees, added to the dropped pickup
  std::vector<Ref<engine::RigidBody>> bodies;  // every body under the NPC, at enable
  bool ragdollActive = false;
  bool ragdollState = false;         // the animated (kinematic) pose is applied
  Ref<SceneObject> deadReplacement;  // corpse template of the replacement-body death
  Ref<SceneObject> deadBody;         // the corpse made from it
  std::string dieSound;
  bool notParent = false;  // destroy the NPC's parent object instead of the NPC
  bool removeBody = false;
  float bodyStayTime = 15;     // seconds
  float gunStayTime = -1;      // seconds; 0 or less keeps the dropped gun
  float sloMoDeathChance = 0;  // probability 0..1
  bool sloMoBackstab = true;
  float sloMoDeathTime = 0.9f;     // seconds
  float sloMoBackstabTime = 0.9f;  // seconds
  glm::vec3 attackerPos2{0, 0, 0};
  glm::vec3 attackDir2{0, 0, 0};
  Ref<SceneObject> myTransform;
  bool explosionCheck = false;
  int raymask = layer::AsField(layer::CHARACTER_MASK);  // what the death push probes
  bool isFriendlyWolf = false;                          // a companion: its death is never a kill
  std::string identity;  // told to the wave controller; "Boss" marks the wave boss
  bool isBoss = false;   // the boss cash range in zombie mode

  void VisitFields(FieldVisitor& v) override;

  // Every source's entry, ungated. The hit's attacker and part may be null; its force is
  // accepted and not used; its head flag is not used.
  void ApplyDamage(const Hit& hit);
  // A player's shot reaches the NPC only on the characters' layer while its brain runs.
  bool TakeHit(const Hit& hit, SceneObject& struck) override;
  bool dead() const { return hitPoints <= 0; }

  // Poses dst like src: world pose, then children matched by name, recursively.
  static void CopyTransformsRecurse(Transform& src, Transform& dst);

 protected:
  void OnEnabled() override;
  void OnFrame() override;

 private:
  void RagDollDie(engine::RigidBody* hitBody, float bodyForce);
  void Die();
  Routine ApplyForce(Ref<engine::RigidBody> hitBody, float force);
  void TurnOnAttacker(Transform* attacker, bool isPlayer);
  void PayOrReport();
  void Unregister();
  void StopBrainAndGun();
  void PushCorpse(SceneObject& corpse);
  void IgnorePlayerCapsule(const std::vector<Ref<engine::Collider>>& colliders);

  bool reported_ = false;
};

}  // namespace qm::game

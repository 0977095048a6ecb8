#pragma once
// Something that blows up when it has taken enough damage: a barrel in the level, or the
// charge of a thrown grenade or flashbang (with GrenadeObject, which sets it off when its fuse
// has burnt). Weapons, NPC shots and other blasts damage it through ApplyDamage; at 0 hit
// points it goes off damageDelay seconds later: the explosion effect and sound, its mesh
// hidden, and its blast (player/Blast.h) on what lies within radius. A thrown grenade also
// reaches the hit-scan enemies within 10 m; a flashbang hurts and pushes nothing but flashes
// the enemies within 20 m that see it, and the player's screen when he is that close. When its
// sound has ended a barrel is removed from the level, and a thrown charge goes back to the
// object pool, whole again. Times are scaled seconds; distances metres.
#include <string>

#include "common/GameCommon.h"
#include "common/Layers.h"

namespace qm::engine {
class SoundSource;
class Collider;
class RigidBody;
}  // namespace qm::engine

namespace qm::game {

class WeaponImpactEffects;

class ExplosiveObject : public Component {
  QM_COMPONENT(ExplosiveObject, Component)
 public:
  static constexpr float GRENADE_REACH = 10;  // where a grenade's damage to hit-scan enemies ends
  static constexpr float FLASH_REACH = 20;
  static constexpr float SOUND_CHECK_SECONDS = 0.2f;

  Ref<WeaponImpactEffects> WeaponEffectsComponent;  // the player's impact effects
  float hitPoints = 100;
  float initialHitPoints = 100;
  float explosionDamage = 200;  // at the centre
  float damageDelay = 0.2f;
  float explosionDamageAmt = 0;
  float blastForce = 15;  // per kilogram of a pushed body
  float radius = 7;
  int blastMask = layer::AsField(layer::BLAST_SIGHT_MASK);
  bool flashbang = false;  // flashes instead of hurting and pushing
  Ref<SceneObject> myTransform;
  Ref<engine::SoundSource> aSource;  // the explosion sound
  bool detonated = false;
  bool audioPlayed = false;
  int objectPoolIndex = 0;  // the pool entry of a thrown charge; 0 for an explosive of the level
  Ref<engine::Collider> hitCollider;
  Ref<engine::RigidBody> hitRigidbody;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void ApplyDamage(float damage);
  Routine Detonate();
  Routine DetectDestroyed();
  // Whole again, for the next throw of a pooled charge.
  void ResetExplosiveObject();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void ShowExplosion();
  void Flash();
};

}  // namespace qm::game

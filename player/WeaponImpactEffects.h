#pragma once
// What a hit or a shot looks and sounds like, in one place on the player's weapon object: the
// impact particles and sound chosen by the tag of the surface struck, the bullet mark left on
// it, the tracer along the shot (bubbles under water) and the explosion burst. The player's
// weapons, the NPCs' weapons (through NpcPlayerLink), projectiles and exploding objects call it.
//
// Effect objects are scene data: one impact object per surface, each holding the emitters that
// play at a hit; the tracer and bubble emitters; the explosion object. Marks are pooled copies
// (ObjectPool entries listed per surface). An empty list, sound array or missing impact object
// shows nothing of that kind.
//
// Distances are metres; volumes 0..1.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "engine/fx/Particle.h"

namespace qm::engine {
class Collider;
class ParticleSource;
struct QueryHit;
}  // namespace qm::engine

namespace qm::game {

class PlayerMotor;
class PlayerWeapons;
class SmoothLook;
class WeaponBehaviour;

class WeaponImpactEffects : public Component {
  QM_COMPONENT(WeaponImpactEffects, Component)
 public:
  static constexpr float MARK_LIFT = 0.025f;  // off the surface along its normal
  static constexpr float MARK_SCALE_JITTER = 0.25f;
  static constexpr int MARK_TURN_SHOT = 50;  // degrees either way, upper bound excluded
  static constexpr int MARK_TURN_MELEE = 70;
  static constexpr float SOUND_MIN_DISTANCE = 3;  // metres
  static constexpr float SOUND_MAX_DISTANCE = 500;

  Ref<PlayerWeapons> PlayerWeaponsComponent;
  Ref<WeaponBehaviour> WeaponBehaviorComponent;
  Ref<PlayerMotor> FPSWalkerComponent;
  Ref<SceneObject> weaponObj;

  Ref<SceneObject> dirtImpact, metalImpact, woodImpact, waterImpact, glassImpact, fleshImpact,
      stoneImpact;
  Ref<SceneObject> explosion;
  Ref<SceneObject> explosionObj;
  Ref<SceneObject> waterSplash;
  Ref<engine::ParticleSource> rippleEffect, bubblesEffect, splashTrail;
  int impactObjID = 0;
  Ref<SceneObject> impactObj;
  Ref<engine::ParticleSource> npcTracerParticles, playerTracerParticles, bubbleParticles;

  // Pool entries of the mark templates per surface (ObjectPool.objRegistry indexes).
  std::vector<int> dirtMarksID, metalMarksID, woodMarksID, glassMarksID, stoneMarksID;
  std::vector<int> dirtMarksMeleeID, metalMarksMeleeID, woodMarksMeleeID;
  int markObjID = 0;

  // Impact sounds (clip names) per surface, and the melee ones.
  std::vector<std::string> defaultImpactSounds, metalImpactSounds, woodImpactSounds,
      waterImpactSounds, glassImpactSounds, fleshImpactSounds, stoneImpactSounds;
  std::vector<std::string> defaultImpactSoundsMelee, metalImpactSoundsMelee, woodImpactSoundsMelee,
      fleshImpactSoundsMelee, stoneImpactSoundsMelee;
  std::string hitSound;
  float hitVolumeAmt = 1;

  Ref<engine::ParticleSource> partSys, tracerParticles;
  int numparticles = 0;
  int numParticlesAlive = 0;
  bool rotateParticle = false;
  float randvel = 0;

  void VisitFields(FieldVisitor& v) override;

  // The impact of one hit at hitPoint on hitcol's object; false when nothing could be shown
  // (no collider, or no impact object for its surface).
  bool ImpactEffects(engine::Collider* hitcol, glm::vec3 hitPoint, bool NpcAttack, bool meleeAttack,
                     glm::vec3 rayNormal);
  // A mark where the hit struck, unless the surface takes none.
  void BulletMarks(const engine::QueryHit& hit, bool meleeAttack);
  // A tracer leaving position + direction × tracerDist (bubbles from position − direction ×
  // tracerDistSwim while the player holds breath under water).
  void BulletTracers(glm::vec3 direction, glm::vec3 position, float tracerDist,
                     float tracerDistSwim, bool isPlayer);
  void ExplosionEffect(glm::vec3 position);
  // One burst of p (its emission rate, rounded), re-aimed along direction when rotateParticle.
  void EmitRotatedParticle(engine::ParticleSource& p, glm::vec3 direction);

  // The volume of an impact sound: 1 for an NPC's shot or a quick melee, 0.2 for a weapon of
  // several pellets, 1 for a semi-automatic one, 0.8 for any other.
  static float ImpactVolume(bool npcAttack, const WeaponBehaviour* weapon);
  // The mark list for a surface tag; null when the surface takes no mark at all.
  const std::vector<int>* MarksFor(std::string_view tag, bool meleeAttack) const;
  // Whether a hit on this object may leave a mark (by its layer and tag).
  static bool TakesMark(const SceneObject& object);
  // Every live particle of the last re-aimed burst (the working buffer).
  const std::vector<engine::Particle>& activeParticles() const { return activeParticles_; }

 protected:
  void OnStart() override;

 private:
  void FindCompanions();
  void RefreshWeapon();
  bool HoldingBreath() const;
  bool ThirdPersonView() const;
  const std::string* RandomEntry(const std::vector<std::string>& list);
  void BurstAll(SceneObject& effect, glm::vec3 direction);

  std::vector<engine::Particle> activeParticles_;
  Ref<SmoothLook> look_;
};

}  // namespace qm::game

#pragma once
// An NPC's gun. The brain's Shoot routine fires the first shot of a burst (Fire); the
// per-frame step fires the rest of it, at least fireRate apart and at most one a frame, while
// the target stays valid. A shot aims at the target's last seen point with a random spread,
// casts a ray (every hit, nearest first, so walls stop it), pushes a hit body and damages by
// the hit object's layer: the player (11, 20), NPCs (13) and world objects (0).
// Times are scaled seconds; distances metres.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class SoundSource;
class MeshView;
}  // namespace qm::engine

namespace qm::game {

class NpcAI;
class PlayerMotor;

class NpcAttack : public Component {
  QM_COMPONENT(NpcAttack, Component)
 public:
  static constexpr float EXACT_AIM_DISTANCE = 2.5f;  // metres: no spread this near

  Ref<NpcAI> AIComponent;
  Ref<Component> WeaponEffectsComponent;  // the player weapon's impact effects
  Ref<PlayerMotor> FPSWalker;
  Ref<SceneObject> playerObj;
  Ref<SceneObject> myTransform;
  glm::vec3 targetPos{0, 0, 0};
  float range = 100;
  float inaccuracy = 0.5f;  // metres of spread on each axis
  float fireRate = 0.097f;  // seconds between the shots of a burst
  int burstShots = 0;       // shots per burst (a burst always has its first shot)
  int randomShots = 0;      // exclusive bound of extra random shots per burst
  float force = 20;         // push given to a hit body
  float damage = 10;        // least damage of a shot; the most is twice this
  bool isMeleeAttack = false;
  float damageAmt = 0;
  bool doneShooting = true;
  int shotsFired = 0;
  bool randBurstState = false;
  int randShotsAmt = 0;
  bool shooting = false;
  bool reloading = false;
  bool mFlashState = false;
  glm::vec3 rayOrigin{0, 0, 0};
  glm::vec3 targetDir{0, 0, 0};
  bool hitObject = false;
  Ref<engine::MeshView> muzzleFlash;
  Ref<SceneObject> muzzleFlashTransform;
  std::string firesnd;
  float fireFxRandPitch = 0.86f;
  Ref<engine::SoundSource> aSource;
  double shootStartTime = 0;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void Fire();

 protected:
  void OnEnabled() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  void OneShot();
  void DamageHit(SceneObject& hit);
  bool FireRatePassed() const;
};

}  // namespace qm::game

#pragma once
// One weapon of the first-person player: a rifle, pistol, sniper rifle, shotgun, knife, grenade
// or flashbang. Every weapon object in PlayerWeapons.weaponOrder carries one; only the weapon in
// the hands is shown. Each frame it reads the input record (fire, reload), the motor (sprint,
// hide, water) and the aim state, times and counts the shot, casts the hit-scan ray from the
// camera with a random spread (or launches a pooled projectile), hands the damage to what was
// hit, keeps the clip and the reserve and reloads the whole clip or one part at a time.
//
// Clocks: readiness, reload and sprint timings run on the game clock (scaled seconds, the
// clock's time()); the shot schedule of fast automatic weapons runs on the audio clock, so the
// shot sounds are evenly spaced when frames are not; weapons slower than 0.3 s per shot, or an
// audio clock that does not advance, use the game clock. Distances are metres.
//
// What is hit: the damage receivers of the collider struck and the body above plain part
// colliders (common/Damage.h) take the player's Hit, with the head flag from the tag "EnemyHead",
// each behind its own gate (an NPC only on layer 13 while its brain is enabled); on layers 0 and
// 1 the world objects take it by the message "ApplyDamage".
// The shot sees only the triggers tagged "Water", whose surface stops the first cast; a second
// cast from that point on liquidMask reaches what lies below.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "common/Layers.h"
#include "engine/math/Color.h"
#include "engine/physics/PhysicsTypes.h"
#include "player/ShotClock.h"
#include "player/WeaponShotEffects.h"

namespace qm::engine {
class Animator;
class SoundSource;
class Light;
class MeshView;
class ParticleSource;
}  // namespace qm::engine

namespace qm::game {

class AmmoText;
class CameraControl;
class InputControl;
class IronSights;
class PlayerCharacter;
class PlayerMotor;
class PlayerWeapons;
class SmoothLook;
class WeaponImpactEffects;
class WeaponPivot;
struct MotorState;

class WeaponBehaviour : public Component {
  QM_COMPONENT(WeaponBehaviour, Component)
 public:
  static constexpr double LEVEL_SETTLE_SECONDS = 2;    // no reloads, no switch waits before this
  static constexpr double GAME_CLOCK_FIRE_RATE = 0.3;  // seconds per shot and slower
  static constexpr float FLESH_EFFECTS_PER_SHOT = 3;
  static constexpr float FLESH_EFFECT_PULL = 0.2f;  // metres toward the camera
  static constexpr double BARREL_SMOKE_WAIT = 0.45;
  static constexpr float SUN_DISTANCE = 1000;  // metres the sun test reaches toward a far sun
  static constexpr float THIRD_PERSON_AIM_HEIGHT = 0.8f;  // metres above the player
  static constexpr float AIM_POINT_DISTANCE = 20;         // metres, when the aim finds nothing
  static constexpr float THIRD_PERSON_MESH_SCALE = 0.001f;
  static constexpr float SPRINT_MELEE_WAIT = 0.15f;  // seconds

  // --- ownership and carrying
  std::string weaponKey;     // preference key whose "equipped" means owned
  std::string weaponAmoKey;  // preference key of the stored reserve
  int gunNumber = 0;         // not read
  bool haveWeapon = false;
  bool cycleSelect = true;
  bool droppable = true;
  bool addsToTotalWeaps = true;
  bool dropWillDupe = false;
  int weaponNumber = 0;            // index in PlayerWeapons.weaponOrder, assigned at its start
  Ref<SceneObject> weaponDropObj;  // template thrown into the world on a drop
  bool verticalWeapon = false;
  bool PistolSprintAnim = false;  // a pistol: its own sprint pose and camera reload
  Ref<SceneObject> weaponMesh;    // carries the weapon's Animator (the weapon object when empty)

  // --- ammunition
  int bulletsLeft = 0;
  int bulletsPerClip = 30;
  int bulletsToReload = 50;  // bulletsPerClip or more: whole-clip reload
  // The HUD's ammunition text and its shadow; the scene's first two when not set.
  Ref<AmmoText> AmmoText1;
  Ref<AmmoText> AmmoText2;
  int ammo = 150;
  int maxAmmo = 999;
  bool doReload = true;
  bool nonReloadWeapon = false;
  bool unarmed = false;

  // --- damage
  int damage = 10;
  int force = 200;
  float range = 100;  // metres
  int bulletMask = layer::AsField(layer::DEFAULT_BULLET_MASK);
  int projectileCount = 1;
  int projectilePoolIndex = 0;
  float projSpawnForward = 0.5f;  // metres ahead of the camera
  float projectileForce = 0;      // impulse, newton-seconds
  bool pullProjectileForce = false;
  float minimumProjForce = 1.5f;
  float projRotUp = 0;
  float projRotSide = 0;
  bool silentShots = false;  // the NPCs' hearing ignores this weapon's shots

  // --- timing (scaled seconds)
  float fireRate = 0.097f;
  float readyTime = 0.6f;
  float offhandThrowReadyMod = 0.4f;
  float reloadTime = 1.75f;
  float reloadLastTime = 1.2f;

  // --- fire modes
  bool semiAuto = false;
  bool burstFire = false;
  int burstShots = 3;
  bool burstAndAuto = false;
  bool fireModeSelectable = false;
  bool fireOnRelease = false;
  float pullTime = 0.5f;
  float releaseTime = 0.5f;
  float maxHoldTime = 3;
  float fuseTime = 2;  // not read by the weapon

  // --- spread and recoil
  float shotSpread = 0;  // view-space units at distance 1
  bool useRecoilIncrease = false;
  int shotsBeforeRecoil = 4;
  float aimDirRecoilIncrease = 2;
  float viewKickIncrease = 1.75f;
  bool useWeaponKick = true;
  float kickUp = 7;  // degrees
  float kickSide = 2;
  float kickRoll = 15;
  float randZkick = 0;  // this shot's roll of the weapon, degrees (the sway eases toward it)
  bool useViewClimb = false;
  float viewClimbUp = 1;
  float viewClimbSide = 1;
  float viewClimbRight = 0.75f;

  // --- melee
  float meleeSwingDelay = 0;  // not 0: a melee weapon
  bool offhandMeleeAttack = false;
  float offhandMeleeRange = 1.5f;
  float offhandMeleeDamage = 100;
  float offhandMeleeDelay = 0.15f;
  float meleeAttackTime = 0.3f;
  bool meleeIfNoAmmo = false;   // fire with an empty clip strikes instead
  float tpMeleeSwingDelay = 1;  // seconds, in third-person view

  // --- aiming (read by the sights and the aim state)
  bool canZoom = true;
  bool canJumpZoom = false;  // the player may jump while aimed with this weapon
  bool zoomIsBlock = false;
  // Blocking while aimed (zoomIsBlock): the share of the damage stopped, the least facing dot
  // product towards the attacker, melee only, and whether a hit drops the aim.
  float blockDefenseAmt = 0.5f;
  float blockCoverage = 0.45f;
  bool onlyBlockMelee = false;
  bool hitCancelsBlock = true;
  std::string blockSound;  // clip
  bool showAimingCrosshair = true;
  bool showZoomedCrosshair = false;
  float zoomFOV = 55;          // degrees
  float zoomFOVTp = 0;         // in third-person view, when above 0
  float zoomFOVDz = 55;        // while free aiming
  bool fpZoomForTp = false;    // aiming in third-person view drops to first person
  bool disableFiring = false;  // no shots in third-person view
  // The free-aim box (degrees) and the sway scales.
  float horizontalDZ = 48;
  float verticalDZUpper = 31;
  float verticalDZLower = 12;
  float swayAmountUnzoomed = 1;
  float swayAmountZoomed = 1;
  float zoomSensitivity = 0.5f;
  float zoomXPosition = 0;  // metres, weapon position in the camera's frame while aimed
  float zoomYPosition = 0;
  float zoomZPosition = 0;
  float unzoomXPosition = 0;
  float unzoomYPosition = 0;
  float unzoomZPosition = 0;
  float idleSwayAmt = 1;
  float strafeShift = 0.01f;  // metres the weapon moves sideways at full strafe input

  // --- effects (the effect components come with the shot effects)
  bool useTracers = true;
  bool spawnShell = false;
  int shellRBPoolIndex = 0;
  Ref<SceneObject> shellEjectPosition;
  float shellEjectDelay = 0;
  float shellForce = 0.2f;
  float shellUp = 0.75f;
  float shellSide = 1.0f;
  float shellForward = 0.1f;
  float shellRotateUp = 0.25f;
  float shellRotateSide = 0.25f;
  float shellDuration = 5;  // seconds a casing stays
  glm::vec3 shellScale{1, 1, 1};
  bool useBarrelSmoke = true;
  bool useMuzzleSmoke = true;
  // The muzzle flash (a quad, tinted; first- and third-person renderers), its light and smoke.
  Ref<SceneObject> muzzleFlash;  // none: no flash, smoke or barrel smoke
  Ref<engine::MeshView> FPmuzzleRenderer;
  Ref<engine::MeshView> TPmuzzleRenderer;
  Ref<engine::MeshView> muzzleRendererComponent;
  engine::Color muzzleFlashColor;
  float muzzleFlashReduction = 6.5f;  // alpha lost per second, set at start
  Ref<SceneObject> muzzleLightObj;
  Ref<engine::Light> muzzleLightComponent;
  float muzzleLightDelay = 0.1f;     // seconds the light holds after a shot
  float muzzleLightReduction = 100;  // intensity lost per second afterwards
  Ref<SceneObject> muzzleSmokeParticles;
  Ref<engine::ParticleSource> muzzleSmokeComponent;
  glm::vec3 muzzleSmokeOffset{0, 0, 0};  // right, up, along the weapon's look
  engine::Color muzzleSmokeColor{1, 1, 1, 1};
  float muzzleSmokeAlpha = 0.25f;
  float smokeForward = 0.15f;  // metres ahead of the camera (smoke and tracers)
  Ref<SceneObject> thirdPersonSmokePos;
  Ref<SceneObject> barrelSmokeParticles;
  glm::vec3 barrelSmokeOffset{0, 0, 0};
  int barrelSmokeShots = 0;  // shots of a run before barrel smoke; 0: every shot
  float barrelSmokeDuration = 0.35f;
  bool barrelSmokeActive = false;
  Ref<SceneObject> shellEjectPositionZoom;
  Ref<SceneObject> shellEjectPositionTP;
  Ref<SceneObject> shellEjectPos;  // the eject point of the last casing
  glm::vec3 shellEjectDirection{0, 0, 0};
  glm::vec3 tracerOffset{0, 0, 0};  // right, up, along the weapon's look
  float tracerDist = 0.5f;          // metres
  float tracerSwimDist = 0.5f;
  float tracerDistTp = 1;
  // The roll of the weapon mesh (degrees) and its shading when the sun is blocked.
  float weapRollAmt = 1;
  float weapRollAmtSmoothed = 0;
  float rollAngleVel = 0;
  float blockRoll = 30;
  float backstabRoll = 30;
  float rollSwayAmt = 30;
  float strafeRoll = 0.5f;
  float strafeSmoothed = 0;
  float rollRot = 0;
  float rollNeutralAngle = 0;
  float initialRollAngle = 0;
  glm::vec3 weaponMeshInitalPos{0, 0, 0};
  bool shadeWeapon = false;
  bool manualShadingMode = false;
  bool shaded = false;
  Ref<SceneObject> sunLightObj;
  engine::Color shadeColor{0.5f, 0.5f, 0.5f, 1};
  float updateInterval = 0.25f;  // seconds between sun tests
  double lastUpdate = 0;
  glm::vec3 litPos{0, 0, 0};
  engine::Color smoothedColor{1, 1, 1, 1};
  Ref<engine::MeshView> ignoreMeshShading;  // one renderer of the mesh left out of the shade
  Ref<SceneObject> shotOrigin;              // where the roll turns about without a flash
  // The weapon light (a cone mesh with a spot and a point light).
  bool useLight = false;
  bool lightOn = false;
  bool useZoomSwitch = false;
  bool flipLightFacing = false;
  Ref<SceneObject> lightConeMesh;
  Ref<engine::Light> spot;
  Ref<engine::Light> point;
  Ref<SceneObject> lightBaseObj;
  float pointRange1Cam = 10;  // metres, with one camera and with the weapon camera
  float pointRange2Cam = 10;
  std::string fireSnd, meleeSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd;
  float fireVol = 0.9f;
  float firePitch = 1;

  // --- run time
  double startTime = 0;
  float readyTimeAmt = 0;
  double shootStartTime = -16;
  bool shooting = false;
  bool canShoot = true;
  bool meleeActive = false;
  int bulletsJustFired = 0;
  float damageAmt = 0;
  glm::vec3 direction{0, 0, 1};
  glm::vec3 weaponLookDirection{0, 0, 1};
  glm::vec3 lookDirection{0, 0, 1};  // third person: from above the player to the aim point
  glm::vec3 initialWeaponMeshScale{1, 1, 1};
  int bulletsReloaded = 0;
  bool sprintState = true;
  bool sprintAnimState = false;
  bool isOffhandThrow = false;
  // throwables

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void InitializeWeapon();
  // Reload on request; true when a reload was started.
  bool CheckForReload();
  // Whether a reload request would start a reload now: not reloading, a clip that is not full,
  // a reserve to fill it from, the last shot more than fireRate ago and fire not held. The
  // motor stops a sprint for a reload request only then.
  bool CanReload() const;
  void CancelWeaponPull(bool neutralAnim);
  void Fire();
  Routine FireOneShot();
  void HitObject(const engine::QueryHit& hit, glm::vec3 directionArg, bool isSecondCast);
  glm::vec3 SprayDirection();
  void WeaponKick();
  Routine Reload();
  Routine MuzzFlash();
  Routine BarrelSmoke();
  Routine SpawnShell();
  void EmitTracers(glm::vec3 direction);
  void PlayerAltAutoFireSources(double scheduledTime);
  void InitWeaponAttributes(bool val);

  // The shot schedule (audio or game clock) of this weapon.
  const ShotClock& shotClock() const { return shotClock_; }
  bool reloading() const;
  // The last step of the latest reload (its closing animation) is over at now.
  bool lastReloadEnded(double now) const { return reloadLastStartTime + reloadLastTime < now; }
  bool isThrowable() const { return !unarmed && !doReload && !nonReloadWeapon; }
  bool isMelee() const { return meleeSwingDelay != 0; }
  bool ready() const;
  // When the weapon may fire again after coming back up from a sprint (scaled seconds).
  double recoveryEnd() const { return recoveryTime + recoveryTimeAmt; }
  // When a throwable last left the hand (scaled seconds).
  double lastRelease() const { return releaseTimer; }
  // The weapon list the weapon hangs under, which the sights read every frame: kept once found,
  // looked for again after a change of parent. Null when it hangs under none.
  PlayerWeapons* HolderAbove() const;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnParentChanged() override;

 private:
  // The shot, in its order: what may keep it back, whether it is due, its release.
  bool MayFire(const MotorState& m);
  bool ShotDue(bool& gameClock);
  void Release(const MotorState& m, bool gameClock);
  // Runtime state of the frame and the shot, not saved and read by no other component.
  int liquidMask = 0;  // bulletMask without layer 18, set at start
  double recoveryTime = 0;
  float recoveryTimeAmt = 0;
  bool semiState = false;
  float shotSpreadAmt = 0;
  int hitCount = 0;
  float rangeAmt = 0;
  int bulletsNeeded = 0;
  double reloadStartTime = -16;
  double reloadEndTime = -16;
  double reloadLastStartTime = -16;
  bool sprintReloadState = false;
  bool hideAnimState = false;
  bool cantFireState = false;
  bool waterFireState = false;
  bool burstState = false;
  bool burstHold = false;
  int burstShotsFired = 0;
  bool fireModeState = true;
  bool fireOnReleaseState = false;
  bool doReleaseFire = false;
  bool pullAnimState = false;
  bool releaseAnimState = false;
  double pullTimer = 0.5;
  double releaseTimer = 0.5;
  float fireHoldTimer = 0;
  float fireHoldMult = 0;
  ShotClock shotClock_;
  WeaponShotEffects shotEffects_;
  ShotView View() const;
  bool thirdPersonView() const;
  bool SunBlocked();
  void QuickMelee();
  void FireModeSelection();
  void WeaponLight();
  void ShowLight();
  double meleeStartTime_ = -16;
  void FindPlayer();
  // The ammunition texts show the weapon in the hands: a firearm's clip and reserve, hidden
  // for melee weapons, empty hands and a player who shows no ammunition.
  void UpdateAmmoTexts();
  void RaiseOrLower(const MotorState& m);
  void ThrowableFrame(const MotorState& m);
  void FireInput(const MotorState& m);
  void CancelReloadIfNeeded(const MotorState& m);
  void StopReload();
  void CompleteWholeClip();
  void AbandonPartReload();
  void ShootRay(glm::vec3 dir);
  void AimPoint(glm::vec3 dir);
  void LaunchProjectile(glm::vec3 dir);
  void MeleeStrike(glm::vec3 dir);
  void Trigger(std::string_view name);
  void CameraTrigger(std::string_view name, float speed = 1);
  void PlayOther(const std::string& clip, float volume = 1);
  engine::SoundSource* Source(std::size_t i) const;
  glm::vec3 cameraPosition() const;
  glm::vec3 cameraForward() const;
  double now() const;
  bool levelSettled() const;
  bool fireHeld() const;

  Ref<PlayerWeapons> weapons_;
  Ref<PlayerCharacter> player_;
  Ref<InputControl> input_;
  Ref<PlayerMotor> motor_;
  Ref<IronSights> sights_;
  Ref<SmoothLook> look_;
  Ref<SceneObject> camera_;
  Ref<engine::Animator> animator_;
  Ref<WeaponImpactEffects> impactEffects_;
  // The pivot above the weapon, whose animations' roll the weapon's roll adds every frame:
  // kept once found, looked for again after a change of parent.
  Ref<WeaponPivot> pivot_;
  mutable Ref<PlayerWeapons> holderAbove_;
  std::vector<Ref<engine::SoundSource>> sources_;
  int alternate_ = 0;  // which of the shot sources plays the next scheduled shot
  bool started_ = false;
};

}  // namespace qm::game

/*
 * Runs one weapon the player carries, from readying it through firing, melee and reloading to its
 * flash, smoke and casings. Each frame the motor's state decides whether the weapon is up, a
 * throwable advances its pull, and the input turns into Fire, a burst, a strike or a reload. Fire
 * passes through MayFire, ShotDue and Release, and Release starts routines that cast the shot and
 * show it. The reloading flag lives on the sights component, so code that stops the Reload routine
 * must clear it too. InitializeWeapon, run while the holder is switching, starts the ready time.
 */
#include "player/WeaponBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/fx/ParticleSource.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshView.h"
#include "player/AmmoText.h"
#include "player/CameraControl.h"
#include "player/CameraWeaponAnims.h"
#include "player/InputControl.h"
#include "player/IronSights.h"
#include "player/MotorState.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothLook.h"
#include "player/WeaponAmmo.h"
#include "player/WeaponControl.h"
#include "player/WeaponHits.h"
#include "player/WeaponImpactEffects.h"
#include "player/WeaponLaunch.h"
#include "player/WeaponPivot.h"

namespace qm::game {

namespace {

// The hit marker of the player's reticle, when the player keeps one.
template <class P>
void RaiseHitMarker(P& player) {
  // Decided at compile time: for a player type without UpdateHitTime the body is empty, so callers
  // need no check of their own.
  if constexpr (requires { player.UpdateHitTime(); }) player.UpdateHitTime();
}

}  // namespace

// The base's fields go first. Timers and input latches such as startTime, shootStartTime and
// burstState are not handed over; they get their values while the weapon runs.
void WeaponBehaviour::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("weaponKey", weaponKey);
  v.Field("weaponAmoKey", weaponAmoKey);
  v.Field("gunNumber", gunNumber);
  v.Field("haveWeapon", haveWeapon);
  v.Field("cycleSelect", cycleSelect);
  v.Field("droppable", droppable);
  v.Field("addsToTotalWeaps", addsToTotalWeaps);
  v.Field("dropWillDupe", dropWillDupe);
  v.Field("weaponNumber", weaponNumber);
  v.Field("weaponDropObj", weaponDropObj);
  v.Field("verticalWeapon", verticalWeapon);
  v.Field("PistolSprintAnim", PistolSprintAnim);
  v.Field("weaponMesh", weaponMesh);
  v.Field("bulletsLeft", bulletsLeft);
  v.Field("bulletsPerClip", bulletsPerClip);
  v.Field("bulletsToReload", bulletsToReload);
  v.Field("AmmoText1", AmmoText1);
  v.Field("AmmoText2", AmmoText2);
  v.Field("ammo", ammo);
  v.Field("maxAmmo", maxAmmo);
  v.Field("doReload", doReload);
  v.Field("nonReloadWeapon", nonReloadWeapon);
  v.Field("unarmed", unarmed);
  v.Field("damage", damage);
  v.Field("force", force);
  v.Field("range", range);
  v.Field("bulletMask", bulletMask);
  v.Field("projectileCount", projectileCount);
  v.Field("projectilePoolIndex", projectilePoolIndex);
  v.Field("projSpawnForward", projSpawnForward);
  v.Field("projectileForce", projectileForce);
  v.Field("pullProjectileForce", pullProjectileForce);
  v.Field("minimumProjForce", minimumProjForce);
  v.Field("projRotUp", projRotUp);
  v.Field("projRotSide", projRotSide);
  v.Field("silentShots", silentShots);
  v.Field("fireRate", fireRate);
  v.Field("readyTime", readyTime);
  v.Field("offhandThrowReadyMod", offhandThrowReadyMod);
  v.Field("reloadTime", reloadTime);
  v.Field("reloadLastTime", reloadLastTime);
  v.Field("semiAuto", semiAuto);
  v.Field("burstFire", burstFire);
  v.Field("burstShots", burstShots);
  v.Field("burstAndAuto", burstAndAuto);
  v.Field("fireModeSelectable", fireModeSelectable);
  v.Field("fireOnRelease", fireOnRelease);
  v.Field("pullTime", pullTime);
  v.Field("releaseTime", releaseTime);
  v.Field("maxHoldTime", maxHoldTime);
  v.Field("fuseTime", fuseTime);
  v.Field("shotSpread", shotSpread);
  v.Field("useRecoilIncrease", useRecoilIncrease);
  v.Field("shotsBeforeRecoil", shotsBeforeRecoil);
  v.Field("aimDirRecoilIncrease", aimDirRecoilIncrease);
  v.Field("viewKickIncrease", viewKickIncrease);
  v.Field("useWeaponKick", useWeaponKick);
  v.Field("kickUp", kickUp);
  v.Field("kickSide", kickSide);
  v.Field("kickRoll", kickRoll);
  v.Field("useViewClimb", useViewClimb);
  v.Field("viewClimbUp", viewClimbUp);
  v.Field("viewClimbSide", viewClimbSide);
  v.Field("viewClimbRight", viewClimbRight);
  v.Field("meleeSwingDelay", meleeSwingDelay);
  v.Field("offhandMeleeAttack", offhandMeleeAttack);
  v.Field("offhandMeleeRange", offhandMeleeRange);
  v.Field("offhandMeleeDamage", offhandMeleeDamage);
  v.Field("offhandMeleeDelay", offhandMeleeDelay);
  v.Field("meleeAttackTime", meleeAttackTime);
  v.Field("meleeIfNoAmmo", meleeIfNoAmmo);
  v.Field("tpMeleeSwingDelay", tpMeleeSwingDelay);
  v.Field("canZoom", canZoom);
  v.Field("canJumpZoom", canJumpZoom);
  v.Field("zoomIsBlock", zoomIsBlock);
  v.Field("blockDefenseAmt", blockDefenseAmt);
  v.Field("blockCoverage", blockCoverage);
  v.Field("onlyBlockMelee", onlyBlockMelee);
  v.Field("hitCancelsBlock", hitCancelsBlock);
  v.Field("blockSound", blockSound);
  v.Field("showAimingCrosshair", showAimingCrosshair);
  v.Field("showZoomedCrosshair", showZoomedCrosshair);
  v.Field("zoomFOV", zoomFOV);
  v.Field("zoomFOVTp", zoomFOVTp);
  v.Field("zoomFOVDz", zoomFOVDz);
  v.Field("fpZoomForTp", fpZoomForTp);
  v.Field("disableFiring", disableFiring);
  v.Field("horizontalDZ", horizontalDZ);
  v.Field("verticalDZUpper", verticalDZUpper);
  v.Field("verticalDZLower", verticalDZLower);
  v.Field("swayAmountUnzoomed", swayAmountUnzoomed);
  v.Field("swayAmountZoomed", swayAmountZoomed);
  v.Field("zoomSensitivity", zoomSensitivity);
  v.Field("zoomXPosition", zoomXPosition);
  v.Field("zoomYPosition", zoomYPosition);
  v.Field("zoomZPosition", zoomZPosition);
  v.Field("unzoomXPosition", unzoomXPosition);
  v.Field("unzoomYPosition", unzoomYPosition);
  v.Field("unzoomZPosition", unzoomZPosition);
  v.Field("idleSwayAmt", idleSwayAmt);
  v.Field("strafeShift", strafeShift);
  v.Field("useTracers", useTracers);
  v.Field("spawnShell", spawnShell);
  v.Field("shellRBPoolIndex", shellRBPoolIndex);
  v.Field("shellEjectPosition", shellEjectPosition);
  v.Field("shellEjectDelay", shellEjectDelay);
  v.Field("shellForce", shellForce);
  v.Field("shellUp", shellUp);
  v.Field("shellSide", shellSide);
  v.Field("shellForward", shellForward);
  v.Field("shellRotateUp", shellRotateUp);
  v.Field("shellRotateSide", shellRotateSide);
  v.Field("shellDuration", shellDuration);
  v.Field("shellScale", shellScale);
  v.Field("useBarrelSmoke", useBarrelSmoke);
  v.Field("useMuzzleSmoke", useMuzzleSmoke);
  v.Field("muzzleFlash", muzzleFlash);
  v.Field("FPmuzzleRenderer", FPmuzzleRenderer);
  v.Field("TPmuzzleRenderer", TPmuzzleRenderer);
  v.Field("muzzleRendererComponent", muzzleRendererComponent);
  v.Field("muzzleFlashColor", muzzleFlashColor);
  v.Field("muzzleFlashReduction", muzzleFlashReduction);
  v.Field("muzzleLightObj", muzzleLightObj);
  v.Field("muzzleLightComponent", muzzleLightComponent);
  v.Field("muzzleLightDelay", muzzleLightDelay);
  v.Field("muzzleLightReduction", muzzleLightReduction);
  v.Field("muzzleSmokeParticles", muzzleSmokeParticles);
  v.Field("muzzleSmokeComponent", muzzleSmokeComponent);
  v.Field("muzzleSmokeOffset", muzzleSmokeOffset);
  v.Field("muzzleSmokeColor", muzzleSmokeColor);
  v.Field("muzzleSmokeAlpha", muzzleSmokeAlpha);
  v.Field("smokeForward", smokeForward);
  v.Field("thirdPersonSmokePos", thirdPersonSmokePos);
  v.Field("barrelSmokeParticles", barrelSmokeParticles);
  v.Field("barrelSmokeOffset", barrelSmokeOffset);
  v.Field("barrelSmokeShots", barrelSmokeShots);
  v.Field("barrelSmokeDuration", barrelSmokeDuration);
  v.Field("barrelSmokeActive", barrelSmokeActive);
  v.Field("shellEjectPositionZoom", shellEjectPositionZoom);
  v.Field("shellEjectPositionTP", shellEjectPositionTP);
  v.Field("shellEjectPos", shellEjectPos);
  v.Field("shellEjectDirection", shellEjectDirection);
  v.Field("tracerOffset", tracerOffset);
  v.Field("tracerDist", tracerDist);
  v.Field("tracerSwimDist", tracerSwimDist);
  v.Field("tracerDistTp", tracerDistTp);
  v.Field("weapRollAmt", weapRollAmt);
  v.Field("weapRollAmtSmoothed", weapRollAmtSmoothed);
  v.Field("rollAngleVel", rollAngleVel);
  v.Field("blockRoll", blockRoll);
  v.Field("backstabRoll", backstabRoll);
  v.Field("rollSwayAmt", rollSwayAmt);
  v.Field("strafeRoll", strafeRoll);
  v.Field("strafeSmoothed", strafeSmoothed);
  v.Field("rollRot", rollRot);
  v.Field("rollNeutralAngle", rollNeutralAngle);
  v.Field("initialRollAngle", initialRollAngle);
  v.Field("weaponMeshInitalPos", weaponMeshInitalPos);
  v.Field("shadeWeapon", shadeWeapon);
  v.Field("manualShadingMode", manualShadingMode);
  v.Field("shaded", shaded);
  v.Field("sunLightObj", sunLightObj);
  v.Field("shadeColor", shadeColor);
  v.Field("updateInterval", updateInterval);
  v.Field("lastUpdate", lastUpdate);
  v.Field("litPos", litPos);
  v.Field("smoothedColor", smoothedColor);
  v.Field("ignoreMeshShading", ignoreMeshShading);
  v.Field("shotOrigin", shotOrigin);
  v.Field("useLight", useLight);
  v.Field("lightOn", lightOn);
  v.Field("useZoomSwitch", useZoomSwitch);
  v.Field("flipLightFacing", flipLightFacing);
  v.Field("lightConeMesh", lightConeMesh);
  v.Field("spot", spot);
  v.Field("point", point);
  v.Field("lightBaseObj", lightBaseObj);
  v.Field("pointRange1Cam", pointRange1Cam);
  v.Field("pointRange2Cam", pointRange2Cam);
  v.Field("fireSnd", fireSnd);
  v.Field("meleeSnd", meleeSnd);
  v.Field("reloadSnd", reloadSnd);
  v.Field("reloadLastSnd", reloadLastSnd);
  v.Field("noammoSnd", noammoSnd);
  v.Field("readySnd", readySnd);
  v.Field("pullSnd", pullSnd);
  v.Field("fireVol", fireVol);
  v.Field("firePitch", firePitch);
}

// The routine names must match the strings given to StartRoutine, StopRoutine and IsRoutineRunning
// below.
void WeaponBehaviour::DescribeMethods(MethodTable& m) {
  m.Method("InitializeWeapon", &WeaponBehaviour::InitializeWeapon);
  m.Method("CancelWeaponPull", &WeaponBehaviour::CancelWeaponPull);
  m.Method("Fire", &WeaponBehaviour::Fire);
  m.Method("WeaponKick", &WeaponBehaviour::WeaponKick);
  m.Method("InitWeaponAttributes", &WeaponBehaviour::InitWeaponAttributes);
  m.Routine("FireOneShot", &WeaponBehaviour::FireOneShot);
  m.Routine("Reload", &WeaponBehaviour::Reload);
  m.Routine("MuzzFlash", &WeaponBehaviour::MuzzFlash);
  m.Routine("BarrelSmoke", &WeaponBehaviour::BarrelSmoke);
  m.Routine("SpawnShell", &WeaponBehaviour::SpawnShell);
}

// ---- helpers -----------------------------------------------------------------------------

double WeaponBehaviour::now() const {
  return clock().time();
}

// InitializeWeapon does not ready the weapon and Reload refuses to start until this holds.
bool WeaponBehaviour::levelSettled() const {
  return clock().sceneTime() > LEVEL_SETTLE_SECONDS;
}

// Without a sights component this is false even while the Reload routine runs, so CanReload and
// the automatic reload also ask IsRoutineRunning.
bool WeaponBehaviour::reloading() const {
  return sights_ && sights_->reloading;
}

// The comparison is strict: readied at 10.0 with 0.5 to wait, the weapon may fire just after 10.5.
// In third person OnFrame cuts the wait to a fifth of readyTime.
bool WeaponBehaviour::ready() const {
  return now() > startTime + readyTimeAmt;
}

bool WeaponBehaviour::fireHeld() const {
  return input_ && input_->fireHold;
}

// Without a camera the weapon's own transform stands in, so casts and launches still have an
// origin.
glm::vec3 WeaponBehaviour::cameraPosition() const {
  return camera_ ? camera_->transform().position() : transform().position();
}

glm::vec3 WeaponBehaviour::cameraForward() const {
  return camera_ ? camera_->transform().forward() : transform().forward();
}

// Source 0 plays shots, 1 the other sounds, and 2 takes turns with 0 for scheduled shots. An index
// past the end gives null, so callers must check.
engine::SoundSource* WeaponBehaviour::Source(std::size_t i) const {
  return i < sources_.size() ? sources_[i].get() : nullptr;
}

// With fewer than two sources the sound shares the shot source.
void WeaponBehaviour::PlayOther(const std::string& clip, float volume) {
  if (clip.empty()) return;
  if (engine::SoundSource* other = Source(1) ? Source(1) : Source(0)) other->PlayOnce(clip, volume);
}

void WeaponBehaviour::Trigger(std::string_view name) {
  if (engine::Animator* a = animator_.get()) a->SetTrigger(name);
}

// The speed stays on the camera's animator after this trigger, until something sets it again.
void WeaponBehaviour::CameraTrigger(std::string_view name, float speed) {
  if (!camera_) return;
  if (engine::Animator* a = camera_->Get<engine::Animator>()) {
    a->speed = speed;
    a->SetTrigger(name);
  }
}

// Runs at start, at each readying, and each frame while the holder or the player is missing, so
// every step here must bear repeating.
void WeaponBehaviour::FindPlayer() {
  weapons_ = GetInParent<PlayerWeapons>();
  PlayerWeapons* holder = weapons_.get();
  if (holder) {
    // The holder's references replace the earlier ones, even with an empty one; the searches below
    // then fill what is still missing.
    player_ = holder->FPSPlayerComponent;
    input_ = holder->InputComponent;
    motor_ = holder->FPSWalkerComponent;
    sights_ = holder->IronsightsComponent;
    camera_ = holder->mainCamTransform;
  }
  // A weapon used outside a holder (or before the holder starts) looks for the player above it.
  if (!player_) player_ = GetInParent<PlayerCharacter>();
  // A lookup on the player's object fills gaps only, except for look_, which is searched afresh
  // each time.
  SceneObject* playerObject = player_ ? &player_->object() : nullptr;
  if (playerObject) {
    if (!input_) input_ = playerObject->Get<InputControl>();
    if (!motor_) motor_ = playerObject->Get<PlayerMotor>();
    if (!sights_) sights_ = playerObject->Get<IronSights>();
    look_ = playerObject->GetInChildren<SmoothLook>();
  }
  impactEffects_ = GetInParent<WeaponImpactEffects>();
  if (!camera_ && transform().parent()) camera_ = &transform().parent()->object();
  // The look turns the camera's parent, which need not hang under the player.
  if (!look_ && camera_) look_ = camera_->GetInParent<SmoothLook>();
  // With a weaponMesh set, its animator is the one used, even if it has none and the weapon's own
  // object does.
  animator_ = weaponMesh ? weaponMesh->Get<engine::Animator>() : Get<engine::Animator>();
  // Emptied first, because a second run would otherwise append the same sources again and grow the
  // list past the three that the indices stand for.
  sources_.clear();
  for (engine::SoundSource* s : object().GetAll<engine::SoundSource>())
    sources_.emplace_back(s);
}

// ---- start and readying ------------------------------------------------------------------

void WeaponBehaviour::OnStart() {
  // Comes first: the source count, the sights, the holder's sun and the effects set up below rely
  // on what it finds.
  FindPlayer();
  if (sources_.size() < 3)
    Log::Debug("weapon", "{}: {} audio sources (3 expected); shots play unscheduled on the first",
               object().Path(), sources_.size());
  if (engine::SoundSource* fire = Source(0)) fire->playOnEnable = false;
  // A melee weapon starts with a full clip, any other with its count held to the clip size. The
  // inner max keeps clamp's upper bound from dropping below 0, which clamp does not allow: a clip
  // size of -1 gives 0 rounds.
  if (!unarmed) {
    if (isMelee())
      bulletsLeft = bulletsPerClip;
    else
      bulletsLeft = std::clamp(bulletsLeft, 0, std::max(bulletsPerClip, 0));
  }
  // The mask of the second cast, the one that goes on below a water surface: bulletMask without
  // the layer excluded there.
  liquidMask = bulletMask & ~layer::AsField(layer::Bit(layer::BELOW_WATER_EXCLUDED));
  // How long after the weapon comes up from a sprint MayFire still refuses a shot.
  recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
  // One second before time zero, so a weapon with a fire rate under a second is not held back at
  // the start by a shot it did not make.
  shootStartTime = -1;
  shotSpreadAmt = shotSpread;
  ammo = std::clamp(ammo, 0, std::max(maxAmmo, 0));
  bulletsToReload = std::clamp(bulletsToReload, 0, std::max(bulletsPerClip, 0));
  if (!unarmed && !isMelee()) shotEffects_.Start(*this);
  if (!unarmed) shotEffects_.StartMesh(*this);
  // Sun and shade colour are taken together, and only when the weapon has no sun of its own; a
  // weapon with its own sun keeps its own shade colour.
  if (weapons_ && !sunLightObj) {
    sunLightObj = weapons_->sunLightObj;
    shadeColor = weapons_->shadeColor;
  }
  // Until this is set OnFrame and OnLateFrame return at once, so they do not run on unclamped
  // counts or effects that were not set up.
  started_ = true;
}

// The references, texts, pull and light are refreshed on every call, but the ready time restarts
// only while the holder is switching and the weapon has a use.
void WeaponBehaviour::InitializeWeapon() {
  FindPlayer();
  UpdateAmmoTexts();
  shotClock_.firingPauseMinimumTime = fireRate;
  // A charge or pull left from the last time the weapon was out must not carry over into this one.
  CancelWeaponPull(false);
  ShowLight();
  MotorState m = ReadMotor(motor_.get());
  if (isThrowable() && ammo < 1) SetMotorHideWeapon(motor_.get(), true);
  PlayerWeapons* holder = weapons_.get();
  bool armed = !unarmed;
  // A clip weapon counts as usable even when clip and reserve are both empty; a weapon without a
  // clip needs ammo, and a melee weapon needs nothing.
  bool hasUse = ammo > 0 || doReload || isMelee();
  if (armed && hasUse && levelSettled() && holder && holder->switching) {
    // Stopping the routine leaves the flag as it was, since the lines that clear it lie after the
    // routine's wait. Both are reset here, or the weapon would seem to reload with nothing to end
    // it.
    StopRoutine("Reload");
    if (sights_) sights_->reloading = false;
    startTime = now();
    if (!isOffhandThrow) {
      readyTimeAmt = readyTime;
      PlayOther(readySnd);
      Trigger("Ready");
    } else {
      // An offhand throw readies without sound or animation and in scaled time: a readyTime of 0.8
      // with a modifier of 0.5 waits 0.4 s. The flag serves one readying and is then cleared.
      readyTimeAmt = readyTime * offhandThrowReadyMod;
      isOffhandThrow = false;
    }
  }
  (void)m;
}

void WeaponBehaviour::InitWeaponAttributes(bool) {}

// ---- per frame ---------------------------------------------------------------------------

void WeaponBehaviour::OnFrame() {
  if (!started_) return;
  if (!weapons_ || !player_) FindPlayer();
  MotorState m = ReadMotor(motor_.get());

  // Aim reference: 20 m ahead along the weapon's parent's forward axis.
  glm::vec3 camPos = cameraPosition();
  // A weapon without a parent aims along its own forward axis instead.
  Transform* parent = transform().parent();
  glm::vec3 ahead = (parent ? parent->position() : transform().position()) +
                    (parent ? parent->forward() : transform().forward()) * 20.0f;
  // When the camera stands on the aim point the difference has no direction and normalising it
  // would divide by zero, so the camera's forward is used.
  glm::vec3 look = ahead - camPos;
  weaponLookDirection = glm::length(look) > 1e-6f ? glm::normalize(look) : cameraForward();
  // In third person the first-person mesh shrinks out of sight and the weapon readies faster.
  if (SceneObject* mesh = shotEffects_.mesh()) {
    if (thirdPersonView()) {
      mesh->transform().SetLocalScale(glm::vec3(THIRD_PERSON_MESH_SCALE));
      // Written every frame in this view, so it overrides what InitializeWeapon set: a readyTime
      // of 1 s becomes 0.2 s.
      readyTimeAmt = readyTime * 0.2f;
    } else if (mesh->transform().localScale() == glm::vec3(THIRD_PERSON_MESH_SCALE)) {
      // The starting scale comes back only from the third-person scale; a scale set for another
      // reason is left alone.
      mesh->transform().SetLocalScale(initialWeaponMeshScale);
    }
  } else if (thirdPersonView()) {
    readyTimeAmt = readyTime * 0.2f;
  }

  // The order matters. RaiseOrLower settles canShoot and ThrowableFrame sets doReleaseFire, and
  // FireInput reads both in the same frame.
  RaiseOrLower(m);
  if (isThrowable()) ThrowableFrame(m);
  FireInput(m);
  CancelReloadIfNeeded(m);

  // Every frame the shot and other sources follow the time scale.
  float scale = clock().timeScale();
  if (engine::SoundSource* other = Source(1)) other->pitch = scale;
  // firePitch keeps the random pitch of the last shot, so its sound slows with the game: 0.98 at
  // half speed plays at 0.49.
  if (engine::SoundSource* fire = Source(0)) fire->pitch = firePitch * scale;
  if (engine::SoundSource* alt = Source(2)) alt->pitch = firePitch * scale;
  // Checked after the fire input, so the hand is hidden in the frame the last throwable leaves.
  if (isThrowable() && ammo < 1) SetMotorHideWeapon(motor_.get(), true);
  if (engine::VoiceMixer* mixer = engine().FindService<engine::VoiceMixer>())
    shotClock_.oldTime = mixer->audioTime();
  shotEffects_.Fade(*this, clock().frameTime(), now());
  UpdateAmmoTexts();
}

// The scene is searched only while both texts are missing. If it holds just one, AmmoText2 stays
// empty and the loop below skips it.
void WeaponBehaviour::UpdateAmmoTexts() {
  if (!AmmoText1 && !AmmoText2) {
    std::vector<AmmoText*> texts = engine().FindAll<AmmoText>(true);
    if (!texts.empty()) AmmoText1 = texts[0];
    if (texts.size() > 1) AmmoText2 = texts[1];
  }
  // A weapon with no player found still shows its counts; an unarmed or melee weapon hides them.
  const bool shown = (!player_ || player_->showAmmo) && !unarmed && !isMelee();
  for (AmmoText* text : {AmmoText1.get(), AmmoText2.get()}) {
    if (!text) continue;
    text->object().SetShown(shown);
    // The counts are written even while the texts are hidden, so they are right when shown again.
    text->ammoGui = bulletsLeft;
    text->ammoGui2 = ammo;
    text->showMags = doReload;
  }
}

// Settles first whether the weapon is up, then which sprint animation to trigger. Despite its
// name, sprintState is true while the weapon is up and false while it is lowered. touchReloadState
// tells whether coming up also clears sprintReloadState.
void WeaponBehaviour::RaiseOrLower(const MotorState& m) {
  bool up = false;
  bool touchReloadState = true;
  if (m.hideWeapon) {
    // A hidden weapon cannot finish a throw, so both its own pull and the holder's grenade flags
    // are dropped.
    CancelWeaponPull(false);
    hideAnimState = true;
    if (PlayerWeapons* holder = weapons_.get()) {
      holder->pullGrenadeState = false;
      holder->offhandThrowActive = false;
      holder->grenadeThrownState = false;
    }
    // A climb lowers the weapon through the sights' offset and leaves at once, so the code that
    // raises it and the sprint animation below do not run. With sprintState false, the sprint
    // recovery starts anew when the weapon comes back up.
    if (m.lowerGunForClimb) {
      if (sights_) sights_->climbMove = isMelee() ? -1.4f : -0.4f;
      canShoot = false;
      sprintState = false;
      return;
    }
    // Hidden for a reason other than a climb, the weapon still counts as up, so canShoot becomes
    // true; the reload flag is left as it is.
    up = true;
    touchReloadState = false;
  } else {
    hideAnimState = false;
    if (sights_) sights_->climbMove = 0;
    bool zoomedFirearm = player_ && player_->zoomed && !isMelee();
    if (!m.sprintActive && !m.prone) {
      up = true;
    } else if ((reloading() && !m.sprintReload) || m.crouched || zoomedFirearm || m.cancelSprint ||
               (!m.grounded && m.jumping) || m.fallingDistance > 0.75f ||
               (fireHeld() && !m.prone)) {
      // Sprinting or prone, but something keeps the weapon up: a reload that sprinting does not
      // allow, crouching, an aimed firearm, a cancelled sprint, a jump, a fall of more than 0.75,
      // or fire held while not prone.
      up = true;
    } else if ((m.inputY != 0 && m.forwardSprintOnly) || (m.moving && !m.forwardSprintOnly) ||
               (m.inputX != 0 && m.prone)) {
      // Lowered for the sprint.
      sprintState = false;
      canShoot = zoomedFirearm && !(reloading() && !m.sprintReload);
    } else {
      // The sprint is active, or the player lies prone, but without the movement that lowers the
      // weapon: it stays up and sprintReloadState is kept.
      up = true;
      touchReloadState = false;
    }
  }
  if (up) {
    // The time is stamped on the first frame up only; stamping each frame would push the recovery
    // ahead for ever. Up at 10.0 with a recovery of 0.4, the weapon may fire from 10.4.
    if (!sprintState) {
      recoveryTime = now();
      sprintState = true;
    }
    canShoot = true;
    if (touchReloadState) sprintReloadState = false;
  }

  // Sprint pose.
  if (!canShoot && !m.hideWeapon && !m.crouched && !reloading() && !m.cancelSprint && m.moving) {
    // sprintAnimState makes each trigger go out once per change and not on every frame of the run.
    if (!sprintAnimState) {
      if (weapons_) weapons_->sprintSwitchTime = now();
      Trigger("Sprinting");
      sprintAnimState = true;
    }
  } else if (sprintAnimState) {
    // Anything that ends the conditions above, a reload or standing still included, plays the pose
    // backwards once.
    if (weapons_) weapons_->sprintSwitchTime = now();
    Trigger("SprintingReverse");
    sprintAnimState = false;
  }
}

// Takes a throwable from hold to pull, to throw animation, to the shot itself. With a pullTime of
// 0.3 and a releaseTime of 0.2, a press at 5.0 let go at 5.1 triggers "Fire" just after 5.3 and
// sets doReleaseFire just after 5.5. FireInput then makes the throw.
void WeaponBehaviour::ThrowableFrame(const MotorState& m) {
  PlayerWeapons* holder = weapons_.get();
  if (ammo <= 0 || meleeActive || (holder && holder->displayingGrenade) || m.holdingObject ||
      m.hideWeapon)
    return;
  // The holder can ask for a pull by setting pullGrenadeState, but it counts only on the weapon
  // whose number is its grenadeWeapon.
  bool offhandPull = holder && holder->grenadeWeapon == weaponNumber && holder->pullGrenadeState;
  // During an offhand throw the fire button is ignored, so holding it cannot prolong the grenade's
  // pull.
  bool held = (fireHeld() && !(holder && holder->offhandThrowActive)) || offhandPull;
  double t = now();
  // A new hold waits for both the last throw's fire rate and its release animation.
  if (held && t - shootStartTime > fireRate && t - releaseTimer > releaseTime) {
    if (fireHoldTimer < maxHoldTime) {
      // Charge grows with hold time: 0.5 s of a maxHoldTime of 2 gives 0.25. The last frame can
      // overshoot, say to 2.01, so the ratio is capped at 1. LaunchProjectile turns it into force.
      fireHoldTimer += clock().frameTime();
      fireHoldMult = maxHoldTime > 0 ? std::min(fireHoldTimer / maxHoldTime, 1.0f) : 1.0f;
    }
    // releaseAnimState is set with the pull and cleared only when the throw is made or cancelled,
    // so no second pull starts while the hand is still throwing.
    if (!pullAnimState && !releaseAnimState) {
      Trigger("Pull");
      PlayOther(pullSnd);
      pullTimer = t;
      pullAnimState = true;
      fireOnReleaseState = true;
      releaseAnimState = true;
      doReleaseFire = false;
    }
    // The offhand grenade's button let go: the next frame counts as released.
    if (offhandPull && input_ && !input_->grenadeHold) holder->pullGrenadeState = false;
  } else if (fireOnReleaseState) {
    // A quick tap still plays the whole pull: the release waits until pullTime has passed and the
    // weapon is ready.
    if (t - pullTimer > pullTime && ready()) {
      pullAnimState = false;
      releaseTimer = t;
      Trigger("Fire");
      fireOnReleaseState = false;
    }
  } else if (t - releaseTimer > releaseTime && releaseAnimState) {
    // Only raises a request; the object leaves when FireInput calls Fire.
    doReleaseFire = true;
    if (engine::SoundSource* other = Source(1)) other->Stop();
    releaseAnimState = false;
    // Tells the holder that its grenade is on the way.
    if (holder && holder->offhandThrowActive && holder->grenadeWeapon == weaponNumber)
      holder->grenadeThrownState = true;
  }
}

// Turns the buttons into calls of Fire. Weapons with fireOnRelease fire on doReleaseFire instead
// of the button; the rest fire while it is held, as a burst, semi-automatic or automatic.
void WeaponBehaviour::FireInput(const MotorState& m) {
  PlayerWeapons* holder = weapons_.get();
  bool held = fireHeld();
  if (!fireOnRelease) {
    if (held && !meleeActive) {
      if (burstFire) {
        // burstHold lasts until the button is let go, so holding it gives one burst and not a
        // chain of them.
        if (!burstState && !burstHold) {
          burstState = true;
          burstHold = true;
          burstShotsFired = 0;
        }
      } else {
        // Called on every frame the button is down; ShotDue spaces the shots.
        Fire();
        // Set whether or not the call fired. A press made while the weapon was blocked is spent,
        // and another shot needs a new press.
        if (semiAuto) semiState = true;
      }
    } else if (!held) {
      semiState = false;
      burstHold = false;
    }
  } else {
    if (doReleaseFire && !waterFireState) {
      Fire();
    } else if (held) {
      semiState = false;
      burstHold = false;
    } else {
      semiState = false;
      burstHold = false;
    }
  }

  // A running burst fires each frame until it has its shots.
  if (burstState) {
    // A burst that is interrupted is dropped, not resumed: its count starts again with the next
    // press.
    bool stop = !canShoot || reloading() || (holder && holder->switching) || !ready();
    if (stop || burstShotsFired >= burstShots) {
      burstState = false;
      burstShotsFired = 0;
    } else {
      // Fire reports nothing, and between two shots it often does nothing. A change of
      // bulletsJustFired shows that a shot left, so the burst counts shots and not frames.
      int before = bulletsJustFired;
      Fire();
      if (bulletsJustFired != before) ++burstShotsFired;
    }
  }

  double t = now();
  if (shooting && t > shootStartTime + 0.2) shooting = false;
  // A pause ends the run of shots that widens the spread and strengthens the kick: with a fireRate
  // of 0.1 it is forgotten more than 0.3 s after the last shot.
  if (t - shootStartTime > fireRate + 0.2) bulletsJustFired = 0;

  QuickMelee();
  FireModeSelection();
  WeaponLight();

  // Reload on request.
  if (input_ && input_->reloadPress) CheckForReload();

  // Automatic reload of an empty clip.
  if (doReload && bulletsLeft <= 0 && t - shootStartTime > fireRate && ammo > 0 && !reloading() &&
      !(holder && holder->switching) && !m.hideWeapon && ready() && (canShoot || m.sprintReload) &&
      !IsRoutineRunning("Reload"))
    StartRoutine(Reload(), "Reload");
}

// A firearm's quick strike, on the melee press or, with meleeIfNoAmmo, on fire with nothing
// left to shoot; meleeActive lasts meleeAttackTime.
void WeaponBehaviour::QuickMelee() {
  double t = now();
  // Expiry comes before the new press is looked at, so a strike can follow in the very frame the
  // last one ends.
  if (meleeActive && t - meleeStartTime_ > meleeAttackTime) meleeActive = false;
  if (!offhandMeleeAttack || meleeActive || !input_) return;
  // Empty means the clip for a weapon that reloads, even with rounds in reserve, and the whole
  // supply for one that does not.
  bool empty = doReload ? bulletsLeft < 1 : ammo < 1;
  bool wanted = input_->meleePress || (meleeIfNoAmmo && empty && fireHeld());
  if (!wanted || t - meleeStartTime_ <= meleeAttackTime) return;
  // Set before Fire, which reads it to skip the ammo, switching and lowered checks and to take the
  // melee branch.
  meleeActive = true;
  meleeStartTime_ = t;
  // The strike goes through the same shot clock as bullets, so the times of the last shot are
  // wiped first.
  shotClock_.lastFireTime = shotClock_.nextFireTime = 0;
  Fire();
}

// The fire-mode press: automatic, semi-automatic and, with burstAndAuto, burst in turn.
void WeaponBehaviour::FireModeSelection() {
  if (!input_ || !input_->fireModePress) {
    // The latch opens again only once the button is up, so one press moves one mode however long
    // it is held.
    fireModeState = true;
    return;
  }
  if (!fireModeState || !canShoot || reloading()) return;
  // A change waits until the current animation is past 65 percent. A weapon without an animator or
  // controller is not held back.
  if (engine::Animator* a = animator_.get();
      a && a->hasController() && a->CurrentState().normalisedTime <= 0.65f)
    return;
  // A burst still running belongs to the mode being left and must not fire on into the next one.
  burstState = false;
  burstShotsFired = 0;
  doReleaseFire = false;
  if (!fireModeSelectable) return;
  fireModeState = false;
  PlayOther(noammoSnd);
  bool pellets = projectileCount > 1;
  // With burstAndAuto the presses go burst, automatic, semi-automatic and back to burst; without
  // it automatic and semi-automatic alternate. The flash fade is set along with the mode.
  if (!semiAuto) {
    // Burst goes to automatic, whose flash fades at the automatic rate; automatic to semi.
    if (burstAndAuto && burstFire)
      burstFire = false;
    else
      semiAuto = true;
    muzzleFlashReduction = pellets    ? WeaponShotEffects::PELLETS_FADE
                           : semiAuto ? WeaponShotEffects::SEMI_FADE
                                      : WeaponShotEffects::AUTOMATIC_FADE;
  } else {
    semiAuto = false;
    muzzleFlashReduction =
        pellets ? WeaponShotEffects::PELLETS_FADE : WeaponShotEffects::AUTOMATIC_FADE;
    if (burstAndAuto) burstFire = true;
  }
}

// The weapon light: its press toggles it; the spot follows the view (or sits over the body's
// shoulder in third person).
void WeaponBehaviour::WeaponLight() {
  if (!useLight) return;
  bool press = input_ && (input_->flashlightPress || (useZoomSwitch && input_->zoomPress));
  if (press) {
    PlayOther(noammoSnd, 1);
    lightOn = !lightOn;
    ShowLight();
  }
  engine::Light* spotLight = spot.get();
  // The pose is kept up to date even while the light is off, so it is in the right place when
  // switched on.
  if (!spotLight || !camera_) return;
  Transform& t = spotLight->transform();
  const Transform& base = lightBaseObj ? lightBaseObj->transform() : camera_->transform();
  glm::quat facing = base.rotation();
  // Half a turn about the vertical axis, for a base whose forward axis points backwards.
  if (flipLightFacing) facing = facing * engine::RotationAbout(180, {0, 1, 0});
  bool aimed = player_ && player_->zoomed;
  // Aiming in third person uses the camera pose below, so the beam then starts from the view and
  // not from behind the body.
  if (thirdPersonView() && !aimed && player_) {
    const Transform& body = player_->transform();
    t.SetPose(body.position() - body.forward() * 1.2f + body.up() * 0.5f + body.right() * 0.5f,
              body.rotation());
  } else {
    t.SetPose(camera_->transform().position(), facing);
  }
}

// Brings cone, spot and point in line with lightOn. InitializeWeapon calls it too, so the light
// state survives a switch.
void WeaponBehaviour::ShowLight() {
  if (!useLight) return;
  if (SceneObject* cone = lightConeMesh.get()) cone->SetShown(lightOn);
  if (engine::Light* s = spot.get()) s->SetEnabled(lightOn);
  if (engine::Light* p = point.get()) p->SetEnabled(lightOn);
}

// A reload on request is refused while fire is held. The automatic reload in FireInput does not
// use this test, so an empty clip reloads even under a held trigger.
bool WeaponBehaviour::CanReload() const {
  if (reloading() || IsRoutineRunning("Reload")) return false;
  if (ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip) return false;
  return now() - shootStartTime > fireRate && !fireHeld();
}

bool WeaponBehaviour::CheckForReload() {
  if (!CanReload()) return false;
  sprintReloadState = true;
  StartRoutine(Reload(), "Reload");
  // Reports the flag and not the request, because Reload has conditions of its own and may
  // decline.
  return reloading();
}

// Three things end a reload: a sprint that does not allow one, a hidden weapon, and fire held
// during a part-by-part reload once two parts are in.
void WeaponBehaviour::CancelReloadIfNeeded(const MotorState& m) {
  if (!reloading()) return;
  bool partReload = bulletsToReload != bulletsPerClip;
  bool sprintCancel =
      m.sprintActive && m.moving && !m.sprintReload && !m.cancelSprint && !fireHeld();
  bool fireCancel = partReload && fireHeld() && bulletsReloaded >= 2 * bulletsToReload &&
                    now() - reloadEndTime > reloadTime;
  if (!sprintCancel && !m.hideWeapon && !fireCancel) return;
  // A whole clip counts as changed from the halfway point: with a reloadTime of 2, a stop at 1.2 s
  // fills the clip and one at 0.8 s moves nothing.
  bool halfDone = !partReload && now() - reloadStartTime > reloadTime * 0.5;
  StopReload();
  CameraTrigger("CamIdle");
  // The stopped routine no longer gets to its own transfer, so the rounds are moved here, once.
  if (halfDone) {
    CompleteWholeClip();
    sprintReloadState = true;
  }
}

// Flag and routine go together, because a stopped routine cannot clear the flag itself.
void WeaponBehaviour::StopReload() {
  if (sights_) sights_->reloading = false;
  StopRoutine("Reload");
  if (bulletsToReload != bulletsPerClip) AbandonPartReload();
}

void WeaponBehaviour::AbandonPartReload() {
  // Times of -16 lie far enough back that the waits measured from them count as over, for any
  // reloadTime under 16 s.
  bulletsReloaded = 0;
  reloadStartTime = -16;
  reloadEndTime = -16;
}

// Clears the charge and every stage of the pull. Only a throwable stops source 1; on another
// weapon that source may be playing an unrelated sound.
void WeaponBehaviour::CancelWeaponPull(bool neutralAnim) {
  fireHoldTimer = 0;
  fireHoldMult = 0;
  pullAnimState = false;
  releaseAnimState = false;
  fireOnReleaseState = false;
  if (engine::SoundSource* other = Source(1))
    if (isThrowable()) other->Stop();
  if (neutralAnim && weaponNumber != 0) Trigger("Neutral");
}

// ---- firing ------------------------------------------------------------------------------

void WeaponBehaviour::Fire() {
  // May be called every frame: nothing changes for the shot until both the weapon's state and the
  // clock allow it. The motor is read once, so checks and release see the same state.
  MotorState m = ReadMotor(motor_.get());
  if (!MayFire(m)) return;
  bool gameClock = false;
  if (!ShotDue(gameClock)) return;
  Release(m, gameClock);
}

// Steps 1 to 6 of a shot: whether anything keeps the weapon from firing now.
bool WeaponBehaviour::MayFire(const MotorState& m) {
  PlayerWeapons* holder = weapons_.get();
  // True for the throw that ThrowableFrame has asked for. The pull already went through its waits,
  // so the switching, lowered and sprint recovery checks below let it pass.
  bool releasing = fireOnRelease && doReleaseFire;
  bool thirdPerson = player_ && player_->CameraControlComponent &&
                     player_->CameraControlComponent->thirdPersonActive;
  // 1. Something to fire.
  if (!meleeActive && !isMelee()) {
    // The clip decides for a weapon that reloads, the reserve for one that does not. A strike
    // needs neither, which lets an empty gun hit.
    if (doReload ? bulletsLeft < 1 : ammo < 1) return false;
    if (semiAuto && semiState) return false;
  }
  // 2. Not while the camera turns between views.
  if (player_ && player_->CameraControlComponent && player_->CameraControlComponent->rotating)
    return false;
  if (disableFiring && thirdPerson) return false;
  // 3. Under water.
  if (m.holdingBreath) {
    // The click sounds once per dive and not on each frame of a held trigger. The flag clears when
    // a call gets here with the player breathing again.
    if (!cantFireState) {
      PlayOther(noammoSnd);
      cantFireState = true;
    }
    // Read by FireInput, which holds back a throwable's release while this is set.
    waterFireState = true;
    return false;
  }
  cantFireState = false;
  waterFireState = false;
  // 4. A part-by-part reload lets a shot through only with enough loaded.
  if (reloading()) {
    // With parts of one round, two in the clip and a reloadTime gone since the last part, the shot
    // goes out and Release abandons the reload. A whole-clip reload lets nothing through.
    bool partReload = bulletsToReload != bulletsPerClip;
    if (!(partReload && bulletsLeft >= 2 * bulletsToReload && now() - reloadEndTime > reloadTime))
      return false;
  }
  // 5. Switching, lowered, recovering from a sprint.
  bool exempt = releasing || meleeActive;
  if (!exempt && ((holder && holder->switching) || !canShoot)) return false;
  // Applies in first person only; in third person a shot may follow a sprint at once.
  if (!exempt && !thirdPerson && now() < recoveryTime + recoveryTimeAmt) return false;
  // 6. Ready.
  return ready();
}

// Steps 7 and 8: reads the shot clock (gameClock tells which) and whether a shot is due now.
bool WeaponBehaviour::ShotDue(bool& gameClock) {
  // 7. The shot clock.
  engine::VoiceMixer& mixer = engine().Service<engine::VoiceMixer>();
  // Timing by the audio clock lets shots be scheduled at exact sound times; the shot clock chooses
  // between it and the game clock.
  double audioNow = mixer.audioTime();
  gameClock = shotClock_.UsesGameClock(audioNow, fireRate, GAME_CLOCK_FIRE_RATE);
  shotClock_.Read(gameClock, now(), audioNow);

  // 8. Rate.
  bool scaleOk = clock().timeScale() >= 1 || now() >= shootStartTime + fireRate;
  return shotClock_.Due(fireRate, scaleOk);
}

// Step 9: the shot leaves, with its sound, clip count, flash, casing and cast.
void WeaponBehaviour::Release(const MotorState& m, bool gameClock) {
  // Drawn before the branches, so a strike and a shot take the same single draw from the gameplay
  // random source.
  float pitch = engine().random().Range(0.96f, 1.0f);
  if (isMelee() || meleeActive) {
    if (engine::SoundSource* s = Source(0); s && !meleeSnd.empty()) s->PlayOnce(meleeSnd, fireVol);
  } else if (clock().timeScale() == 1 && !gameClock && sources_.size() >= 3) {
    // Scheduled sound needs normal speed, the audio clock and all three sources. If one is
    // lacking, the sound plays at once on source 0.
    firePitch = pitch;
    PlayerAltAutoFireSources(shotClock_.nextFireTime);
  } else if (engine::SoundSource* s = Source(0); s && !fireSnd.empty()) {
    firePitch = pitch;
    s->pitch = pitch * clock().timeScale();
    s->PlayOnce(fireSnd, fireVol);
  }
  // Comes after the sound, which is scheduled for the nextFireTime that Due has just accepted.
  shotClock_.Fired(fireRate);
  // Must stand before the reloading flag is cleared below, since the condition reads that flag.
  if (bulletsToReload != bulletsPerClip && reloading()) AbandonPartReload();
  // A strike still waiting out its delay is dropped in favour of the new shot.
  StopRoutine("FireOneShot");
  StopRoutine("Reload");
  if (sights_) sights_->reloading = false;
  // Cuts a reload or ready sound short. A throwable keeps its source, which ThrowableFrame has
  // already stopped.
  if (engine::SoundSource* other = Source(1); other && !isThrowable()) other->Stop();
  // The request is spent here, so one release gives one throw.
  doReleaseFire = false;
  if (!isMelee() && !isThrowable()) {
    StartRoutine(MuzzFlash(), "MuzzFlash");
    // Strikes and throws, kept out by the condition above, have no flash and no casing.
    if (spawnShell) StartRoutine(SpawnShell(), "SpawnShell");
  }
  if (!m.holdingObject) {
    // While the player holds an object, the shot leaves the time of the last one unchanged.
    shootStartTime = now();
    shooting = true;
  }
  StartRoutine(FireOneShot(), "FireOneShot");
}

// Shots alternate between sources 0 and 2, so scheduling one does not cut off the sound of the one
// before. A missing second shot source falls back to 0.
void WeaponBehaviour::PlayerAltAutoFireSources(double scheduledTime) {
  engine::SoundSource* s = Source(alternate_ == 0 ? 0 : 2);
  alternate_ = 1 - alternate_;
  if (!s) s = Source(0);
  if (!s || fireSnd.empty()) return;
  s->clip = fireSnd;
  s->volume = fireVol;
  s->pitch = firePitch;
  s->PlayAtAudioTime(scheduledTime);
}

// Makes the shot or strike itself. A strike may wait for its swing to reach the target; a shot has
// no waits and runs through in one go.
Routine WeaponBehaviour::FireOneShot() {
  // Fixed at the start: meleeActive can run out during the waits, and the strike must not turn
  // into a shot that spends ammo.
  bool melee = isMelee() || meleeActive;
  if (melee) {
    Trigger("Fire");
    bool quick = meleeActive && !isMelee();
    // A quick strike on the run waits for the weapon to come up first.
    if (quick && ReadMotor(motor_.get()).sprintActive) co_await engine::Seconds(SPRINT_MELEE_WAIT);
    float delay = quick ? offhandMeleeDelay : meleeSwingDelay;
    // Only a melee weapon has its own third-person delay; a gun's quick strike uses the offhand
    // delay in both views.
    if (!quick && thirdPersonView()) delay = tpMeleeSwingDelay;
    if (delay > 0) co_await engine::Seconds(delay);
  } else {
    // Starts the shot's count of flesh hits, which all its pellets share, so a shotgun blast does
    // not spawn an effect for every pellet.
    hitCount = 0;
    // The kick turns the camera first, so the shot leaves along the kicked view (the camera
    // rig eases it back to rest).
    if (useWeaponKick) WeaponKick();
    Trigger("Fire");
    // Throwables spend their count as they leave the hand; clip weapons one round of the clip.
    if (doReload)
      --bulletsLeft;
    else
      --ammo;
  }
  // A projectileCount of 0 still sends one, and a strike is one cast whatever the count.
  int pellets = melee ? 1 : std::max(projectileCount, 1);
  for (int i = 0; i < pellets; ++i) {
    direction = SprayDirection();
    if (melee) {
      MeleeStrike(direction);
    } else if (projectilePoolIndex != 0) {
      LaunchProjectile(direction);
    } else {
      // Must come before ShootRay, which in third person casts along the lookDirection computed
      // here.
      if (thirdPersonView()) AimPoint(direction);
      ShootRay(direction);
      if (useTracers) EmitTracers(direction);
    }
  }
  // A shot of a burst counts once its rays are out: its spread and its kick grew with the shots
  // before it only.
  if (!isMelee() && !isThrowable()) ++bulletsJustFired;
}

// Casts one pellet, and a second ray from the surface when the first meets water.
void WeaponBehaviour::ShootRay(glm::vec3 dir) {
  engine::PhysicsWorld& world = engine().Service<engine::PhysicsWorld>();
  glm::vec3 origin = cameraPosition();
  auto mask = static_cast<std::uint32_t>(bulletMask);
  // Of all triggers only those tagged "Water" stop the ray, so pickup or area volumes do not
  // swallow shots.
  const engine::TriggerQuery surfaces = engine::TriggerQuery::Tagged("Water");
  std::optional<engine::QueryHit> hit;
  if (thirdPersonView() && player_) {
    // From the player toward what the camera's aim found (every hit, a near one included).
    origin = player_->transform().position() + glm::vec3(0, THIRD_PERSON_AIM_HEIGHT, 0);
    hit = world.Raycast(origin, lookDirection, range, mask, surfaces);
  } else {
    // In free aim the shot first follows the weapon, and the view when the weapon finds nothing.
    if (look_ && look_->dzAiming)
      hit = world.Raycast(origin, engine::SafeNormalize(weaponLookDirection + dir), range, mask,
                          surfaces);
    if (!hit) hit = world.Raycast(origin, dir, range, mask, surfaces);
  }
  if (!hit) return;
  SceneObject* hitObject = hit->object;
  bool water = hitObject && hitObject->tag == "Water";
  glm::vec3 hitPoint = hit->point;
  HitObject(*hit, weaponLookDirection + dir, false);
  if (water) {
    // Starts at the surface with the full range again. Triggers are left out so the ray does not
    // hit the same water, and the second hit does damage but shows no impact.
    std::optional<engine::QueryHit> below = world.Raycast(
        hitPoint, dir, range, static_cast<std::uint32_t>(liquidMask), engine::TriggerQuery::None());
    if (below) HitObject(*below, weaponLookDirection + dir, true);
  }
}

// Where a pellet would land seen from the camera, and the way from above the player to it (the
// third-person shot's direction).
void WeaponBehaviour::AimPoint(glm::vec3 dir) {
  engine::PhysicsWorld& world = engine().Service<engine::PhysicsWorld>();
  // Adding the forward axis halves the spread: a dir of (0.1, 0, 1) in camera axes becomes (0.1,
  // 0, 2), a slope of 0.05 and not 0.1.
  glm::vec3 along = engine::SafeNormalize(cameraForward() + dir);
  std::optional<engine::QueryHit> hit =
      world.Raycast(cameraPosition(), along, range, static_cast<std::uint32_t>(bulletMask));
  // With nothing in range, a point far along the aim is used, so the direction from the player
  // stays defined.
  glm::vec3 point = hit ? hit->point : cameraPosition() + along * AIM_POINT_DISTANCE;
  glm::vec3 from = player_ ? player_->transform().position() : cameraPosition();
  // Camera and player stand apart, so the shot is turned toward the point the camera found;
  // parallel to the view it would land beside the aim.
  lookDirection = engine::SafeNormalize(point - (from + glm::vec3(0, THIRD_PERSON_AIM_HEIGHT, 0)));
}

// Sweeps a sphere ahead, which forgives a poor aim, and tries a thin ray when the sweep finds
// nothing.
void WeaponBehaviour::MeleeStrike(glm::vec3 dir) {
  engine::PhysicsWorld& world = engine().Service<engine::PhysicsWorld>();
  bool quick = meleeActive && !isMelee();
  rangeAmt = quick ? offhandMeleeRange : range;
  MotorState m = ReadMotor(motor_.get());
  // Three tenths of the player's capsule radius: 0.12 for a radius of 0.4, or 0.15 when no motor
  // or collider is found.
  float radius = 0.3f * 0.5f;
  if (motor_) {
    if (auto* capsule = motor_->Get<engine::Collider>()) radius = 0.3f * capsule->radius;
  }
  glm::vec3 along = weaponLookDirection + dir;
  auto mask = static_cast<std::uint32_t>(bulletMask);
  // The sweep reaches further with playerHeightMod: a range of 2 and a mod of 0.5 give 2 + 2 * 0.5
  // * 0.5 = 2.5. The ray after it uses the plain range.
  std::optional<engine::QueryHit> hit = world.SweepSphere(
      cameraPosition(), radius, along, rangeAmt + rangeAmt * m.playerHeightMod * 0.5f, mask);
  if (!hit) hit = world.Raycast(cameraPosition(), along, rangeAmt, mask);
  if (hit) HitObject(*hit, along, false);
}

void WeaponBehaviour::LaunchProjectile(glm::vec3 dir) {
  MotorState m = ReadMotor(motor_.get());
  (void)m;
  WeaponLaunch launch;
  launch.poolIndex = projectilePoolIndex;
  launch.position = cameraPosition() + cameraForward() * projSpawnForward;
  launch.rotation = camera_ ? camera_->transform().rotation() : transform().rotation();
  launch.direction = dir;
  // A charged throw has minimumProjForce as its floor: with a force of 20, half a charge and a
  // minimum of 5, it leaves at 15. With no charge it leaves at 5.
  launch.force =
      pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
  launch.holdMult = fireHoldMult;
  launch.rotUp = projRotUp;
  launch.rotSide = projRotSide;
  launch.player = player_ ? &player_->object() : nullptr;
  LaunchFromPool(engine(), launch);
}

// Gives the pellet's direction in world space, not normalised: one unit forward plus a random
// sideways and upward offset. Crouching, aiming and the semi-automatic mode narrow it, a run of
// shots widens it.
glm::vec3 WeaponBehaviour::SprayDirection() {
  MotorState m = ReadMotor(motor_.get());
  float stance = m.crouched ? 0.75f : 1.0f;
  bool aimed = player_ && player_->zoomed && !isMelee();
  // The mode bonus goes only to weapons whose mode can be chosen; one that is semi-automatic by
  // design gets the full spread.
  bool semiMode = fireModeSelectable && semiAuto;
  float spread;
  if (!aimed)
    spread = semiMode ? shotSpread * 0.5f : shotSpread;
  else
    spread = semiMode ? shotSpread / 5 : shotSpread / 3;
  // Crouched and aimed on automatic, a shotSpread of 0.06 becomes 0.75 * 0.06 / 3 = 0.015, a slope
  // of 15 cm at 10 m.
  shotSpreadAmt = stance * spread;
  float growth = 1;
  // With shotsBeforeRecoil 4 and aimDirRecoilIncrease 2.4, growth is 1.2 while bulletsJustFired is
  // at most 4. At 7 it is (7 + 1 - 4) to the power 0.5, which is 2. The + 1 keeps the base at 2 or
  // more here.
  if (useRecoilIncrease) {
    if (bulletsJustFired <= shotsBeforeRecoil)
      growth = 1.2f;
    else
      growth = std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                        1.2f / aimDirRecoilIncrease);
  }
  // 1 - 2r maps 0..1 onto 1..-1, so offsets fall evenly on a square around the aim, not a circle.
  float r1 = engine().random().Value();
  float r2 = engine().random().Value();
  float x = growth * shotSpreadAmt * (1 - 2 * r1);
  float y = growth * shotSpreadAmt * (1 - 2 * r2);
  bool thirdPerson = player_ && player_->CameraControlComponent &&
                     player_->CameraControlComponent->thirdPersonActive;
  // In first person the offset follows the weapon's own axes, so pellets go where the weapon
  // points.
  const Transform& frame = thirdPerson && camera_ ? camera_->transform() : transform();
  return frame.DirectionToWorld(glm::vec3(x, y, 1));
}

// Turns the camera a little up and aside and, with useViewClimb, adds a lasting push to the look.
// Third person has no kick.
void WeaponBehaviour::WeaponKick() {
  bool thirdPerson = player_ && player_->CameraControlComponent &&
                     player_->CameraControlComponent->thirdPersonActive;
  if (thirdPerson || !camera_) return;
  MotorState m = ReadMotor(motor_.get());
  bool aimed = player_ && player_->zoomed;
  float up = kickUp, side = kickSide;
  // From the hip the kick grows by 1.75, or 2.75 when moving crouched; aimed or prone it stays as
  // set. The scaled values also feed the view climb below.
  if (!(aimed || m.prone)) {
    float factor = m.crouched && m.moving ? 2.75f : 1.75f;
    up *= factor;
    side *= factor;
  }
  engine::Random& random = engine().random();
  float sideAmt = random.Range(-2 * side, 2 * side);
  // A kickUp of 2 standing at the hip becomes 3.5, so the target lies 5.25 to 7 degrees up. The
  // Slerp goes only a tenth of the way there, roughly half a degree.
  float upAmt = random.Range(1.5f * up, 2 * up);
  // The weapon's roll is only seen: it draws from the effects' source.
  float roll = aimed || m.prone ? kickRoll : kickRoll * 0.5f;
  randZkick = engine().effectsRandom().Range(-roll, roll);
  Transform& cam = camera_->transform();
  glm::vec3 angles = cam.localEulerAngles();
  // Subtracting from the x angle raises the view, so upAmt is taken away and not added.
  glm::quat target = engine::EulerToQuat(angles - glm::vec3(upAmt, sideAmt, 0));
  cam.SetLocalRotation(engine::Slerp(cam.localRotation(), target, 0.1f));
  if (useViewClimb && look_) {
    float climb = up * 0.125f * viewClimbUp;
    if (useRecoilIncrease) {
      float g;
      if (m.prone)
        g = 0.5f;
      else if (bulletsJustFired <= shotsBeforeRecoil)
        g = 1.2f;
      else
        g = std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                     1.2f / viewKickIncrease);
      // The division scales the growth down for the climb: early shots with g at 1.2 climb at 0.2
      // of the base, and prone ones at about 0.08.
      climb *= g / 6;
    }
    // Added up shot by shot on the look component, so a long run of fire climbs steadily.
    look_->recoilY += climb;
    look_->recoilX += viewClimbRight + side * 0.25f * viewClimbSide;
  }
}

// Handles one struck object in order: push, damage, then effects. Bullets, strikes and the cast
// below water all end here.
void WeaponBehaviour::HitObject(const engine::QueryHit& hit, glm::vec3 directionArg,
                                bool isSecondCast) {
  SceneObject* target = hit.object;
  if (!target) return;
  // 1. A body under gravity is pushed at the hit point.
  if (hit.body && hit.body->gravityScale != 0 && !hit.body->kinematic)
    hit.body->ApplyImpulseAt(directionArg * (static_cast<float>(force) / 100.0f), hit.point);
  // 2. The damage of this hit.
  damageAmt = meleeActive && !isMelee() ? offhandMeleeDamage : static_cast<float>(damage);
  // 3. Whatever can be hurt takes it, each behind its own gate (an NPC only while its brain
  // runs); the hit-scan enemies' bodies take the hits of their parts; world objects by name.
  Hit shot = PlayerShot(*target, damageAmt, directionArg, cameraPosition(), &transform());
  // DamageStruck stands on the left of the &&, so the damage is dealt even without a player; only
  // the marker depends on one.
  if (DamageStruck(*target, shot) && player_) RaiseHitMarker(*player_);
  // 4. Effects, on the first cast only: flesh shows the first three impacts of a shot, a
  // little toward the camera; anything else its impact and, unless a trigger, a mark.
  if (isSecondCast) return;
  WeaponImpactEffects* effects = impactEffects_.get();
  bool melee = isMelee() || meleeActive;
  if (target->tag == "Flesh") {
    ++hitCount;
    if (effects && hitCount <= FLESH_EFFECTS_PER_SHOT) {
      // Moved from the surface toward the camera so that the effect is not buried in the body.
      glm::vec3 back = engine::SafeNormalize(cameraPosition() - hit.point) * FLESH_EFFECT_PULL;
      effects->ImpactEffects(hit.collider, hit.point + back, false, melee, hit.normal);
    }
    // Flesh leaves here and gets no bullet mark.
    return;
  }
  if (!effects) return;
  effects->ImpactEffects(hit.collider, hit.point, false, melee, hit.normal);
  // A water surface is a trigger: it splashes but must not carry a mark.
  if (!(hit.collider && hit.collider->isTrigger)) effects->BulletMarks(hit, melee);
}

// ---- reloading ---------------------------------------------------------------------------

void WeaponBehaviour::CompleteWholeClip() {
  // Reached when the wait of a whole-clip reload ends, or when one is cancelled past halfway.
  // bulletsNeeded is taken before the transfer changes bulletsLeft.
  bulletsNeeded = bulletsPerClip - bulletsLeft;
  Loaded loaded = WholeClipReload(bulletsLeft, ammo, bulletsPerClip);
  bulletsLeft = loaded.clip;
  ammo = loaded.reserve;
}

// Fills the clip after one wait, or part by part. With 6 of 8 in the clip, 5 in reserve and parts
// of one, it loads the seventh at once and the eighth after reloadTime, then ends with 3 in
// reserve.
Routine WeaponBehaviour::Reload() {
  MotorState m = ReadMotor(motor_.get());
  bool fastSprint = std::abs(m.inputX) > 0.75f || std::abs(m.inputY) > 0.75f;
  bool sprintBlocks = m.sprintActive && fastSprint && !m.cancelSprint && !m.sprintReload;
  // Each refusal comes before any state is touched, so a declined reload leaves zoom, burst and
  // flag as they were.
  if (meleeActive || m.hideWeapon || !levelSettled() || sprintBlocks || ammo < 1) co_return;
  if (player_) player_->zoomed = false;
  bool wholeClip = bulletsToReload >= bulletsPerClip;
  if (wholeClip) {
    PlayOther(reloadSnd);
    if (PistolSprintAnim)
      CameraTrigger("CamReloadPistol");
    else if (weaponNumber >= 5 && weaponNumber <= 7)
      CameraTrigger("CamReloadAK47");
    else
      CameraTrigger("CamReloadMP5");
    Trigger("Reload");
  }
  // Set before the first wait, so firing, lowering and cancelling see the reload from its start.
  if (sights_) sights_->reloading = true;
  reloadStartTime = now();
  // A reload ends the run of shots, so spread and kick start again from their base.
  bulletsJustFired = 0;
  burstState = false;
  burstShotsFired = 0;

  if (wholeClip) {
    // If the routine is stopped during this wait, nothing below runs and the rounds stay in
    // reserve, unless CancelReloadIfNeeded moves them itself.
    co_await engine::Seconds(reloadTime);
    if (sights_) sights_->reloading = false;
    CompleteWholeClip();
    co_return;
  }

  // One part (shell) at a time: the first step at once, the next after reloadTime each.
  for (bool first = true;; first = false) {
    // The first part goes in without a wait, so even a reload cut short gains something.
    if (!first) co_await engine::Seconds(reloadTime);
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    // Checked again after each wait, since the counts may have changed meanwhile.
    if (bulletsNeeded < 1 || ammo < 1) {
      if (sights_) sights_->reloading = false;
      bulletsReloaded = 0;
      co_return;
    }
    // The last part may be smaller: with 1 round missing, parts of 2 and 5 in reserve, 1 is
    // loaded.
    int load = PartReloadStep(bulletsNeeded, ammo, bulletsToReload);
    bulletsLeft += load;
    ammo -= load;
    // Counts whole parts even when fewer rounds went in, because CancelReloadIfNeeded compares it
    // with two parts.
    bulletsReloaded += bulletsToReload;
    Trigger("Reload");
    CameraTrigger("CamReloadSingle");
    bool more = bulletsPerClip - bulletsLeft > 0 && ammo > 0;
    float pitch = engine().random().Range(0.95f, 1.0f) * clock().timeScale();
    if (engine::SoundSource* other = Source(1)) other->pitch = pitch;
    // Stamped at every part, not just the last. MayFire and CancelReloadIfNeeded both measure the
    // pause before a shot from here.
    reloadEndTime = now();
    if (more) {
      PlayOther(reloadSnd);
    } else {
      PlayOther(reloadLastSnd);
      Trigger("Neutral");
      Trigger("ReloadLast");
      reloadLastStartTime = now();
      if (sights_) sights_->reloading = false;
      bulletsReloaded = 0;
      co_return;
    }
  }
}

// ---- shot effects ------------------------------------------------------------------------

ShotView WeaponBehaviour::View() const {
  // Without a camera the view keeps its default position and axes; the other values are still
  // filled in.
  ShotView view;
  if (camera_) {
    const Transform& cam = camera_->transform();
    view.cameraPosition = cam.position();
    view.cameraRight = cam.right();
    view.cameraUp = cam.up();
    view.cameraForward = cam.forward();
  }
  view.thirdPerson = thirdPersonView();
  view.aimed = player_ && player_->zoomed;
  view.holdingBreath = ReadMotor(motor_.get()).holdingBreath;
  if (weapons_) view.waterFlashColor = weapons_->waterMuzzleFlashColor;
  view.now = now();
  return view;
}

bool WeaponBehaviour::thirdPersonView() const {
  return player_ && player_->CameraControlComponent &&
         player_->CameraControlComponent->thirdPersonActive;
}

// After every frame: the mesh's roll, and its shade while the sun is hidden.
void WeaponBehaviour::OnLateFrame() {
  if (!started_ || unarmed) return;
  const float dt = clock().frameTime();
  // Nothing is smoothed while the game is paused, so the smoothing is not handed a frame time of
  // zero.
  if (clock().timeScale() <= 0 || dt <= 0) return;
  RollView view;
  view.aimed = player_ && player_->zoomed;
  view.canBackstab = player_ && player_->canBackstab;
  view.now = now();
  view.frameTime = dt;
  view.smoothFrameTime = clock().smoothFrameTime();
  view.strafeInput = ReadMotor(motor_.get()).inputX;
  if (IronSights* sights = sights_.get()) {
    view.sightsSide = sights->side;
    CameraControl* camera = player_ ? player_->CameraControlComponent.get() : nullptr;
    if (CameraWeaponAnims* anims = camera ? camera->CamAndWeapAnimsComponent.get() : nullptr)
      view.bobRoll = anims->weapAngleAnim.z * sights->weapAngleBobAmt.z;
  }
  // Searched for until found and then kept; OnParentChanged drops it, since a weapon moved
  // elsewhere has another pivot above it.
  if (!pivot_) pivot_ = GetInParent<WeaponPivot>();
  if (WeaponPivot* pivot = pivot_.get()) view.pivotRoll = pivot->animOffsetTarg.z;
  if (WeaponControl* sway = weapons_ ? weapons_->object().Get<WeaponControl>() : nullptr)
    view.swayRoll = sway->weaponRoll;
  shotEffects_.Roll(*this, view);
  // The sun test goes in as a function, so its ray is cast only when Shade calls for it.
  shotEffects_.Shade(*this, now(), clock().smoothFrameTime(), [this] { return SunBlocked(); });
}

void WeaponBehaviour::OnParentChanged() {
  pivot_.Reset();
  holderAbove_.Reset();
}

// Keeps the holder once found and searches again while there is none. This reference is separate
// from weapons_, which FindPlayer sets.
PlayerWeapons* WeaponBehaviour::HolderAbove() const {
  if (!holderAbove_) holderAbove_ = GetInParent<PlayerWeapons>();
  return holderAbove_.get();
}

// True when something in bulletMask stands between a point just under the camera and the sun.
// Without a sun the weapon counts as lit.
bool WeaponBehaviour::SunBlocked() {
  SceneObject* sun = sunLightObj.get();
  if (!sun) return false;
  litPos = cameraPosition() - (camera_ ? camera_->transform().up() : glm::vec3(0, 1, 0)) * 0.25f;
  // A directional sun is far away along the way its light comes from; another light is where
  // it stands.
  glm::vec3 toSun = sun->transform().position() - litPos;
  float distance = glm::length(toSun);
  const engine::Light* light = sun->Get<engine::Light>();
  if (light && light->type == engine::LightKind::Directional) {
    // A light's forward axis is the way it shines, so the way to the sun is its reverse.
    toSun = -sun->transform().forward();
    distance = SUN_DISTANCE;
  }
  // A light exactly at the test point gives no direction to cast along.
  if (distance <= 0) return false;
  engine::PhysicsWorld& world = engine().Service<engine::PhysicsWorld>();
  return world.Raycast(litPos, toSun, distance, static_cast<std::uint32_t>(bulletMask)).has_value();
}

Routine WeaponBehaviour::MuzzFlash() {
  if (!muzzleFlash) co_return;
  ShotView view = View();
  // Flash variation draws from the effects' random source, so it does not shift the gameplay draws
  // that decide spread.
  shotEffects_.Flash(*this, view, engine().effectsRandom());
  // Smoke comes only after a run of barrelSmokeShots, and not while an earlier smoke is still
  // active.
  if (!view.holdingBreath && useBarrelSmoke && bulletsJustFired >= barrelSmokeShots &&
      !barrelSmokeActive)
    StartRoutine(BarrelSmoke(), "BarrelSmoke");
}

Routine WeaponBehaviour::BarrelSmoke() {
  // Set before the wait, so that further shots during it do not start a second smoke.
  barrelSmokeActive = true;
  co_await engine::Seconds(static_cast<float>(BARREL_SMOKE_WAIT));
  engine::ParticleSource* smoke =
      barrelSmokeParticles ? barrelSmokeParticles->GetInChildren<engine::ParticleSource>(true)
                           : nullptr;
  double start = now();
  while (now() - start < barrelSmokeDuration) {
    MotorState m = ReadMotor(motor_.get());
    PlayerWeapons* holder = weapons_.get();
    bool offhand = holder && holder->offhandThrowActive;
    // Sprinting, striking, throwing or firing again pauses the smoke but not its clock: what is
    // missed is not made up later.
    if (smoke && !meleeActive && !m.sprintActive && !offhand && !fireHeld()) {
      smoke->transform().SetPosition(transform().PointToWorld(barrelSmokeOffset));
      // At least one particle per frame, as a rate under 0.5 would round to none: 0.3 gives 1 and
      // 2.6 gives 3.
      smoke->Emit(std::max(1, static_cast<int>(std::lround(smoke->emissionRate))),
                  engine().effectsRandom());
    }
    co_await engine::NextFrame();
  }
  barrelSmokeActive = false;
}

// Tracers are only for show; ShootRay has already dealt the hit. They start at the muzzle and not
// at the camera.
void WeaponBehaviour::EmitTracers(glm::vec3 dir) {
  WeaponImpactEffects* effects = impactEffects_.get();
  if (!effects) return;
  ShotView view = View();
  effects->BulletTracers(weaponLookDirection + dir, shotEffects_.TracerStart(*this, view),
                         view.thirdPerson ? tracerDistTp : tracerDist, tracerSwimDist, true);
}

Routine WeaponBehaviour::SpawnShell() {
  // The view is read after the delay, so a casing leaves from the point that fits the pose at that
  // moment.
  if (shellEjectDelay > 0) co_await engine::Seconds(shellEjectDelay);
  // The eject point: the hip's, the aimed one, or the third-person body's.
  bool thirdPerson = thirdPersonView();
  shellEjectPos = shellEjectPosition;
  if (thirdPerson && shellEjectPositionTP)
    shellEjectPos = shellEjectPositionTP;
  else if (player_ && player_->zoomed && shellEjectPositionZoom)
    shellEjectPos = shellEjectPositionZoom;
  // With no eject point set at all, the casing leaves from the weapon itself.
  SceneObject* eject = shellEjectPos ? shellEjectPos.get() : &object();
  engine::Random& random = engine().random();
  ShellLaunch launch;
  launch.poolIndex = shellRBPoolIndex;
  launch.ejectPoint = eject;
  launch.scale = shellScale;
  float force = shellForce;
  if (thirdPerson) {
    // Adjusts casings for the distant view: a scale of 2 becomes 3 with half as much force again,
    // while a scale of 5 shrinks to 3.25 and keeps its force.
    launch.scale *= shellScale.x <= 3 ? 1.5f : 0.65f;
    if (shellScale.x < 3) force *= 1.5f;
  }
  // Spreads the casings: sideways 0.7 to 1.1 of the set value, upwards 0.6 to 1.1 and forwards 0.4
  // to 0.6.
  glm::vec3 localDir(shellSide * (0.7f + 0.4f * random.Value()),
                     shellUp * (0.6f + 0.5f * random.Value()),
                     shellForward * (0.4f + 0.2f * random.Value()));
  shellEjectDirection = localDir;
  // The impulse follows the eject point's own axes, so turning that point turns the way casings
  // fly.
  launch.impulse = eject->transform().DirectionToWorld(localDir) * force;
  EjectShellFromPool(engine(), launch);
}

QM_REGISTER_COMPONENT(WeaponBehaviour)

}  // namespace qm::game

/*
 * Eases the held weapon's model and the camera's field of view toward targets set each frame.
 * OnFrame first moves both toward nextPos and nextFov as the previous frame left them, then works
 * out the sway, jump and strafe terms and lets Aimed() choose the new targets and damping times,
 * so a new target shows one frame later. Damp does the easing and keeps its velocities in dampVel
 * and dampFOV between frames. Offsets such as bobMove, switchMove and climbMove are only read
 * here.
 */
#include "player/IronSights.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundSource.h"
#include "engine/render/Camera.h"
#include "player/MotorState.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothLook.h"
#include "player/WeaponBehaviour.h"

namespace qm::game {

void IronSights::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("mainCamera", mainCamera);
  v.Field("weaponCamera", weaponCamera);
  v.Field("defaultFov", defaultFov);
  v.Field("sprintFov", sprintFov);
  v.Field("weaponCamFovDiff", weaponCamFovDiff);
  v.Field("zoomMode", zoomMode);
  v.Field("zoomSensitivity", zoomSensitivity);
  v.Field("sightsUpSnd", sightsUpSnd);
  v.Field("sightsDownSnd", sightsDownSnd);
  v.Field("horizontalGunPosAmt", horizontalGunPosAmt);
  v.Field("dzAiming", dzAiming);
  v.Field("weapPositionBobAmt", weapPositionBobAmt);
  v.Field("weapAngleBobAmt", weapAngleBobAmt);
  v.Field("aSource", aSource);
}

float IronSights::Damp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // The fraction approximates exp(-x), so a long frame still settles instead of swinging out. With
  // current 0, target 1, no velocity, smoothTime 0.1 and dt 0.02, x is 0.4, decay about 0.67 and
  // the result about 0.06.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (result > target)) {
    result = target;
    // Landing exactly on the target makes this velocity zero; the dt test avoids dividing zero by
    // zero.
    velocity = dt > 0 ? (result - target) / dt : 0;
  }
  return result;
}

void IronSights::FindParts() {
  // Only empty references are looked up, so parts wired beforehand are kept. OnFrame calls this
  // again to pick up parts that appear later.
  if (!FPSPlayerComponent) FPSPlayerComponent = Get<PlayerCharacter>();
  if (!FPSWalkerComponent) FPSWalkerComponent = Get<PlayerMotor>();
  if (!mainCamera) mainCamera = engine::Camera::Main(engine());
  if (!SmoothLookComponent) SmoothLookComponent = object().GetInChildren<SmoothLook>();
  // The look turns the camera's parent, which need not hang under the player.
  if (!SmoothLookComponent && mainCamera)
    SmoothLookComponent = mainCamera->object().GetInParent<SmoothLook>();
  if (!aSource) aSource = Get<engine::SoundSource>();
}

void IronSights::OnStart() {
  FindParts();
  nextFov = newFov = defaultFov;
  if (engine::Camera* cam = mainCamera.get()) cam->fieldOfView = defaultFov;
}

bool IronSights::Aimed() const {
  const PlayerCharacter* player = FPSPlayerComponent.get();
  const WeaponBehaviour* weapon = WeaponBehaviorComponent.get();
  // One hit point already counts as too few to aim.
  if (!player || !weapon || !player->zoomed || player->hitPoints <= 1 || reloading) return false;
  if (weapon->weaponNumber == 0 || weapon->unarmed) return false;
  PlayerWeapons* holder = weapon->HolderAbove();
  // With no weapon list above it, the weapon's own start time stands for the switch.
  double switchTime = holder ? holder->switchTime : weapon->startTime;
  return clock().time() > switchTime + weapon->readyTimeAmt;
}

float IronSights::JumpOffset(const MotorState& m, bool aimed, double now) {
  if (!m.jumping && !(m.fallingDistance > JUMP_FALL_DISTANCE)) return 0;
  if (aimed) return AIMED_AIR_OFFSET;
  // With airTime 10.0, an unaimed jump gives 0.015 at time 10.1 and -0.025 at 10.2.
  return now - m.airTime < JUMP_RISE_SECONDS ? JUMP_RISE_OFFSET : AIR_OFFSET;
}

void IronSights::PlaySight(const std::string& clip) {
  WeaponBehaviour* weapon = WeaponBehaviorComponent.get();
  if (!weapon || weapon->isMelee() || weapon->unarmed || clip.empty()) return;
  if (engine::SoundSource* s = aSource.get()) {
    // Pitch follows the time scale, so slow motion deepens the sound.
    s->pitch = clock().timeScale();
    s->PlayOnce(clip, 1);
  }
}

float IronSights::AimedFov(const WeaponBehaviour& weapon, bool thirdPerson, bool freeAim) {
  if (thirdPerson && weapon.zoomFOVTp > 0) return weapon.zoomFOVTp;
  if (freeAim) return weapon.zoomFOVDz;
  return weapon.zoomFOV;
}

void IronSights::OnFrame() {
  float dt = clock().frameTime();
  // A stopped clock leaves everything as it was, including the aim state and its sounds.
  if (clock().timeScale() <= 0 || dt <= 0) return;
  FindParts();
  WeaponBehaviour* weapon = WeaponBehaviorComponent.get();
  SmoothLook* look = SmoothLookComponent.get();
  MotorState m = ReadMotor(FPSWalkerComponent.get());
  double now = clock().time();

  // 1. The weapon's place.
  yDampSpeedAmt += std::clamp(yDampSpeed - yDampSpeedAmt, -dt, dt);
  if (SceneObject* g = gun.get()) {
    glm::vec3 pos = g->transform().localPosition();
    bool moved = look && now - look->playerMovedTime > 0.1;
    if (moved || !look) {
      // x and y share the eased yDampSpeedAmt, which changes by at most dt a frame (0.18 to 0.09
      // takes 0.09 s); z takes its new damping time at once.
      pos.x = Damp(pos.x, nextPos.x, dampVel.x, yDampSpeedAmt, dt);
      pos.y = Damp(pos.y, nextPos.y, dampVel.y, yDampSpeedAmt, dt);
      pos.z = Damp(pos.z, nextPos.z, dampVel.z, zDampSpeed, dt);
    } else {
      // Within 0.1 s of playerMovedTime the weapon goes straight to its place without easing.
      pos = nextPos;
    }
    newPos = pos;
    g->transform().SetLocalPosition(pos);
  }
  // 2. The field of view.
  if (engine::Camera* cam = mainCamera.get()) {
    // Starts from the camera's present value, so a change made elsewhere is eased out rather than
    // overwritten.
    newFov = Damp(cam->fieldOfView, nextFov, dampFOV, FovSmoothSpeed, dt);
    cam->fieldOfView = newFov;
    if (engine::Camera* weaponCam = weaponCamera.get())
      weaponCam->fieldOfView = newFov - weaponCamFovDiff;
  }
  // 3. Idle sway.
  float sway = weapon ? weapon->idleSwayAmt : 1;
  idleX = std::sin(static_cast<float>(now) * 1.25f) * 0.0012f * sway;
  idleY = std::sin(static_cast<float>(now) * 1.5f) * 0.0012f * sway;
  // 4. The jump offset: up a little as the jump starts, then down while in the air.
  bool aimed = Aimed();
  jumpmove = JumpOffset(m, aimed, now);
  // The strafe term: the weapon follows the sideways input by the weapon's own amount.
  float strafeTarget = weapon && !reloading ? weapon->strafeShift : 0.0f;
  strafeAmt += std::clamp(strafeTarget - strafeAmt, -STRAFE_EASE * dt, STRAFE_EASE * dt);
  float strafe = m.inputX * strafeAmt;
  // 5. Aimed or not.
  if (aimed && weapon) {
    nextFov = AimedFov(*weapon, look && look->thirdPerson, dzAiming);
    FovSmoothSpeed = AIM_FOV_DAMP;
    yDampSpeed = 0.09f;
    zDampSpeed = 0.15f;
    // zoomSfxState flips when the aim changes, so each sound is asked for once per change, even if
    // PlaySight stays silent.
    if (zoomSfxState) {
      PlaySight(sightsUpSnd);
      zoomSfxState = false;
    }
    if (look)
      look->sensitivityAmt =
          weapon->zoomIsBlock ? look->sensitivity : look->sensitivity * weapon->zoomSensitivity;
    // While aimed, side and raise count for two thirds (0.03 becomes 0.02), and sideMove and the
    // lean are left out.
    nextPos = {idleX + weapon->zoomXPosition + side / 1.5f + strafe,
               idleY + weapon->zoomYPosition + raise / 1.5f + bobMove + switchMove + climbMove +
                   jumpAmt + jumpmove,
               weapon->zoomZPosition};
  } else {
    FovSmoothSpeed = HIP_FOV_DAMP;
    PlayerWeapons* holder = weapon ? weapon->HolderAbove() : nullptr;
    yDampSpeed = holder && holder->switching ? 0.2f : 0.18f;
    zDampSpeed = 0.1f;
    if (!zoomSfxState) {
      PlaySight(sightsDownSnd);
      zoomSfxState = true;
    }
    if (look) look->sensitivityAmt = look->sensitivity;
    nextFov = m.sprintActive && m.moving ? sprintFov : defaultFov;
    // The visited horizontalGunPosAmt lasts only until a weapon is held.
    if (weapon) horizontalGunPosAmt = weapon->unzoomXPosition;
    // A lean of 0.6 m shifts the weapon by 0.01 m.
    nextPos = {side + idleX + sideMove + horizontalGunPosAmt + m.leanPos / 60 + strafe,
               raise + idleY + bobMove + climbMove + switchMove + jumpAmt + jumpmove +
                   (weapon ? weapon->unzoomYPosition : 0),
               weapon ? weapon->unzoomZPosition : 0};
  }
}

QM_REGISTER_COMPONENT(IronSights)

}  // namespace qm::game

/*
 * Turns the motion of the view into a clamped offset for IronSights and a roll for the weapon
 * mesh, once per late frame. targetRotation holds this frame's view angles and targetRotation2 a
 * damped copy that trails them; the gap between the two, measured before the copy moves on, is the
 * source of the lag. The damp velocities and zDamp carry over between frames, so a paused frame
 * returns before touching them. Empty references are looked up at the start and again while the
 * camera object or the player is missing.
 */
#include "player/WeaponControl.h"

#include <algorithm>

#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "player/CameraControl.h"
#include "player/InputControl.h"
#include "player/IronSights.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothLook.h"
#include "player/WeaponBehaviour.h"

namespace qm::game {

void WeaponControl::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("FPSWalkerComponent", FPSWalkerComponent);
  v.Field("IronsightsComponent", IronsightsComponent);
  v.Field("FPSPlayerComponent", FPSPlayerComponent);
  v.Field("InputComponent", InputComponent);
  v.Field("WeaponBehaviorComponent", WeaponBehaviorComponent);
  v.Field("CameraControlComponent", CameraControlComponent);
  v.Field("cameraObj", cameraObj);
  v.Field("playerObj", playerObj);
  v.Field("myTransform", myTransform);
  v.Field("dampSpeed", dampSpeed);
  v.Field("dampVelocity1", dampVelocity1);
  v.Field("dampVelocity2", dampVelocity2);
  v.Field("targetRotation", targetRotation);
  v.Field("targetRotation2", targetRotation2);
  v.Field("tempEulerAngles", tempEulerAngles);
  v.Field("localSide", localSide);
  v.Field("localRaise", localRaise);
  v.Field("swingAmt", swingAmt);
  v.Field("swingSpeed", swingSpeed);
  v.Field("zAxis1", zAxis1);
  v.Field("zAxis2", zAxis2);
  v.Field("swayAmount", swayAmount);
  v.Field("swayVal", swayVal);
  v.Field("dzAiming", dzAiming);
  v.Field("zDamp", zDamp);
  v.Field("zDampVel", zDampVel);
}

void WeaponControl::OnStart() {
  FindCompanions();
}

// Order matters: the camera control comes first because the player and the look object are taken
// from it, and the player's components come last. Apart from myTransform, fields that already hold
// something are kept, so a repeated search fills just the gaps.
void WeaponControl::FindCompanions() {
  myTransform = &object();
  PlayerWeapons* weapons = Get<PlayerWeapons>();
  if (!CameraControlComponent) {
    if (weapons && weapons->CameraControlComponent)
      CameraControlComponent = weapons->CameraControlComponent;
    else
      CameraControlComponent = GetInParent<CameraControl>();
  }
  CameraControl* camera = CameraControlComponent.get();
  if (!playerObj && camera) playerObj = camera->playerObj;
  if (!playerObj) playerObj = CameraControl::FindPlayer(engine());
  if (!cameraObj) {
    Transform* cam = camera ? camera->transform().parent() : nullptr;
    if (cam) cameraObj = &cam->object();
  }
  if (SceneObject* player = playerObj.get()) {
    if (!FPSWalkerComponent) FPSWalkerComponent = player->Get<PlayerMotor>();
    if (!IronsightsComponent) IronsightsComponent = player->Get<IronSights>();
    if (!FPSPlayerComponent) FPSPlayerComponent = player->Get<PlayerCharacter>();
    if (!InputComponent) InputComponent = player->Get<InputControl>();
  }
}

void WeaponControl::SwayScale(bool running, bool aimedSteady, const WeaponBehaviour* weapon) {
  const float unzoomed = weapon ? weapon->swayAmountUnzoomed : 1.0f;
  const float zoomed = weapon ? weapon->swayAmountZoomed : 1.0f;
  // Running wins over aiming. With swayAmount 1 and weapon factors of 1, running limits the lag to
  // 0.02 and the last case to 0.035; steady aim gives 0.0125, since swayVal has already been
  // halved to 0.5.
  if (running) {
    swingAmt = swayVal * 0.02f * unzoomed;
    swingSpeed = swayVal * 0.000025f * unzoomed;
  } else if (aimedSteady) {
    swingAmt = swayVal * 0.025f * zoomed;
    swingSpeed = swayVal * 0.0001f * zoomed;
  } else {
    swingAmt = swayVal * 0.035f * unzoomed;
    swingSpeed = swayVal * 0.00015f * unzoomed;
  }
}

void WeaponControl::OnLateFrame() {
  if (!cameraObj || !playerObj) FindCompanions();
  PlayerCharacter* player = FPSPlayerComponent.get();
  // 1. The weapon in the hands and the sway of the frame.
  if (player) WeaponBehaviorComponent = player->WeaponBehaviorComponent;
  WeaponBehaviour* weapon = WeaponBehaviorComponent.get();
  const bool aimed = player && player->zoomed;
  swayVal = aimed ? swayAmount * 0.5f : swayAmount;
  // 2. Nothing moves while paused.
  const float dt = clock().frameTime();
  // The lag below divides by dt and cameraObj is dereferenced, so both are settled here.
  if (clock().timeScale() <= 0 || dt <= 0 || !cameraObj) return;
  PlayerMotor* motor = FPSWalkerComponent.get();
  IronSights* sights = IronsightsComponent.get();
  // 3. How far and how fast the weapon lags.
  const bool reloading = sights && sights->reloading;
  const bool steady = aimed && !reloading && weapon && weapon->meleeSwingDelay == 0;
  SwayScale(motor && motor->canRun, steady, weapon);
  // 4. The camera object's angles.
  Transform& look = cameraObj->transform();
  const glm::vec3 world = look.eulerAngles();
  const bool removesRoot = !player || player->removeTemplateRoot;
  targetRotation.x = world.x;
  targetRotation.y = removesRoot ? world.y : look.localEulerAngles().y;
  CameraControl* camera = CameraControlComponent.get();
  zAxis1 = camera ? cameraRoll_.Of(camera->transform()) : 0.0f;
  zAxis2 = look.localEulerAngles().z;
  // The step starts from the camera's current roll, not from the last result, so the easing does
  // not build up over frames: at dt 0.02 the step is 0.00125 degrees.
  targetRotation.z = engine::StepTowardsDegrees(zAxis1, zAxis2, dt * 0.0625f);
  // 5. The lag, held for a moment after the view was moved by a teleport or a scripted turn.
  SmoothLook* smoothLook = camera ? camera->MouseLookComponent.get() : nullptr;
  const double now = clock().time();
  // The window shrinks with the time scale: at 0.5 it lasts 0.1 on the game clock instead of 0.2.
  // Meanwhile localSide and localRaise keep their last values, while the lagged angles go on
  // catching up.
  const bool justMoved =
      smoothLook && now - smoothLook->playerMovedTime < MOVED_HOLD * clock().timeScale();
  if (!justMoved) {
    if (!dzAiming) {
      // The gap in degrees over dt is a speed. A gap of 2 degrees at dt 0.02 with swingSpeed
      // 0.00015 gives 0.015, inside the 0.035 limit; a gap of 10 gives 0.075 and is clamped in
      // step 6.
      localRaise = engine::DeltaAngle(targetRotation2.x, targetRotation.x) * swingSpeed / dt;
      localSide = -engine::DeltaAngle(targetRotation2.y, targetRotation.y) * swingSpeed / dt;
    } else if (InputControl* input = InputComponent.get()) {
      localRaise = input->lookY * -0.002f;
      localSide = input->lookX * -0.002f;
    }
  }
  // 6. The sights offset the model by it.
  if (sights) {
    sights->side = std::clamp(localSide, -swingAmt, swingAmt);
    sights->raise = std::clamp(localRaise, -swingAmt, swingAmt);
  }
  // 7. The lagged angles follow.
  targetRotation2.x =
      engine::DampDegrees(targetRotation2.x, targetRotation.x, dampVelocity1, dampSpeed, dt);
  targetRotation2.y =
      engine::DampDegrees(targetRotation2.y, targetRotation.y, dampVelocity2, dampSpeed, dt);
  // 8. The recoil roll while shooting, back to level after.
  const float rollTarget = weapon && weapon->shooting ? weapon->randZkick : 0.0f;
  zDamp = engine::DampDegrees(zDamp, rollTarget, zDampVel, ROLL_SMOOTH, dt);
  // 9. The weapon object hangs under the main camera, so it turns with the view and its kick
  // already. The recoil roll, the lean roll and what is left of the camera's roll easing toward
  // the look's turn the held weapon's mesh (its roll adds weaponRoll), never the shots.
  const float lean = motor ? motor->leanPos : 0.0f;
  tempEulerAngles = {targetRotation.x, targetRotation.y,
                     zDamp + targetRotation.z - LEAN_ROLL * lean};
  // Just the difference from the camera's own roll goes in here, while tempEulerAngles holds the
  // full roll. With zDamp 1, no difference and leanPos 0.5 the result is 1 - 5 = -4 degrees.
  weaponRoll = zDamp + engine::DeltaAngle(zAxis1, targetRotation.z) - LEAN_ROLL * lean;
}

QM_REGISTER_COMPONENT(WeaponControl)

}  // namespace qm::game

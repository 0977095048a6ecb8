/*
 * Places the player's camera once per frame in OnLateFrame, either at the smoothed eye or on an
 * orbit behind the shoulder. After the landing dip and the pause check it takes over the held
 * weapon, drives the animator, settles the view toggle and smooths the eye point, from which
 * FirstPerson or ThirdPerson builds camPos. tpState links the two views: ThirdPerson sets it once
 * its entry setup is done, and FirstPerson runs BackToFirstPerson while it is set. FindCompanions
 * supplies the other components, and most steps cope with a missing one, but nothing is placed
 * without playerObj.
 */
#include "player/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/CameraWeaponAnims.h"
#include "player/InputControl.h"
#include "player/IronSights.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothLook.h"
#include "player/WeaponBehaviour.h"
#include "player/WeaponControl.h"
#include "player/WorldRecenter.h"

namespace qm::game {

using engine::Saturate;

namespace {

constexpr float LAND_DIP_FALL = 1.25f;  // metres: a shorter drop (or the ground) re-arms the dip

// The sights' value of a field when they declare it, else the camera's own fallback.
#define QM_SIGHTS_OR(sights, name, fallback)                  \
  [&](const auto* s) -> decltype(fallback) {                  \
    if constexpr (requires { s->name; }) {                    \
      if (s) return static_cast<decltype(fallback)>(s->name); \
    }                                                         \
    return fallback;                                          \
  }(sights)

}  // namespace

void CameraControl::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("gun", gun);
  v.Field("playerObj", playerObj);
  v.Field("weaponObj", weaponObj);
  v.Field("landTime", landTime);
  v.Field("landAmt", landAmt);
  v.Field("allowThirdPerson", allowThirdPerson);
  v.Field("allowFirstPerson", allowFirstPerson);
  v.Field("thirdPersonActive", thirdPersonActive);
  v.Field("camSmoothSpeed", camSmoothSpeed);
  v.Field("offset", offset);
  v.Field("minZoom", minZoom);
  v.Field("maxZoom", maxZoom);
  v.Field("zoomDistance", zoomDistance);
  v.Field("currentDistance", currentDistance);
  v.Field("sphereSizeTpCol", sphereSizeTpCol);
  v.Field("rayTestPadding", rayTestPadding);
  v.Field("clipMask", clipMask);
  v.Field("camPositionBobAmt", camPositionBobAmt);
  v.Field("camAngleBobAmt", camAngleBobAmt);
  v.Field("CameraAnglesAnim", CameraAnglesAnim);
}

// Prefers the player known to the first camera, resolving its references if needed, and falls back
// to the first PlayerMotor in the scene. The result is null when neither search succeeds.
SceneObject* CameraControl::FindPlayer(Engine& engine) {
  if (CameraControl* cam = engine.FindFirst<CameraControl>()) {
    if (!cam->playerObj) cam->FindCompanions();
    if (cam->playerObj) return cam->playerObj.get();
  }
  PlayerMotor* motor = engine.FindFirst<PlayerMotor>();
  return motor ? &motor->object() : nullptr;
}

// Fills only references that are still empty, so it can be called repeatedly and keeps those
// already set. OnCreate, OnStart and OnLateFrame use it, which lets a player that appears late
// still be found.
void CameraControl::FindCompanions() {
  if (!playerObj) {
    if (PlayerMotor* motor = engine().FindFirst<PlayerMotor>()) playerObj = &motor->object();
  }
  if (playerObj) {
    if (!FPSWalkerComponent) FPSWalkerComponent = playerObj->Get<PlayerMotor>();
    if (!FPSPlayerComponent) FPSPlayerComponent = playerObj->Get<PlayerCharacter>();
    if (!InputComponent) InputComponent = playerObj->Get<InputControl>();
    if (!IronsightsComponent) IronsightsComponent = playerObj->Get<IronSights>();
    if (!WorldRecenterComponent) WorldRecenterComponent = playerObj->Get<WorldRecenter>();
  }
  Transform* parent = transform().parent();
  if (!MouseLookComponent && parent) MouseLookComponent = parent->object().Get<SmoothLook>();
  // The camera's own object is searched first, and its parent only when that finds nothing.
  if (!CamAndWeapAnimsComponent) CamAndWeapAnimsComponent = Get<CameraWeaponAnims>();
  if (!CamAndWeapAnimsComponent && parent) {
    CamAndWeapAnimsComponent = parent->object().Get<CameraWeaponAnims>();
  }
  if (!AnimatorComponent) AnimatorComponent = Get<engine::Animator>();
  if (!PlayerWeaponsComponent && weaponObj)
    PlayerWeaponsComponent = weaponObj->Get<PlayerWeapons>();
}

void CameraControl::OnCreate() {
  FindCompanions();
  offsetAmt = offset;
  currentDistance = zoomDistance = 0;
}

void CameraControl::OnStart() {
  FindCompanions();
  // Starting both points at the player keeps the first smoothed frames from gliding in from
  // elsewhere.
  if (playerObj) tempLerpPos = targetPos = playerObj->transform().position();
}

// The remainder keeps its sign, so 370 becomes 10 and -370 becomes -10 before the limits apply.
float CameraControl::ClampAngle(float angle, float min, float max) {
  angle = std::fmod(angle, 360.0f);
  return std::clamp(angle, min, max);
}

// Returns a correction to the orbit distance, not a distance: 0 for a free path, and for a hit at
// 2.5 with zoomDistance 4, -1.5 plus rayTestPadding. ThirdPerson adds it to smoothedDistance.
float CameraControl::AdjustLineOfSight(glm::vec3 target, glm::vec3 direction) {
  auto hit = engine().Service<engine::PhysicsWorld>().SweepSphere(
      target, sphereSizeTpCol, direction, zoomDistance, static_cast<std::uint32_t>(clipMask));
  if (!hit || !hit->object) return 0;
  // Objects with these tags do not pull the camera in.
  if (hit->object->tag == "Usable" || hit->object->tag == "NoHitMark") return 0;
  return hit->distance - zoomDistance + rayTestPadding;
}

void CameraControl::LandingDip() {
  PlayerMotor* motor = FPSWalkerComponent.get();
  if (!motor) return;
  const double now = clock().time();
  if (motor->fallingDistance < LAND_DIP_FALL && !motor->jumping) {
    // landState lets one landing start one dip. It is cleared again only off the ground, once
    // landTime has passed since the last start.
    if (!landState) {
      landState = true;
      landStartTime = now;
    }
  } else if (!motor->grounded && now - landStartTime > landTime) {
    landState = false;
  }
  if (now < landStartTime + landTime) {
    // Capping the frame time at 0.1 s keeps one long frame from making a large jump in the dip.
    const float step = landAmt * std::min(0.1f, clock().frameTime());
    // Down for the first half and back up for the second: with landAmt 1 and landTime 0.5 the low
    // point is about -0.25. The reset to 0 afterwards removes what uneven frames leave over.
    landValue += now < landStartTime + landTime * 0.5 ? -step : step;
  } else {
    landValue = 0;
  }
  const bool aimed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
  // Aiming weakens the dip on the gun: -0.25 becomes -0.025 instead of -0.075.
  gunDown = landValue * (aimed ? 0.1f : 0.3f);
  if (IronSights* sights = IronsightsComponent.get()) {
    // The gun's dip is held at 0 for a short while after movingTime, the same window in which
    // EyePoint follows without smoothing.
    sights->jumpAmt = now - movingTime > SCRIPTED_MOVE_SNAP ? gunDown : 0.0f;
  }
}

void CameraControl::DriveAnimator() {
  // The animator's walk and run bob follow the motor.
  engine::Animator* animator = AnimatorComponent.get();
  PlayerMotor* motor = FPSWalkerComponent.get();
  if (!animator || !motor || !animator->hasController()) return;
  const bool onFoot = motor->grounded && !motor->swimming && !motor->climbing;
  // Walking excludes canRun, so the two flags are not set together; both are false in the air, in
  // water and on a climb.
  animator->SetBool("Walking", onFoot && motor->moving && !motor->canRun);
  animator->SetBool("Running", onFoot && motor->canRun);
  // Angles a finished camera animation left behind are cleared.
  engine::AnimStateInfo state = animator->CurrentState();
  // FirstPerson adds these angles on each frame, so leftovers from a finished one-shot animation
  // would keep the view tilted.
  if (!state.loop && state.normalisedTime > 0.99f) CameraAnglesAnim = glm::vec3(0);
}

// Steps 5 to 7: the smoothed eye point and the damped eye height, in either view.
void CameraControl::EyePoint() {
  PlayerMotor* motor = FPSWalkerComponent.get();
  Transform& player = playerObj->transform();
  const double now = clock().time();
  const float dt = clock().frameTime();
  const float smoothDt = clock().smoothFrameTime();

  // 5. Eye target (the lean only in first person).
  targetPos = player.position();
  if (!ThirdPersonShown()) targetPos += player.right() * (motor ? motor->leanPos : 0.0f);
  // 6. Eye smoothing.
  WorldRecenter* recenter = WorldRecenterComponent.get();
  // Just after the world was recentred the old smoothed point belongs to the former coordinates.
  // Smoothing from it would sweep the view across the jump, so the point and its velocity are
  // reset.
  if (recenter && now - recenter->worldRecenterTime < 0.1 * clock().timeScale()) {
    tempLerpPos = player.position();
    dampVel = glm::vec3(0);
  } else {
    if (now - movingTime < SCRIPTED_MOVE_SNAP) {
      // Zero selects the direct copy below, so the eye keeps up with a scripted move without lag.
      lerpSpeedAmt = 0;
    } else {
      Transform* parent = player.parent();
      const bool removesRoot = !FPSPlayerComponent || FPSPlayerComponent->removeTemplateRoot;
      // The player counts as free without a parent, or when the parent is just the motor's mainObj
      // and the template root is kept. Under another parent the smoothing time heads for
      // PLATFORM_SMOOTH instead.
      const bool free = !parent || (!removesRoot && motor && motor->mainObj &&
                                    parent == &motor->mainObj->transform());
      lerpSpeedAmt = engine::StepTowards(lerpSpeedAmt, free ? camSmoothSpeed : PLATFORM_SMOOTH, dt);
    }
    if (lerpSpeedAmt <= 0) {
      // With no smoothing the target is copied, and the velocity is cleared so that old motion
      // does not carry over when smoothing resumes.
      tempLerpPos = targetPos;
      dampVel = glm::vec3(0);
    } else {
      tempLerpPos = engine::Damp(tempLerpPos, targetPos, dampVel, lerpSpeedAmt, smoothDt);
    }
  }
  // 7. Eye height.
  if (motor) {
    // The lower limit keeps the smoothing time above zero when camDampSpeed is 0.
    dampOrg = engine::Damp(dampOrg, motor->midPos, dampVelocity,
                           std::max(motor->camDampSpeed, 1e-3f), smoothDt);
  }
}

void CameraControl::FirstPerson() {
  PlayerMotor* motor = FPSWalkerComponent.get();
  Transform& player = playerObj->transform();
  const float dt = clock().frameTime();
  IronSights* sights = IronsightsComponent.get();
  // Must come before the rotation work below, which starts from the camera's current local
  // rotation.
  if (tpState) BackToFirstPerson();
  // 9. Camera point with the animated bob.
  const glm::vec2 posBob = QM_SIGHTS_OR(sights, camPositionBobAmt, camPositionBobAmt);
  const glm::vec3 angleBob = QM_SIGHTS_OR(sights, camAngleBobAmt, camAngleBobAmt);
  glm::vec3 camPosAnim(0), camAngleAnim(0);
  if (CameraWeaponAnims* anims = CamAndWeapAnimsComponent.get()) {
    camPosAnim = anims->camPosAnim;
    camAngleAnim = anims->camAngleAnim;
  }
  // Sideways bob follows the player's right, while height and vertical bob use the world's up
  // axis.
  camPos = tempLerpPos + player.right() * (camPosAnim.x * posBob.x) +
           glm::vec3(0, 1, 0) * (dampOrg + camPosAnim.y * posBob.y);
  // 10. Place the look object and the camera.
  if (Transform* parent = transform().parent()) parent->SetPosition(camPos);
  // Set after the parent, because moving the parent carries the camera along with it.
  transform().SetPosition(camPos);
  if (SmoothLook* look = MouseLookComponent.get()) look->thirdPerson = false;

  const bool underwater = viewUnderwater;
  // During the first second of the scene a high return speed brings the view to rest quickly.
  if (clock().sceneTime() < 1) {
    returnSpeedAmt = 32;
  } else {
    returnSpeedAmt = underwater ? QM_SIGHTS_OR(sights, rollReturnSpeedSwim, rollReturnSpeedSwim)
                                : QM_SIGHTS_OR(sights, rollReturnSpeed, rollReturnSpeed);
  }
  const float timeScale = clock().timeScale();
  if (motor && motor->sprintActive) {
    rollAmt = QM_SIGHTS_OR(sights, sprintStrafeRoll, sprintStrafeRoll);
    // The slow-motion factor is 0 at normal speed; at time scale 0.5 it is -500 here and -250 in
    // the walking branch.
    lookRollAmt = (1 - timeScale) * -1000 * QM_SIGHTS_OR(sights, btLookRoll, btLookRoll);
  } else {
    rollAmt = QM_SIGHTS_OR(sights, walkStrafeRoll, walkStrafeRoll);
    if (underwater) {
      lookRollAmt = QM_SIGHTS_OR(sights, swimLookRoll, swimLookRoll) * -100;
    } else if (timeScale < 1) {
      lookRollAmt = (1 - timeScale) * -500 * QM_SIGHTS_OR(sights, btLookRoll, btLookRoll);
    } else {
      lookRollAmt = QM_SIGHTS_OR(sights, lookRoll, lookRoll) * -100;
    }
  }
  // Ease back to rest (factor clamped to 0..1: a long frame lands at rest, never beyond).
  transform().SetLocalRotation(engine::Slerp(transform().localRotation(), glm::quat(1, 0, 0, 0),
                                             Saturate(dt * returnSpeedAmt)));
  // Scales the animated angles to 75 frames a second: the factor is 1 at 75 and 1.25 at 60. Time
  // beyond one second is ignored.
  deltaAmt = std::min(dt, 1.0f) * 75;
  glm::vec3 e = transform().localEulerAngles();
  const float side = sights ? sights->side : 0.0f;
  // This matches the easing factor above before its clamp, so a steady input settles at a fixed
  // tilt. A leanAmt of 1 ends at -3 degrees of roll, because each frame adds what the easing takes
  // away.
  const float turn = dt * returnSpeedAmt;
  const float pitch = e.x - camAngleAnim.y * angleBob.y * deltaAmt + deltaAmt * CameraAnglesAnim.x;
  const float yaw = e.y - camAngleAnim.x * angleBob.x * deltaAmt + deltaAmt * CameraAnglesAnim.y;
  const float roll = e.z - camAngleAnim.z * angleBob.z * deltaAmt + deltaAmt * CameraAnglesAnim.z -
                     3 * (motor ? motor->leanAmt : 0.0f) * turn -
                     (motor ? motor->inputX : 0.0f) * rollAmt * turn - side * lookRollAmt * turn;
  tempCamAngles = engine::EulerToQuat({pitch, yaw, roll});
  transform().SetLocalRotation(tempCamAngles);
}

// The order matters: the toggle is settled before EyePoint and the final branch ask which view is
// shown, and EyePoint must run before either view reads tempLerpPos.
void CameraControl::OnLateFrame() {
  if (!playerObj) FindCompanions();
  if (!playerObj) return;
  // The landing dip runs every frame, paused or not.
  LandingDip();
  const engine::Clock& c = clock();
  // Later steps divide by the time scale and smooth over the frame time, so a paused or
  // zero-length frame ends here with the camera left in place.
  if (c.timeScale() <= 0 || c.frameTime() <= 0 || c.smoothFrameTime() <= 0 || c.time() <= 0) {
    return;
  }
  [this](auto* weapons) {
    if constexpr (requires { weapons->CurrentWeaponBehaviorComponent; }) {
      if (weapons) CurrentWeaponBehaviorComponent = weapons->CurrentWeaponBehaviorComponent;
    }
  }(PlayerWeaponsComponent.get());
  DriveAnimator();
  ToggleView();
  EyePoint();
  if (ThirdPersonShown())
    ThirdPerson();
  else
    FirstPerson();
}

// Step 2: the camera toggle. A press in first person opens the third-person view at once; in
// third person a quick tap starts the way back, a long hold orbits freely.
void CameraControl::ToggleView() {
  InputControl* input = InputComponent.get();
  if (!allowThirdPerson || !input) return;
  const double now = clock().time();
  const bool aimed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
  if (input->toggleCameraDown) {
    tpPressTime = now;
    // tpPressState marks a press as already used. It is cleared on a new press and set again on
    // release, so one tap acts once.
    tpPressState = false;
    if (!thirdPersonActive) {
      thirdPersonActive = true;
      // The press that opened the view is used up at once; otherwise its own quick release would
      // start the way back.
      tpPressState = true;
    }
  }
  if (!input->toggleCameraHold) {
    // The tap limit is counted in frames of the current length, so it grows when frames take
    // longer.
    if (now - tpPressTime < TAP_FRAMES * clock().frameTime() && !tpPressState) {
      if (!thirdPersonActive)
        thirdPersonActive = true;
      else if (allowFirstPerson)
        tpSwitching = true;
    }
    rotating = false;
    if (idleRotating) rotated = false;
    tpPressState = true;
  } else if (now - tpPressTime > HOLD_TO_ORBIT && !aimed) {
    rotating = true;
  }
  // 3. A scope in third person drops to first person while it is up.
  WeaponBehaviour* weapon = CurrentWeaponBehaviorComponent.get();
  // Only weapons with fpZoomForTp use this state, and it lasts while third person, aiming and the
  // weapon's readiness all hold.
  if (weapon && weapon->fpZoomForTp)
    tpScopeState = thirdPersonActive && aimed && weapon->ready();
  else
    tpScopeState = false;
}

// The first frame back in first person: the view takes up where the orbit looked.
void CameraControl::BackToFirstPerson() {
  SmoothLook* look = MouseLookComponent.get();
  const glm::quat facing = engine::EulerToQuat({-vertical, horizontal, 0});
  if (Transform* parent = transform().parent()) parent->SetRotation(facing);
  transform().SetRotation(facing);
  if (look) {
    // horizontal and vertical already include the recoil from ThirdPerson, so the recoil is zeroed
    // below to avoid counting it twice.
    look->rotationX = horizontal;
    look->rotationY = vertical;
    look->horizontalDelta = 0;
    look->recoilX = look->recoilY = 0;
    look->xQuaternion = look->yQuaternion = look->originalRotation = glm::quat(1, 0, 0, 0);
    look->playerMovedTime = clock().time();
    look->thirdPerson = false;
  }
  if (weaponObj) {
    if (WeaponControl* sway = weaponObj->Get<WeaponControl>()) {
      // Undoes the switch-off that ThirdPerson makes on entry.
      sway->SetEnabled(true);
      sway->localRaise = sway->localSide = 0;
    }
    // ThirdPerson overwrites the weapon's rotation with the camera's on each frame, so the local
    // rotation has to be reset here.
    weaponObj->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  }
  // Clearing this ends the handover after one frame and makes the next ThirdPerson entry run its
  // setup again.
  tpState = false;
}

// Steps 8, 9 and 11: the orbit behind the player's shoulder.
void CameraControl::ThirdPerson() {
  PlayerMotor* motor = FPSWalkerComponent.get();
  SmoothLook* look = MouseLookComponent.get();
  InputControl* input = InputComponent.get();
  Transform& player = playerObj->transform();
  const glm::vec3 up = player.up();
  const double now = clock().time();
  const float dt = clock().frameTime();
  const float smoothDt = clock().smoothFrameTime();
  const bool aimed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
  Transform* parent = transform().parent();
  // 8. The stance raises or lowers the orbit.
  float stance = 0;
  if (motor) {
    if (motor->crouched && motor->moving)
      stance = 0.5f;
    else if (motor->prone)
      stance = -0.7f;
    else if (motor->swimming && aimed)
      stance = -0.3f;
  }
  // With offsetAmt.y at 1, a moving crouch raises the centre by 0.5 and prone lowers it by 0.7.
  stancePos = offsetAmt.y * stance;
  stancePosAmt += (stancePos - stancePosAmt) * Saturate(4 * dt);
  // 9. The orbit's centre.
  camPos = tempLerpPos + up * stancePosAmt;
  // 11. On entry: the orbit starts close behind the head and opens out.
  if (!tpState) {
    if (look) look->playerMovedTime = now;
    // Taking the current facing lets the orbit begin without a swing.
    camRotation = parent ? parent->rotation() : transform().rotation();
    currentDistance = 0;
    smoothedDistance = tpModeSwitchZoomDist - (motor && motor->sprintActive ? 0.35f : 0.2f);
    // Opens to 65 percent of the range limit: a maxZoom of 4 gives 2.6.
    zoomDistance = maxZoom * 0.65f;
    if (weaponObj)
      if (WeaponControl* sway = weaponObj->Get<WeaponControl>()) sway->SetEnabled(false);
    tpState = true;
  }
  // The camera is posed at the end of this method, so the weapon takes the rotation left by the
  // previous frame.
  if (weaponObj) weaponObj->transform().SetRotation(transform().rotation());
  if (look) {
    look->thirdPerson = true;
    horizontal = ClampAngle(look->rotationX + look->recoilX, -360, 360);
    vertical = std::clamp(look->rotationY + look->recoilY, verticalMin, verticalMax);
  }
  smoothedDistance += (zoomDistance - smoothedDistance) * Saturate(9 * smoothDt);
  targetPos2 = camPos + up * offsetAmt.y * 1.25f;
  const glm::quat facing = engine::EulerToQuat({-vertical, horizontal, 0});
  camRotation =
      engine::Slerp(camRotation, facing, Saturate(smoothDt * 0.35f * 60 / clock().timeScale()));
  // The shoulder offset is divided by the distance, so at distance 0 the previous direction is
  // kept.
  if (smoothedDistance != 0)
    direction = engine::Rotate(
        camRotation, glm::vec3(0, 0, -1) - glm::vec3(1, 0, 0) * (offsetAmt.x / smoothedDistance));
  direction = engine::SafeNormalize(direction);
  if (tpSwitching) {
    // On the way back the offset slides towards head height while the distance shrinks to
    // tpModeSwitchZoomDist.
    offsetAmt += (glm::vec2(0, fpZoomHeadHeight) - offsetAmt) * Saturate(6 * smoothDt);
    zoomDistance = tpModeSwitchZoomDist;
    currentDistance = engine::Damp(currentDistance, 0, distanceVelocity, 0.075f, smoothDt);
    // The easing only approaches its goal, so being within 0.2 of it counts as arrived. tpState
    // stays set, and FirstPerson uses that to run the handover.
    if (smoothedDistance < tpModeSwitchZoomDist + 0.2f) {
      smoothedDistance = currentDistance = targetDistance = zoomDistance = 0;
      const float height = motor ? motor->standingCapsuleheight : 2.0f;
      targetPos2 = camPos + up * offsetAmt.y * height * 0.5f;
      thirdPersonActive = false;
      tpSwitching = false;
      offsetAmt = offset;
    }
  } else {
    targetDistance = AdjustLineOfSight(targetPos2, direction);
    // The damped value may lag the correction by at most 0.5: with a target of -2 it is no higher
    // than -1.5, so an obstacle pulls the camera in promptly.
    currentDistance =
        std::min(targetDistance + 0.5f,
                 engine::Damp(currentDistance, targetDistance, distanceVelocity, 0.15f, smoothDt));
    offsetAmt += (offset - offsetAmt) * Saturate(6 * smoothDt);
    WeaponBehaviour* weapon = CurrentWeaponBehaviorComponent.get();
    if (aimed) {
      if (!zoomState) {
        // Saved only on the first aimed frame; later ones would store the aimed distance and lose
        // the player's own.
        previousZoomDist = zoomDistance;
        zoomState = true;
      }
      if (weapon && weapon->ready() && !weapon->isMelee()) zoomDistance = minZoom;
    } else if (zoomState) {
      zoomDistance = previousZoomDist;
      zoomState = false;
    }
    if (rotating && input)
      zoomDistance = std::clamp(zoomDistance - 5 * input->mouseWheel, minZoom, maxZoom);
  }
  // Standing idle the camera orbits by itself too.
  const bool still = input && input->moveX == 0 && input->moveY == 0 && !input->fireHold &&
                     !input->grenadeHold && !input->meleePress;
  PlayerWeapons* weapons = PlayerWeaponsComponent.get();
  const bool throwing = weapons && weapons->offhandThrowActive;
  WeaponBehaviour* held = CurrentWeaponBehaviorComponent.get();
  // Being idle also needs 0.1 s to have passed since the weapon's last release.
  const bool released = !held || now - held->lastRelease() > 0.1;
  const bool idle = still && released && !throwing && !constantLooking && !aimed;
  // Compared with last frame's idleRotating, so rotated is cleared only as idling begins.
  if (idle && !idleRotating) rotated = false;
  idleRotating = idle;
  const bool orbiting = rotating || idle;
  // The camera sits out along the orbit: orbiting turns the camera alone (the body keeps its
  // facing), otherwise the look object carries it.
  const glm::vec3 at = camPos + direction * (currentDistance + smoothedDistance) + up * offsetAmt.y;
  // Without a parent there is no look object to carry the camera, so it takes the pose itself.
  if (orbiting || !parent) {
    transform().SetPose(at, camRotation);
    rotated = true;
  } else {
    parent->SetPose(at, camRotation);
    // Removes the camera's own turn left from orbiting, so the parent's pose alone sets the view.
    transform().SetLocalPose(glm::vec3(0), glm::quat(1, 0, 0, 0));
    rotated = false;
  }
  if (look) look->tpIdleCamRotate = idleRotating;
  if (motor && !motor->moving)
    if (IronSights* sights = IronsightsComponent.get()) sights->side = sights->raise = 0;
}

QM_REGISTER_COMPONENT(CameraControl)

}  // namespace qm::game

/*
 * Turns the held weapon on its pivot, either freely inside a box while the view stands still, or
 * back toward neutral. Each frame FreeAimState decides which of the two applies, the current turn
 * is measured, and x (yaw) and y (pitch) are set as this frame's turn in degrees, from the look
 * input or by NeutralTurn. LimitToBox then cuts them to the box, turning the view at an edge, and
 * OnFrame applies them. The running sums sumX and sumY, the init flag and restPosition_ carry over
 * between frames, so these steps must keep their order.
 */
#include "player/WeaponPivot.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/MathUtil.h"
#include "player/CameraControl.h"
#include "player/CameraWeaponAnims.h"
#include "player/InputControl.h"
#include "player/IronSights.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothLook.h"
#include "player/TurnAbout.h"
#include "player/WeaponBehaviour.h"
#include "player/WeaponControl.h"

namespace qm::game {

namespace {

// An angle as a signed turn, -180 .. 180 (180 and above count as negative).
float Signed(float degrees) {
  // fmod keeps the sign of its input, hence the shift of negative results: 350 becomes -10, and
  // -190 becomes 170.
  degrees = std::fmod(degrees, 360.0f);
  if (degrees < 0) degrees += 360;
  return degrees >= 180 ? degrees - 360 : degrees;
}

}  // namespace

void WeaponPivot::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("GunSwayComponent", GunSwayComponent);
  v.Field("FPSPlayerComponent", FPSPlayerComponent);
  v.Field("FPSWalkerComponent", FPSWalkerComponent);
  v.Field("InputComponent", InputComponent);
  v.Field("PlayerWeaponsComponent", PlayerWeaponsComponent);
  v.Field("IronsightsComponent", IronsightsComponent);
  v.Field("SmoothMouseLookComponent", SmoothMouseLookComponent);
  v.Field("WeaponBehaviorComponent", WeaponBehaviorComponent);
  v.Field("playerObj", playerObj);
  v.Field("noDeadzoneAiming", noDeadzoneAiming);
  v.Field("deadzoneLooking", deadzoneLooking);
  v.Field("deadzoneZooming", deadzoneZooming);
  v.Field("wasDeadzoneZooming", wasDeadzoneZooming);
  v.Field("swayLeadingMode", swayLeadingMode);
  v.Field("swayLeadingFollowCrosshair", swayLeadingFollowCrosshair);
  v.Field("horizontalSpeed", horizontalSpeed);
  v.Field("verticalSpeed", verticalSpeed);
  v.Field("swayAmount", swayAmount);
  v.Field("neutralSpeed", neutralSpeed);
  v.Field("pivot", pivot);
  v.Field("childTransform", childTransform);
  v.Field("myTransform", myTransform);
  v.Field("cameraParentYaw", cameraParentYaw);
  v.Field("rotateAmtNeutral", rotateAmtNeutral);
  v.Field("velocity2", velocity2);
  v.Field("velocity3", velocity3);
  v.Field("PivotAnimatorComponent", PivotAnimatorComponent);
  v.Field("x", x);
  v.Field("y", y);
  v.Field("sumX", sumX);
  v.Field("sumY", sumY);
  v.Field("init", init);
  v.Field("dzSprintState", dzSprintState);
  v.Field("dzProneState", dzProneState);
  v.Field("dzClimbState", dzClimbState);
  v.Field("dzAimState", dzAimState);
  v.Field("dzZoomState", dzZoomState);
  v.Field("swayAmt", swayAmt);
  v.Field("maxFreeAimFOV", maxFreeAimFOV);
  v.Field("animOffsetTarg", animOffsetTarg);
}

void WeaponPivot::DescribeMethods(MethodTable& m) {
  m.Method("PlayJumpAnim", &WeaponPivot::PlayJumpAnim);
  m.Method("PlayLandAnim", &WeaponPivot::PlayLandAnim);
  m.Method("ToggleDeadzoneZooming", &WeaponPivot::ToggleDeadzoneZooming);
  m.Method("ToggleSwayLeadingMode", &WeaponPivot::ToggleSwayLeadingMode);
}

// References that are already set are kept; the rest are looked up from the parents, the player
// object and the first child. OnFrame calls this again for as long as no player has been found.
void WeaponPivot::FindCompanions() {
  myTransform = &object();
  if (!GunSwayComponent && transform().parent())
    GunSwayComponent = transform().parent()->object().Get<WeaponControl>();
  if (!PlayerWeaponsComponent) PlayerWeaponsComponent = GetInParent<PlayerWeapons>();
  CameraControl* camera = GetInParent<CameraControl>();
  if (!playerObj) playerObj = camera ? camera->playerObj.get() : nullptr;
  if (!playerObj) playerObj = CameraControl::FindPlayer(engine());
  if (SceneObject* player = playerObj.get()) {
    if (!FPSPlayerComponent) FPSPlayerComponent = player->Get<PlayerCharacter>();
    if (!FPSWalkerComponent) FPSWalkerComponent = player->Get<PlayerMotor>();
    if (!InputComponent) InputComponent = player->Get<InputControl>();
    if (!IronsightsComponent) IronsightsComponent = player->Get<IronSights>();
  }
  if (!SmoothMouseLookComponent && camera) SmoothMouseLookComponent = camera->MouseLookComponent;
  if (!childTransform && transform().ChildCount() > 0)
    childTransform = &transform().ChildAt(0)->object();
  if (!PivotAnimatorComponent) PivotAnimatorComponent = Get<engine::Animator>();
}

void WeaponPivot::OnStart() {
  FindCompanions();
  restPosition_ = transform().localPosition();
  // Remembers the control's own sway amount, because NeutralTurn sets it to 0 while the weapon
  // leads the look and needs this value to restore it.
  if (WeaponControl* sway = GunSwayComponent.get()) swayAmt = sway->swayAmount;
  if (deadzoneLooking)
    if (SmoothLook* look = SmoothMouseLookComponent.get()) look->dzAiming = true;
}

void WeaponPivot::OnParentChanged() {
  // The cached camera may no longer be above this object, so CameraAbove has to search again at
  // its next call.
  cameraAbove_.Reset();
}

CameraControl* WeaponPivot::CameraAbove() {
  if (!cameraAbove_) cameraAbove_ = GetInParent<CameraControl>();
  return cameraAbove_.get();
}

void WeaponPivot::PlayJumpAnim() {
  PlayerMotor* motor = FPSWalkerComponent.get();
  if (motor && motor->jumpingAnims && PivotAnimatorComponent)
    PivotAnimatorComponent->SetTrigger("WeaponJump");
}

void WeaponPivot::PlayLandAnim() {
  PlayerMotor* motor = FPSWalkerComponent.get();
  if (motor && motor->jumpingAnims && PivotAnimatorComponent)
    PivotAnimatorComponent->SetTrigger("WeaponLand");
}

void WeaponPivot::ToggleDeadzoneZooming() {
  if (!deadzoneZooming) {
    wasDeadzoneZooming = deadzoneZooming = true;
    // The reticle goes: the weapon itself shows where it points.
    if (PlayerCharacter* player = FPSPlayerComponent.get()) player->reticleColor.a = 0;
    // Free aim goes off here and comes back through FreeAimState, once the player aims with a
    // weapon whose zoom is wide enough.
    deadzoneLooking = false;
  } else {
    wasDeadzoneZooming = deadzoneZooming = false;
  }
}

void WeaponPivot::ToggleSwayLeadingMode() {
  swayLeadingMode = !swayLeadingMode;
}

void WeaponPivot::HorizontalLook() {
  SmoothLook* look = SmoothMouseLookComponent.get();
  InputControl* input = InputComponent.get();
  if (!look || !input) return;
  const float before = look->rotationX;
  look->horizontalDelta = before;
  look->rotationX += input->lookX * look->sensitivityAmt * clock().timeScale();
  // The signed turn of this call: lookX 2 at sensitivity 1.5 and time scale 1 turns the view by 3
  // degrees, at time scale 0.5 by 1.5.
  look->horizontalDelta = engine::DeltaAngle(before, look->rotationX);
}

void WeaponPivot::VerticalLook() {
  SmoothLook* look = SmoothMouseLookComponent.get();
  InputControl* input = InputComponent.get();
  if (!look || !input) return;
  look->rotationY += input->lookY * look->sensitivityAmt * clock().timeScale();
}

// Whole turns are dropped before the limits apply: 400 within 0 to 90 gives 40. min must not
// exceed max, as std::clamp is undefined then.
float WeaponPivot::ClampAngle(float angle, float min, float max) {
  angle = std::fmod(angle, 360.0f);
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

// True once the weapon's recovery has ended by more than the margin, or when there is no weapon.
// It delays the return of free aim after a sprint or a prone move.
bool WeaponPivot::RecoveryOver() const {
  const WeaponBehaviour* weapon = WeaponBehaviorComponent.get();
  return !weapon || weapon->recoveryEnd() + RECOVERY_MARGIN < clock().time();
}

// Step 2: what suspends free aim, and what brings it back once its cause is gone.
void WeaponPivot::FreeAimState(bool thirdPerson) {
  // The remembered causes (the dz...State flags) are left as they are here.
  if (noDeadzoneAiming || thirdPerson) {
    deadzoneLooking = false;
    return;
  }
  PlayerMotor* motor = FPSWalkerComponent.get();
  PlayerCharacter* player = FPSPlayerComponent.get();
  IronSights* sights = IronsightsComponent.get();
  WeaponBehaviour* weapon = WeaponBehaviorComponent.get();
  const bool aimed = player && player->zoomed;
  if (motor) {
    // Each cause sets its flag only if it was the one that switched free aim off, so free aim the
    // player never had is not switched on afterwards. The order of the blocks hands over between
    // causes: if a sprint ends on a ladder, this block restores free aim and the climbing block
    // below suspends it again in the same frame.
    if (deadzoneLooking && motor->sprintActive) {
      deadzoneLooking = false;
      dzSprintState = true;
    } else if (!motor->sprintActive && dzSprintState && RecoveryOver()) {
      deadzoneLooking = true;
      dzSprintState = false;
    }
    const bool proneMoving = motor->prone && motor->moving;
    if (deadzoneLooking && proneMoving) {
      deadzoneLooking = false;
      // Getting up brings free aim back at once, while stopping but staying prone also waits for
      // the weapon's recovery.
      dzProneState = true;
    } else if (dzProneState && (!motor->prone || (!motor->moving && RecoveryOver()))) {
      deadzoneLooking = true;
      dzProneState = false;
    }
    if (deadzoneLooking && motor->climbing) {
      deadzoneLooking = false;
      dzClimbState = true;
    } else if (dzClimbState && !motor->climbing) {
      deadzoneLooking = true;
      dzClimbState = false;
    }
  }
  if (!deadzoneZooming) {
    if (sights) sights->dzAiming = false;
    if (player) player->dzAiming = false;
    if (aimed && deadzoneLooking) {
      deadzoneLooking = false;
      dzAimState = true;
    } else if (!aimed && dzAimState) {
      // Free aim that came from the zoom mode is not carried over to the hip: with dzZoomState
      // set, lowering the weapon just clears that flag.
      if (!dzZoomState) {
        deadzoneLooking = true;
      } else {
        dzZoomState = false;
      }
      dzAimState = false;
    }
    return;
  }
  // In this mode aiming alone decides, overriding the results of the movement blocks above. A
  // zoomFOV at or below maxFreeAimFOV, or a zoom that is a block, keeps free aim off.
  const bool wide = weapon && !weapon->zoomIsBlock && weapon->zoomFOV > maxFreeAimFOV;
  const bool on = aimed && wide;
  deadzoneLooking = on;
  if (sights) sights->dzAiming = on;
  if (player) player->dzAiming = on;
  dzZoomState = wasDeadzoneZooming = true;
}

// Turning about a point away from the objects' own origins also shifts them. Out of free aim this
// steps both the pivot's rest position and the child back to zero, in proportion to frame time.
void WeaponPivot::Recentre(float smoothDt) {
  const float step = smoothDt * RECENTRE_RATE;
  restPosition_ = engine::StepTowards(restPosition_, glm::vec3(0), step);
  if (SceneObject* child = childTransform.get())
    child->transform().SetLocalPosition(
        engine::StepTowards(child->transform().localPosition(), glm::vec3(0), step));
}

// Step 4, out of free aim: the turn that heads back toward neutral (or leads the look).
void WeaponPivot::NeutralTurn(bool thirdPerson, float smoothDt) {
  SmoothLook* look = SmoothMouseLookComponent.get();
  WeaponControl* sway = GunSwayComponent.get();
  PlayerCharacter* player = FPSPlayerComponent.get();
  PlayerMotor* motor = FPSWalkerComponent.get();
  InputControl* input = InputComponent.get();
  IronSights* sights = IronsightsComponent.get();
  const bool aimed = player && player->zoomed;
  // Runs once after free aim ends; OnFrame clears init when free aim begins. If the player is
  // aiming, the view takes over the weapon's turn, so a pivot yaw of 350 adds -10 to rotationX.
  // Despite its name, cameraParentYaw holds the child's pitch.
  if (!init) {
    if (aimed && look) {
      look->rotationY -= cameraParentYaw;
      look->rotationX += Signed(transform().localEulerAngles().y);
    }
    if (look) look->dzAiming = false;
    if (sway) sway->dzAiming = false;
    init = true;
  }
  Recentre(smoothDt);
  float bobYaw = 0;
  if (!aimed && sights) {
    CameraControl* camera = CameraAbove();
    CameraWeaponAnims* anims = camera ? camera->CamAndWeapAnimsComponent.get() : nullptr;
    if (anims) bobYaw = anims->weapAngleAnim.x * sights->weapAngleBobAmt.x;
  }
  const bool leading = swayLeadingMode && !(aimed || (motor && motor->sprintActive));
  if (swayLeadingMode && player)
    player->raycastCrosshair = swayLeadingFollowCrosshair && !thirdPerson;
  if (!leading) {
    if (!swayLeadingMode && player) player->raycastCrosshair = false;
    if (sway) sway->swayAmount = swayAmt;
    const float bob = swayLeadingMode ? 0.0f : bobYaw;
    // x is a turn per frame, not an angle to reach, so its target shrinks as neutral comes nearer.
    // With the pivot at 10 degrees and neutralSpeed 0.2 the target is -2, less the bob; at 5
    // degrees it is -1.
    x = engine::DampDegrees(x, rotateAmtNeutral.y * neutralSpeed - bob, velocity2.x, smoothDt,
                            smoothDt);
    y = engine::DampDegrees(y, rotateAmtNeutral.x * neutralSpeed, velocity3, smoothDt, smoothDt);
    return;
  }
  // The control's own sway is silenced while the look input drives the weapon here; the branch
  // above restores it when leading stops.
  if (sway) sway->swayAmount = 0;
  const float lookX = input ? input->lookX : 0.0f;
  const float lookY = input ? input->lookY : 0.0f;
  x = engine::DampDegrees(
      x, engine::DeltaAngle(x, lookX * swayAmount + rotateAmtNeutral.y * neutralSpeed), velocity2.x,
      smoothDt, smoothDt);
  y = engine::DampDegrees(
      y, engine::DeltaAngle(y, rotateAmtNeutral.x * neutralSpeed - lookY * swayAmount), velocity3,
      smoothDt, smoothDt);
}

// Steps 5 and 6: the weapon stays inside its box; past an edge the view turns instead.
void WeaponPivot::LimitToBox() {
  const WeaponBehaviour* weapon = WeaponBehaviorComponent.get();
  const float h = weapon ? weapon->horizontalDZ : 48.0f;
  const float up = weapon ? weapon->verticalDZUpper : 31.0f;
  const float down = weapon ? weapon->verticalDZLower : 12.0f;
  // The turn is cut to what is left before the edge: with h 48, sumX 45 and x 5, x becomes 3 and
  // sumX 48, and the view turns by the input. After a change to a weapon with a narrower box, the
  // same lines bring the weapon back inside: sumX 48 with h 30 and x 0 gives x -18.
  if (sumX + x < -h) {
    x = -h - sumX;
    sumX = -h;
    HorizontalLook();
  } else if (sumX + x > h) {
    x = h - sumX;
    sumX = h;
    HorizontalLook();
  } else {
    sumX += x;
  }
  // Up is negative, so the upper limit is compared with its sign changed, and the two limits may
  // differ: 31 up and 12 down without a weapon.
  if (sumY + y < -up) {
    y = -up - sumY;
    sumY = -up;
    VerticalLook();
  } else if (sumY + y > down) {
    y = down - sumY;
    sumY = down;
    VerticalLook();
  } else {
    sumY += y;
  }
}

void WeaponPivot::OnFrame() {
  if (!playerObj) FindCompanions();
  // 1. The weapon in the hands; nothing turns while paused.
  if (PlayerWeapons* weapons = PlayerWeaponsComponent.get())
    WeaponBehaviorComponent = weapons->CurrentWeaponBehaviorComponent;
  const float dt = clock().frameTime();
  const float smoothDt = clock().smoothFrameTime();
  // Comes after the weapon reference is refreshed, so that stays current during a pause. smoothDt
  // must be positive because it also serves as the smoothing time in NeutralTurn.
  if (clock().timeScale() <= 0 || dt <= 0 || smoothDt <= 0) return;
  SmoothLook* look = SmoothMouseLookComponent.get();
  const bool thirdPerson = look && look->thirdPerson;
  WeaponBehaviour* weapon = WeaponBehaviorComponent.get();
  // 2. Free aim on or off.
  FreeAimState(thirdPerson);
  // 3. How far the pivot and its child are turned from neutral.
  const float pivotYaw = Signed(pivotYaw_.Of(transform()));
  SceneObject* child = childTransform.get();
  const float childPitch = child ? Signed(childPitch_.Of(child->transform())) : 0.0f;
  // Negated, so these are the turns that lead back to neutral: a pivot at 10 degrees gives -10.
  rotateAmtNeutral.y = -pivotYaw;
  rotateAmtNeutral.x = -childPitch;
  cameraParentYaw = childPitch;
  // 4. This frame's turn.
  const bool freeAim = deadzoneLooking && weapon && !weapon->unarmed && !thirdPerson;
  if (freeAim) {
    // First frame of free aim: the look and the sway control are told once, and clearing init
    // makes NeutralTurn do its own handover when free aim ends.
    if (init) {
      if (look) look->dzAiming = true;
      if (WeaponControl* sway = GunSwayComponent.get()) {
        sway->swayAmount = swayAmt;
        sway->dzAiming = true;
      }
      init = false;
    }
    InputControl* input = InputComponent.get();
    x = (input ? input->lookX : 0.0f) * horizontalSpeed;
    y = -(input ? input->lookY : 0.0f) * verticalSpeed;
  } else {
    NeutralTurn(thirdPerson, smoothDt);
  }
  // 5, 6. The box.
  LimitToBox();
  // 7. Turn about the pivot point: the pivot object about its up axis, its child about the
  // pivot's right axis; the animations' offset moves the pivot.
  transform().SetLocalPosition(restPosition_ + glm::vec3(0, animOffsetTarg.y, 0));
  // Read after the position is set, since without a pivot object the centre is this object's own
  // position.
  const glm::vec3 about = pivot ? pivot->transform().position() : transform().position();
  TurnAbout(transform(), about, transform().up(), x);
  // The offset is taken out again, or it would pile up: an offset of 0.02 would raise the weapon
  // by another 0.02 every frame. The shift caused by the turn itself is kept.
  restPosition_ = transform().localPosition() - glm::vec3(0, animOffsetTarg.y, 0);
  // Comes after the yaw, so the pitch uses the right axis as already turned.
  if (child) TurnAbout(child->transform(), about, transform().right(), y);
}

QM_REGISTER_COMPONENT(WeaponPivot)

}  // namespace qm::game

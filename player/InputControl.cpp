/*
 * Merges keys and gamepad axes into one movement, holds request flags that others set, and walks
 * the player to scripted points. OnFrame rebuilds moveX and moveY from scratch; a running walk
 * overwrites them in OnLateFrame, so it wins over the player's own input. MoveToNextPos starts a
 * walk and StepScriptedWalk advances it until the agent is near its goal, then reports the
 * arrival. A reload request is timed between Reload and OnFrame. The other operations mostly set a
 * flag or refresh a HUD widget, passing over widgets that are not set.
 */
#include "player/InputControl.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/SmoothLook.h"
#include "session/Globals.h"
#include "session/SessionEvents.h"

namespace qm::game {

namespace {

// -1, 0 or +1 from two opposing keys; both held cancel out.
float KeyAxis(bool negative, bool positive) {
  if (negative == positive) return 0;
  return positive ? 1.0f : -1.0f;
}

}  // namespace

void InputControl::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("FPSPlayerComponent", FPSPlayerComponent);
  v.Field("fireHold", fireHold);
  v.Field("firePress", firePress);
  v.Field("reloadPress", reloadPress);
  v.Field("fireModePress", fireModePress);
  v.Field("jumpHold", jumpHold);
  v.Field("jumpPress", jumpPress);
  v.Field("crouchHold", crouchHold);
  v.Field("proneHold", proneHold);
  v.Field("sprintHold", sprintHold);
  v.Field("zoomHold", zoomHold);
  v.Field("zoomPress", zoomPress);
  v.Field("leanLeftHold", leanLeftHold);
  v.Field("leanRightHold", leanRightHold);
  v.Field("useHold", useHold);
  v.Field("usePress", usePress);
  v.Field("usePressUp", usePressUp);
  v.Field("toggleCameraHold", toggleCameraHold);
  v.Field("toggleCameraDown", toggleCameraDown);
  v.Field("grenadeHold", grenadeHold);
  v.Field("deadzonePress", deadzonePress);
  v.Field("meleePress", meleePress);
  v.Field("flashlightPress", flashlightPress);
  v.Field("holsterPress", holsterPress);
  v.Field("dropPress", dropPress);
  v.Field("bulletTimePress", bulletTimePress);
  v.Field("moveHold", moveHold);
  v.Field("movePress", movePress);
  v.Field("throwHold", throwHold);
  v.Field("helpPress", helpPress);
  v.Field("menuPress", menuPress);
  v.Field("pausePress", pausePress);
  v.Field("selectNextPress", selectNextPress);
  v.Field("selectPrevPress", selectPrevPress);
  v.Field("selectGrenPress", selectGrenPress);
  v.Field("selectWeap1Press", selectWeap1Press);
  v.Field("selectWeap2Press", selectWeap2Press);
  v.Field("selectWeap3Press", selectWeap3Press);
  v.Field("selectWeap4Press", selectWeap4Press);
  v.Field("selectWeap5Press", selectWeap5Press);
  v.Field("selectWeap6Press", selectWeap6Press);
  v.Field("selectWeap7Press", selectWeap7Press);
  v.Field("selectWeap8Press", selectWeap8Press);
  v.Field("selectWeap9Press", selectWeap9Press);
  v.Field("selectWeap0Press", selectWeap0Press);
  v.Field("mouseWheel", mouseWheel);
  v.Field("leftHold", leftHold);
  v.Field("rightHold", rightHold);
  v.Field("forwardHold", forwardHold);
  v.Field("backHold", backHold);
  v.Field("moveXButton", moveXButton);
  v.Field("moveYButton", moveYButton);
  v.Field("deadzone", deadzone);
  v.Field("moveInput", moveInput);
  v.Field("lookInput", lookInput);
  v.Field("moveX", moveX);
  v.Field("moveY", moveY);
  v.Field("lookX", lookX);
  v.Field("lookY", lookY);
  v.Field("xboxDpadLeftHold", xboxDpadLeftHold);
  v.Field("xboxDpadRightHold", xboxDpadRightHold);
  v.Field("xboxDpadUpHold", xboxDpadUpHold);
  v.Field("xboxDpadDownHold", xboxDpadDownHold);
  v.Field("xboxDpadLeftPress", xboxDpadLeftPress);
  v.Field("xboxDpadRightPress", xboxDpadRightPress);
  v.Field("xboxDpadUpPress", xboxDpadUpPress);
  v.Field("xboxDpadDownPress", xboxDpadDownPress);
  v.Field("xbdpLstate", xbdpLstate);
  v.Field("xbdpRstate", xbdpRstate);
  v.Field("xbdpUstate", xbdpUstate);
  v.Field("xbdpDstate", xbdpDstate);
  v.Field("navMeshAgent", navMeshAgent);
  v.Field("ref_FPSRigidBody", ref_FPSRigidBody);
  v.Field("smoothMouseLook", smoothMouseLook);
  v.Field("DestPoint", DestPoint);
  v.Field("myLook", myLook);
  v.Field("tempTransform", tempTransform);
  v.Field("changePoint", changePoint);
  v.Field("SwitchButton", SwitchButton);
  v.Field("ReloadButton", ReloadButton);
  v.Field("GrenadeButton", GrenadeButton);
  v.Field("ZoomButton", ZoomButton);
  v.Field("BulletField", BulletField);
  v.Field("BulletInfo", BulletInfo);
  v.Field("BulletFiller", BulletFiller);
  v.Field("AutoShoot", AutoShoot);
  v.Field("TogglerAutoShoot", TogglerAutoShoot);
  v.Field("ShootButton", ShootButton);
  v.Field("PickButton", PickButton);
  v.Field("PickUpName", PickUpName);
  v.Field("GrenadeTxt", GrenadeTxt);
  v.Field("CanShoot", CanShoot);
}

// Operations with one bool or no argument are listed here; those that need other arguments are
// left to direct calls.
void InputControl::DescribeMethods(MethodTable& m) {
  m.Method("PickWeapon", &InputControl::PickWeapon);
  m.Method("Crouch", &InputControl::Crouch);
  m.Method("SwitchWeapon", &InputControl::SwitchWeapon);
  m.Method("SelectGrenade", &InputControl::SelectGrenade);
  m.Method("Zoom", &InputControl::Zoom);
  m.Method("Reload", &InputControl::Reload);
  m.Method("WeaponOperateState", &InputControl::WeaponOperateState);
  m.Method("StopFire", &InputControl::StopFire);
}

void InputControl::OnCreate() {
  // A reference that is already set is kept, and only an empty one is looked up. smoothMouseLook
  // is not looked up, and a walk without it moves the player but does not steer the view.
  if (!FPSPlayerComponent) FPSPlayerComponent = Get<PlayerCharacter>();
  if (!navMeshAgent) navMeshAgent = Get<engine::NavAgent>();
  if (!ref_FPSRigidBody) ref_FPSRigidBody = Get<PlayerMotor>();
  // The motor moves the player; the agent only reports the way (its wanted velocity and the
  // distance left), so it never fights the motor for the player's pose.
  if (engine::NavAgent* agent = navMeshAgent.get()) {
    agent->drivesPosition = false;
    agent->drivesRotation = false;
  }
}

// ---- per frame ---------------------------------------------------------------------------

glm::vec2 InputControl::ApplyDeadzone(glm::vec2 axes, float deadzone) {
  // The length is tested rather than each axis, so a diagonal push keeps its direction.
  float length = glm::length(axes);
  // The last two tests guard the divisions below: by length when the stick is centred and deadzone
  // is 0, and by 1 - deadzone when that would be zero or negative.
  if (length < deadzone || length <= 0 || deadzone >= 1) return {0, 0};
  // With a dead zone of 0.25, (0.6, 0) becomes 0.35 / 0.75 = 0.47. There is no upper clamp: (1,
  // 1), of length 1.41, comes out with length 1.55.
  return axes / length * ((length - deadzone) / (1 - deadzone));
}

void InputControl::OnFrame() {
  moveXButton = KeyAxis(leftHold, rightHold);
  moveYButton = KeyAxis(backHold, forwardHold);
  engine::Input& in = engine().Service<engine::Input>();
  moveInput = ApplyDeadzone({in.Axis("Joystick Move X"), in.Axis("Joystick Move Y")}, deadzone);
  lookInput = ApplyDeadzone({in.Axis("Joystick Look X"), in.Axis("Joystick Look Y")}, deadzone);
  // Keys and stick add up, so the forward key with the stick fully forward gives 2.
  moveX = moveXButton + moveInput.x;
  moveY = moveYButton + moveInput.y;
  // A reload request let go early ends once it has lasted its time.
  if (reloadLetGo_ && clock().time() >= reloadPressEnd_) {
    reloadPress = false;
    reloadLetGo_ = false;
  }
}

void InputControl::OnLateFrame() {
  PlayerCharacter* player = FPSPlayerComponent.get();
  // Returning here also pauses the stepping of a scripted walk. changePoint stays set, so the
  // stepping goes on once the player is back.
  if (!player || player->restarting) {
    fireHold = false;
    return;
  }
  StepScriptedWalk();
}

// ---- scripted walk -----------------------------------------------------------------------

void InputControl::MoveToNextPos(Transform* point) {
  QM_FAIL_IF(!point, "input", "MoveToNextPos: no point");
  SceneObject& target = point->object();
  // tempTransform is not cleared on arrival, so the last point is still ignored after its walk has
  // ended, until a walk to another point replaces it.
  if (tempTransform.get() == &target) return;  // the same point again
  tempTransform = &target;
  engine::NavAgent* agent = navMeshAgent.get();
  QM_FAIL_IF(!agent, "input", "{}: a scripted walk needs a NavAgent on the player",
             object().Path());
  // Each arrival stops and disables the agent, so a new walk has to enable it here and resume it
  // after setting the goal.
  agent->SetEnabled(true);
  zoomHold = false;
  DestPoint = &target;
  agent->MoveTo(point->position());
  agent->Resume();
  changePoint = true;
}

void InputControl::StepScriptedWalk() {
  if (!changePoint) return;
  engine::NavAgent* agent = navMeshAgent.get();
  // Losing the agent cancels the walk without reporting an arrival.
  if (!agent) {
    changePoint = false;
    return;
  }
  float remaining = agent->distanceLeft();  // infinite while the path is being planned
  // Written as a negation so that NaN waits for another frame, as zero and negative distances do,
  // instead of counting as an arrival. An infinite distance passes and takes the walking branch.
  if (!(remaining > 0)) return;
  PlayerMotor* motor = ref_FPSRigidBody.get();
  if (remaining >= ARRIVE_DISTANCE) {
    // Repeated on each step, so a zoom or reload asked for during the walk is dropped again.
    zoomHold = false;
    reloadPress = false;
    if (motor) motor->sprintActive = true;
    sprintHold = true;
    // Movement is relative to the player, so the agent's world velocity is turned into local
    // space: x becomes strafe and z forward.
    glm::vec3 local = transform().DirectionToLocal(agent->wantedVelocity());
    moveX = local.x;
    moveY = local.z;
    if (SmoothLook* look = smoothMouseLook.get()) {
      look->allowAim(true);
      // The same local velocity serves as a pointer delta that turns the view toward the path.
      // With the path straight ahead local.x is 0, and no sideways turn is asked for.
      look->setMouseData({local.x * WALK_LOOK_SCALE, local.y * WALK_LOOK_SCALE});
    }
    return;
  }
  // Arrived.
  if (motor) motor->sprintActive = false;
  sprintHold = false;
  // This holds for the current frame only; the next OnFrame fills both from the player's input
  // again.
  moveX = moveY = 0;
  agent->Stop();
  agent->SetEnabled(false);
  // Cleared before PlayerArrived, so that a walk started in response to the arrival keeps its own
  // changePoint.
  changePoint = false;
  session::PlayerArrived();
}

// ---- operations --------------------------------------------------------------------------

void InputControl::PickWeapon(bool value) {
  // Both flags follow the button: usePress stays up until a call with false, as nothing here drops
  // it after one frame.
  usePress = useHold = value;
}

void InputControl::Crouch(bool value) {
  crouchHold = value;
}

void InputControl::SwitchWeapon(bool value) {
  selectNextPress = value;
}

void InputControl::SelectGrenade(bool value) {
  grenadeHold = value;
}

void InputControl::Zoom(bool value) {
  zoomHold = value;
}

// Pressed at 10.0, a request may end from 10.2 on. Let go at 10.05, it is only marked, and OnFrame
// drops it on the first frame at or after 10.2; let go at 10.5, it ends at once.
void InputControl::Reload(bool value) {
  if (value) {
    reloadPress = true;
    reloadPressEnd_ = clock().time() + RELOAD_PRESS_SECONDS;
    // Forgets an earlier release still waiting for its time, which would otherwise end this new
    // request while the button is held.
    reloadLetGo_ = false;
  } else if (clock().time() >= reloadPressEnd_) {
    reloadPress = false;
  } else {
    reloadLetGo_ = true;
  }
}

void InputControl::WeaponOperateState(bool value) {
  AutoShoot = value;
  if (SceneObject* button = ShootButton.get()) button->SetShown(!value);
}

// Clears the flag that belongs to the current fire mode: the shared one in Globals for automatic
// fire, this record's own for the fire button. Neither is set back to true here.
void InputControl::StopFire() {
  if (AutoShoot) {
    Globals::canShoot = false;
  } else {
    CanShoot = false;
  }
}

// The clip size comes first in the arguments but last in the text: (30, 12) shows "12/30" and
// fills the bar to 0.4.
void InputControl::setBulletInfo(int totalInClip, int remainingInMag) {
  if (engine::UiText* text = BulletInfo.get())
    text->SetText(std::to_string(remainingInMag) + "/" + std::to_string(totalInClip));
  if (engine::UiImage* fill = BulletFiller.get())
    fill->SetFillAmount(totalInClip > 0
                            ? static_cast<float>(remainingInMag) / static_cast<float>(totalInClip)
                            : 0.0f);
}

// The name is replaced even when the button is being hidden.
void InputControl::ShowPickUpButton(bool value, std::string data) {
  if (SceneObject* button = PickButton.get()) button->SetShown(value);
  if (engine::UiText* name = PickUpName.get()) name->SetText(std::move(data));
}

void InputControl::setPointer(glm::vec2 value) {
  myLook = value;
}

// Squares the size but keeps the sign: -0.5 gives -0.25 at a smoothed frame time of 1/60 s and
// -0.5 at 1/30 s.
float InputControl::AccelerateInput(float input) const {
  return input * std::fabs(input) * clock().smoothFrameTime() * 60.0f;
}

QM_REGISTER_COMPONENT(InputControl)

}  // namespace qm::game

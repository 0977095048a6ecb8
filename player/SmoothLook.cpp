/*
 * OnFrame turns look deltas into yaw and pitch, combines them with pending recoil, and eases or
 * snaps the object to the resulting rotation. originalRotation, taken at creation, is the base
 * from which those angles are measured. setMouseData stores the pad's deltas, and while OnUI is
 * set OnFrame copies them into the input record before reading it. SetHeading turns the view
 * directly and suspends the easing for a moment.
 */
#include "player/SmoothLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Preferences.h"
#include "player/InputControl.h"

namespace qm::game {

namespace {

constexpr float DEFAULT_STORED_SENSITIVITY = 0.5f;  // the sliders' middle
constexpr float SENSITIVITY_SPAN = 2.5f;
constexpr float SENSITIVITY_FLOOR = 0.5f;
constexpr float POINTER_SCALE = 10.0f;  // pad pixels per look unit

// The rotation rebuilt from its pitch and yaw, roll 0.
glm::quat WithoutRoll(glm::quat q) {
  glm::vec3 euler = engine::QuatToEuler(q);
  return engine::EulerToQuat({euler.x, euler.y, 0});
}

}  // namespace

void SmoothLook::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("InputComponent", InputComponent);
  v.Field("playerObj", playerObj);
  v.Field("sensitivity", sensitivity);
  v.Field("sensitivityAmt", sensitivityAmt);
  v.Field("minimumX", minimumX);
  v.Field("maximumX", maximumX);
  v.Field("minimumY", minimumY);
  v.Field("maximumY", maximumY);
  v.Field("rotationX", rotationX);
  v.Field("rotationY", rotationY);
  v.Field("smoothSpeed", smoothSpeed);
  v.Field("recoilX", recoilX);
  v.Field("recoilY", recoilY);
  v.Field("dzAiming", dzAiming);
  v.Field("invertVerticalLook", invertVerticalLook);
  v.Field("thirdPerson", thirdPerson);
  v.Field("tpIdleCamRotate", tpIdleCamRotate);
  v.Field("canMouseLook", canMouseLook);
  v.Field("OnUI", OnUI);
}

void SmoothLook::DescribeMethods(MethodTable& m) {
  m.Method("updateSensitivity", &SmoothLook::updateSensitivity);
  m.Method("allowAim", &SmoothLook::allowAim);
}

void SmoothLook::OnCreate() {
  // The input record is sought on playerObj, then among the parents, then on the object tagged as
  // the player. Without one the deltas count as zero and only recoil moves the view.
  if (!InputComponent && playerObj) InputComponent = playerObj->Get<InputControl>();
  if (!InputComponent) InputComponent = GetInParent<InputControl>();
  if (!InputComponent) {
    if (SceneObject* player = engine().FindByTag("Player")) {
      InputComponent = player->Get<InputControl>();
      if (!playerObj) playerObj = player;
    }
  }
  if (!InputComponent) Log::Debug("look", "{}: no player input record found", object().Path());
  if (auto* body = Get<engine::RigidBody>()) {
    // Physics must not turn the body, since the look sets its rotation itself.
    body->lockedAxes.turnX = body->lockedAxes.turnY = body->lockedAxes.turnZ = true;
  }
  Transform* parent = transform().parent();
  originalRotation = WithoutRoll(parent ? parent->rotation() : transform().rotation());
  // Applies a heading given before creation, when originalRotation was not yet known.
  if (rotationX != 0) ApplyHeading();
  sensitivityAmt = sensitivity;
  updateSensitivity();
}

void SmoothLook::SetHeading(float yawDegrees) {
  rotationX = yawDegrees;
  // Marks the turn as just made, so OnFrame snaps to it instead of easing from the old direction.
  playerMovedTime = clock().time();
  if (created()) ApplyHeading();
}

void SmoothLook::ApplyHeading() {
  xQuaternion = engine::RotationAbout(rotationX, {0, 1, 0});
  transform().SetRotation(WithoutRoll(originalRotation * xQuaternion * yQuaternion));
}

void SmoothLook::updateSensitivity() {
  float stored = engine().prefs().GetFloat("Sensitivity", DEFAULT_STORED_SENSITIVITY);
  // A stored value of 0.5 gives 1.75.
  sensitivity = stored * SENSITIVITY_SPAN + SENSITIVITY_FLOOR;
  // Until the sights rewrite it for an aimed weapon, the effective speed is the base speed.
  sensitivityAmt = sensitivity;
}

void SmoothLook::setMouseData(glm::vec2 data) {
  pointerX = data.x / POINTER_SCALE;
  pointerY = data.y / POINTER_SCALE;
}

void SmoothLook::allowAim(bool allow) {
  canMouseLook = allow;
}

float SmoothLook::ClampAngle(float angle, float min, float max) {
  // The remainder keeps its sign: 370 becomes 10 and -370 becomes -10. With limits of ±360 the yaw
  // therefore wraps and never sticks at an end. min must not exceed max, as std::clamp requires.
  return std::clamp(std::fmod(angle, 360.0f), min, max);
}

void SmoothLook::OnFrame() {
  if (!canMouseLook) return;
  InputControl* input = InputComponent.get();
  if (input && OnUI) {
    input->lookX = pointerX;
    input->lookY = pointerY;
  }
  float timeScale = clock().timeScale();
  float smoothDt = clock().smoothFrameTime();
  // The time scale is also a divisor in the easing below, so zero must not get through.
  if (!(timeScale > 0) || !(smoothDt > 0)) return;  // paused: the view holds still

  float lookX = input ? input->lookX : 0;
  float lookY = input ? input->lookY : 0;
  float oldYaw = rotationX;
  float stepX = lookX * sensitivityAmt * timeScale;
  float stepY = lookY * sensitivityAmt * timeScale;
  if (!dzAiming) {
    rotationX += stepX;
    rotationY += invertVerticalLook ? -stepY : stepY;
  }
  // Recoil that would push the view past its limit is folded into the view at once.
  if (maximumY - stepY < recoilY) {
    rotationY += recoilY;
    recoilY = 0;
  }
  if (maximumX - stepX < recoilX) {
    rotationX += recoilX;
    recoilX = 0;
  }
  rotationX = ClampAngle(rotationX, minimumX, maximumX);
  // Shifting the limits by the recoil keeps the sum within them: with a recoil of 5, rotationY may
  // span -90 to 80, and the pitch stays between -85 and 85.
  rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
  inputY = rotationY + recoilY;

  xQuaternion = engine::RotationAbout(rotationX + recoilX, {0, 1, 0});
  // The negative x axis makes a positive pitch look up.
  yQuaternion = engine::RotationAbout(rotationY + recoilY, {-1, 0, 0});
  // DeltaAngle takes the short way round, so a wrap from 359 to 1 counts as 2 degrees, not -358.
  horizontalDelta = engine::DeltaAngle(oldYaw, rotationX);
  if (thirdPerson) return;

  glm::quat target = originalRotation * xQuaternion * yQuaternion;
  glm::quat now = transform().rotation();
  if (clock().time() - playerMovedTime > SNAP_SECONDS) {
    // At normal speed a frame of 1/60 s gives a factor of 0.35. At half speed a scaled frame of
    // 1/120 s gives the same, so the view does not lag more in slow motion.
    now = engine::Slerp(now, target, smoothSpeed * smoothDt * 60.0f / timeScale);
  } else {
    now = target;
  }
  // Easing between two rotations without roll can still introduce some, so it is removed again
  // here.
  transform().SetRotation(WithoutRoll(now));
}

QM_REGISTER_COMPONENT(SmoothLook)

}  // namespace qm::game

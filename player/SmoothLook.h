#pragma once
// The first-person view's orientation. It sits on the object that carries the camera (the
// camera's parent) and turns it about the vertical axis (yaw, rotationX) and the horizontal
// axis (pitch, rotationY) from the look deltas of the input record, within limits, adds the
// weapons' pending recoil and eases the view towards the target. Look is on only while
// something allows it (the touch look pad while dragged, the scripted walk).
//
// The look speed follows the stored "Sensitivity" (0..1 from the menus' sliders) from the
// moment the look starts, so the main menu's setting is in force in the level; the in-game
// slider calls updateSensitivity again. IronSights may rewrite the effective speed every
// frame while aiming.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class InputControl;

class SmoothLook : public Component {
  QM_COMPONENT(SmoothLook, Component)
 public:
  static constexpr int FRAME_PRIORITY = 10;    // after the look pad and the input record
  static constexpr float SNAP_SECONDS = 0.1f;  // no easing this long after a teleport or turn

  Ref<InputControl> InputComponent;
  Ref<SceneObject> playerObj;
  float sensitivity = 4;     // base look speed
  float sensitivityAmt = 4;  // effective look speed (IronSights scales it while aiming)
  float minimumX = -360;     // yaw limits, degrees
  float maximumX = 360;
  float minimumY = -85;  // pitch limits, degrees
  float maximumY = 85;
  float rotationX = 0;  // yaw without recoil, degrees
  float rotationY = 0;  // pitch without recoil, degrees (positive looks up)
  glm::quat xQuaternion{1, 0, 0, 0};
  glm::quat yQuaternion{1, 0, 0, 0};
  float inputY = 0;             // pitch with recoil, degrees
  float horizontalDelta = 0;    // yaw change of this frame, degrees
  float smoothSpeed = 0.35f;    // easing factor per 1/60 s
  double playerMovedTime = -1;  // scaled seconds of the last teleport or scripted turn
  glm::quat originalRotation{1, 0, 0, 0};
  float recoilX = 0;  // pending recoil, degrees
  float recoilY = 0;
  bool dzAiming = false;  // free aim: look deltas do not turn the view
  bool invertVerticalLook = false;
  bool thirdPerson = false;  // orientation computed but not applied
  bool tpIdleCamRotate = false;
  bool canMouseLook = false;  // look allowed this frame
  bool OnUI = true;           // take the look deltas from the touch look pad
  float mouseX = 0;
  float mouseY = 0;
  float pointerX = 0;  // touch pad delta / 10
  float pointerY = 0;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Faces the view (and so the player) to a heading in degrees at once, as a level's start does;
  // called before the look is made, it takes effect when it is.
  void SetHeading(float yawDegrees);

  // sensitivity = stored "Sensitivity" (0.5 when absent) × 2.5 + 0.5: the sliders' 0..1 gives
  // 0.5..3.
  void updateSensitivity();
  void setMouseData(glm::vec2 data);
  void allowAim(bool allow);
  // angle reduced modulo 360 keeping its sign, then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void ApplyHeading();
};

}  // namespace qm::game

#pragma once
// The player's input record: the one place that holds what the player is asking for. The HUD
// routing, the touch glue, the in-game UI and the level's scripted walks write its flags and
// axes; the player, its motor, camera, look and weapons read them every frame. No reader looks
// at a touch or a button itself. It also polls four named axes (a gamepad), runs the scripted
// walk of the player along the navigation mesh, and owns the HUD's magazine and pick-up widgets.
//
// Flags that no control of the game sets today (firePress, jumpHold, proneHold...) keep their
// place so that their readers can be built and a later control can drive them.
//
// The record settles in two passes each frame. OnFrame (before the touch glue) maps the keys
// and the polled axes, so the glue's joystick write that follows is not erased; OnLateFrame
// suppresses fire while the player is missing or restarting and steps the scripted walk, so the
// walk's steering is what the motor reads while a walk runs.
#include <glm/vec2.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class NavAgent;
class UiImage;
class UiText;
}  // namespace qm::engine

namespace qm::game {

class PlayerCharacter;
class PlayerMotor;
class SmoothLook;

class InputControl : public Component {
  QM_COMPONENT(InputControl, Component)
 public:
  static constexpr int FRAME_PRIORITY = -20;       // before the touch glue (priority 0)
  static constexpr float ARRIVE_DISTANCE = 1.0f;   // metres left that end a scripted walk
  static constexpr float WALK_LOOK_SCALE = 10.0f;  // the look divides the pointer delta by 10
  // A reload request lasts at least this long (scaled seconds), so that a tap let go within a
  // frame is still seen by the motor's physics steps.
  static constexpr double RELOAD_PRESS_SECONDS = 0.2;

  Ref<PlayerCharacter> FPSPlayerComponent;
  bool fireHold = false;
  bool firePress = false;
  bool reloadPress = false;
  bool fireModePress = false;
  bool jumpHold = false;
  bool jumpPress = false;
  bool crouchHold = false;
  bool proneHold = false;
  bool sprintHold = false;
  bool zoomHold = false;
  bool zoomPress = false;
  bool leanLeftHold = false;
  bool leanRightHold = false;
  bool useHold = false;
  bool usePress = false;
  bool usePressUp = false;
  bool toggleCameraHold = false;
  bool toggleCameraDown = false;
  bool grenadeHold = false;
  bool deadzonePress = false;
  bool meleePress = false;
  bool flashlightPress = false;
  bool holsterPress = false;
  bool dropPress = false;
  bool bulletTimePress = false;
  bool moveHold = false;
  bool movePress = false;
  bool throwHold = false;
  bool helpPress = false;
  bool menuPress = false;
  bool pausePress = false;
  bool selectNextPress = false;
  bool selectPrevPress = false;
  bool selectGrenPress = false;
  bool selectWeap1Press = false;
  bool selectWeap2Press = false;
  bool selectWeap3Press = false;
  bool selectWeap4Press = false;
  bool selectWeap5Press = false;
  bool selectWeap6Press = false;
  bool selectWeap7Press = false;
  bool selectWeap8Press = false;
  bool selectWeap9Press = false;
  bool selectWeap0Press = false;
  float mouseWheel = 0;
  bool leftHold = false;
  bool rightHold = false;
  bool forwardHold = false;
  bool backHold = false;
  float moveXButton = 0;  // -1, 0 or +1 from the movement keys
  float moveYButton = 0;
  float deadzone = 0.25f;  // radial dead zone of the polled axes
  glm::vec2 moveInput{0, 0};
  glm::vec2 lookInput{0, 0};
  float moveX = 0;  // strafe, -2..2 from the touch joystick
  float moveY = 0;  // forward
  float lookX = 0;  // look deltas of this frame
  float lookY = 0;
  bool xboxDpadLeftHold = false;
  bool xboxDpadRightHold = false;
  bool xboxDpadUpHold = false;
  bool xboxDpadDownHold = false;
  bool xboxDpadLeftPress = false;
  bool xboxDpadRightPress = false;
  bool xboxDpadUpPress = false;
  bool xboxDpadDownPress = false;
  bool xbdpLstate = false;
  bool xbdpRstate = false;
  bool xbdpUstate = false;
  bool xbdpDstate = false;
  Ref<engine::NavAgent> navMeshAgent;
  Ref<PlayerMotor> ref_FPSRigidBody;
  Ref<SmoothLook> smoothMouseLook;
  Ref<SceneObject> DestPoint;
  glm::vec2 myLook{0, 0};
  Ref<SceneObject> tempTransform;
  bool changePoint = false;  // a scripted walk is under way
  Ref<SceneObject> SwitchButton;
  Ref<SceneObject> ReloadButton;
  Ref<SceneObject> GrenadeButton;
  Ref<SceneObject> ZoomButton;
  Ref<SceneObject> BulletField;
  Ref<engine::UiText> BulletInfo;
  Ref<engine::UiImage> BulletFiller;
  bool AutoShoot = false;  // auto-aim and automatic fire are on
  Ref<SceneObject> TogglerAutoShoot;
  Ref<SceneObject> ShootButton;
  Ref<SceneObject> PickButton;
  Ref<engine::UiText> PickUpName;
  Ref<engine::UiText> GrenadeTxt;
  bool CanShoot = true;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void PickWeapon(bool value);
  void Crouch(bool value);
  void SwitchWeapon(bool value);
  void SelectGrenade(bool value);
  void Zoom(bool value);
  // true asks for a reload; false lets go, though the request stays up until
  // RELOAD_PRESS_SECONDS after it was made.
  void Reload(bool value);
  // The fire mode from the in-game auto-aim setting: true turns auto-aim and automatic fire
  // on and hides the fire button; false shows it again.
  void WeaponOperateState(bool value);
  void StopFire();
  // "12/30" on the magazine text; the bar filled by the share left (0 for a clip of 0).
  void setBulletInfo(int totalInClip, int remainingInMag);
  void ShowPickUpButton(bool value, std::string data);
  // Starts a scripted walk of the player to point; the same point again is ignored.
  void MoveToNextPos(Transform* point);
  void setPointer(glm::vec2 value);
  // input × |input|, scaled to the frame (smoothed frame time × 60): a gentle start.
  float AccelerateInput(float input) const;

  // The dead-zone rule of the polled axes: zero below deadzone, then rescaled so that the
  // usable range starts at 0 at the dead zone's edge and reaches 1 at full deflection.
  static glm::vec2 ApplyDeadzone(glm::vec2 axes, float deadzone);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  void StepScriptedWalk();

  double reloadPressEnd_ = 0;  // the request may end from this time on
  bool reloadLetGo_ = false;   // let go before it could end
};

}  // namespace qm::game

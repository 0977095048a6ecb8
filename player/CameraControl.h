#pragma once
// The first-person camera rig, on the main camera. Every late frame it places the camera's
// parent (the look object) and the camera at the player's eye point: the body's position,
// smoothed (less on a moving floor, not at all just after a scripted move or a world recentre),
// plus the damped eye height of the motor, plus the head bob of the camera animator (whose key
// curves write CameraWeaponAnims and CameraAnglesAnim), and turns the camera by the animated
// angles, the strafe roll, and an easing back to rest after kicks. A landing dip lowers the
// weapon after falls and jumps; it updates even while the game is paused.
//
// The orbiting third-person view opens on the camera toggle of the input record (which no
// control of the game sets; a scene may start in it): the camera orbits the player behind the
// shoulder within its pitch limits, pulled in front of walls (AdjustLineOfSight), raised or
// lowered by the stance, and a quick tap of the toggle brings it back to first person.
//
// Times are scaled seconds of the game clock; positions metres; angles degrees.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "common/Layers.h"

namespace qm::engine {
class Animator;
}

namespace qm::game {

class CameraWeaponAnims;
class IronSights;
class InputControl;
class PlayerCharacter;
class PlayerMotor;
class PlayerWeapons;
class SmoothLook;
class WeaponBehaviour;
class WorldRecenter;

class CameraControl : public Component {
  QM_COMPONENT(CameraControl, Component)
 public:
  // After the motor, the look and the animators have run.
  static constexpr int FRAME_PRIORITY = 30;
  static constexpr float SCRIPTED_MOVE_SNAP = 0.75f;  // seconds without smoothing
  static constexpr float PLATFORM_SMOOTH = 0.01f;     // smoothing time on a moving floor
  static constexpr float TAP_FRAMES = 30;             // a toggle released within this many frames
  static constexpr double HOLD_TO_ORBIT = 0.2;        // seconds the toggle is held to orbit

  Ref<SceneObject> gun;
  Ref<SceneObject> playerObj;  // the player (the object with the motor)
  Ref<SceneObject> weaponObj;  // the object that carries the weapon list
  Ref<PlayerMotor> FPSWalkerComponent;
  Ref<IronSights> IronsightsComponent;
  Ref<SmoothLook> MouseLookComponent;
  Ref<WorldRecenter> WorldRecenterComponent;
  Ref<PlayerCharacter> FPSPlayerComponent;
  Ref<InputControl> InputComponent;
  Ref<CameraWeaponAnims> CamAndWeapAnimsComponent;
  Ref<engine::Animator> AnimatorComponent;
  Ref<PlayerWeapons> PlayerWeaponsComponent;
  Ref<WeaponBehaviour> CurrentWeaponBehaviorComponent;
  bool constantLooking = false;
  glm::vec3 CameraAnglesAnim{0, 0, 0};  // animated extra camera angles, degrees
  glm::vec3 bobAngles{0, 0, 0};
  glm::quat tempCamAngles{1, 0, 0, 0};
  float deltaAmt = 0;
  float returnSpeedAmt = 4;
  // Landing dip.
  bool landState = false;
  double landStartTime = 0;
  float landTime = 0.35f;
  float landAmt = 1;
  float landValue = 0;
  float gunDown = 0;
  bool allowThirdPerson = true;
  bool allowFirstPerson = true;
  bool thirdPersonActive = false;
  glm::vec3 dampVel{0, 0, 0};
  float camSmoothSpeed = 0.075f;  // eye smoothing time (seconds) when the player is free
  float lerpSpeedAmt = 0;         // current smoothing time
  double movingTime = -10;        // last scripted move of the player
  glm::vec3 targetPos{1, 1, 1};
  glm::vec3 targetPos2{0, 0, 0};
  glm::vec3 camPos{0, 0, 0};
  glm::vec3 tempLerpPos{1, 1, 1};
  float rollAmt = 0;
  float lookRollAmt = 0;
  glm::vec2 offset{0, 0};
  glm::vec2 offsetAmt{0, 0};
  float minZoom = 1.45f;
  float maxZoom = 10;
  float vertical = 0;  // third-person pitch and yaw, degrees
  float horizontal = 0;
  float verticalMin = -25;
  float verticalMax = 85;
  bool tpState = false;  // the view is set up for third person
  bool tpPressState = true;
  bool rotating = false;
  bool idleRotating = false;
  bool rotated = false;
  bool tpSwitching = false;   // on the way back to first person
  bool tpScopeState = false;  // first person while scoped in third person
  double tpPressTime = 0;
  float zoomDistance = 0;  // metres
  float previousZoomDist = 0;
  bool zoomState = false;
  float currentDistance = 0;  // metres
  float smoothedDistance = 0;
  float targetDistance = 0;
  float distanceVelocity = 0;
  glm::vec3 direction{0, 0, -1};  // from the orbit pivot to the camera
  glm::quat camRotation{1, 0, 0, 0};
  float fpZoomHeadHeight = 1.27f;
  float tpModeSwitchZoomDist = 0.65f;
  float stancePos = 0;
  float stancePosAmt = 0;
  float sphereSizeTpCol = 0.3f;
  float rayTestPadding = -0.5f;
  float dampVelocity = 0;
  float dampOrg = 0.89f;  // damped eye height above the body's centre, metres
  bool viewUnderwater = false;
  int clipMask = layer::AsField(layer::PLAYER_CLIP_MASK);
  // The head bob's scales when the sights do not carry their own (the sights write them while
  // they run); 1 lets the animator's curves through unscaled.
  glm::vec2 camPositionBobAmt{1, 1};
  glm::vec3 camAngleBobAmt{1, 1, 1};
  // Roll factors and return speeds, the same fallback rule.
  float sprintStrafeRoll = 2, walkStrafeRoll = 1, lookRoll = 1, btLookRoll = 1, swimLookRoll = 1;
  float rollReturnSpeed = 4, rollReturnSpeedSwim = 2;

  void VisitFields(FieldVisitor& v) override;

  static float ClampAngle(float angle, float min, float max);
  // The third-person wall test: 0 when the way is clear (or the wall is tagged "Usable" or
  // "NoHitMark"), else hit distance − zoomDistance + rayTestPadding (negative).
  float AdjustLineOfSight(glm::vec3 target, glm::vec3 direction);
  // The player object, through the camera control of the scene (or the first motor).
  static SceneObject* FindPlayer(Engine& engine);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnLateFrame() override;

 private:
  void FindCompanions();
  void LandingDip();
  void FirstPerson();
  void DriveAnimator();
  void ToggleView();
  void EyePoint();
  void ThirdPerson();
  void BackToFirstPerson();
  bool ThirdPersonShown() const { return thirdPersonActive && !tpScopeState; }
};

}  // namespace qm::game

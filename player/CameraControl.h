#pragma once
// The first-person camera rig, on the main camera. Every late frame it places the camera's
// parent (the look object) and the camera at the player's eye point: the body's position,
// smoothed (less on a moving floor, not at all just after a scripted move or a world recentre),
// plus the damped eye height of the motor, plus the head bob of the camera animator (whose key
// curves write CameraWeaponAnims and CameraAnglesAnim), and turns the camera by the animated
// angles, the strafe roll, and an easing back to rest after kicks. A landing dip lowers the
// weapon after falls and jumps; it updates even while the game is paused.
//
// The orbiting third-person view is not opened by any control of the game; its state fields are
// kept (thirdPersonActive, zoomDistance, currentDistance, rotating) because the weapons, the
// motor and the player character read them, and its wall test (AdjustLineOfSight) is here.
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
  bool rotating = false;
  double tpPressTime = 0;
  float zoomDistance = 0;     // metres
  float currentDistance = 0;  // metres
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
};

}  // namespace qm::game

#pragma once
// The weapon in front of the camera and the view's field of view. A component on the player
// object: every frame it places the held weapon model (aimed at the weapon's sight position,
// otherwise at its hip position with sway, bob and the switch, climb and jump offsets) and
// eases the main camera's field of view toward the weapon's zoom view while the player aims
// down the sights (PlayerCharacter.zoomed), or toward the default or sprint view. Aiming slows
// the look by the weapon's zoomSensitivity and plays the sights-up and sights-down sounds.
// It also holds the shared reloading flag that the weapons set and clear, and the switch offset
// the weapon list writes.
//
// Fields of view are vertical degrees; damping times are scaled seconds of the game clock;
// positions are metres in the weapon's parent frame.
#include <string>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class SoundSource;
class Camera;
}  // namespace qm::engine

namespace qm::game {

class PlayerCharacter;
class PlayerMotor;
class SmoothLook;
class WeaponBehaviour;
struct MotorState;

class IronSights : public Component {
  QM_COMPONENT(IronSights, Component)
 public:
  static constexpr int FRAME_PRIORITY = 20;  // after the look and the weapons' frame
  static constexpr float AIM_FOV_DAMP = 0.09f;
  static constexpr float HIP_FOV_DAMP = 0.18f;
  // The jump offset of the weapon, metres: up while the jump starts, down in the air, a little
  // down while aimed; a fall counts once it is farther than JUMP_FALL_DISTANCE metres.
  static constexpr float JUMP_RISE_OFFSET = 0.015f;
  static constexpr float AIR_OFFSET = -0.025f;
  static constexpr float AIMED_AIR_OFFSET = -0.01f;
  static constexpr double JUMP_RISE_SECONDS = 0.175;  // after leaving the ground
  static constexpr float JUMP_FALL_DISTANCE = 1.25f;
  static constexpr float STRAFE_EASE = 16;  // strafe amount change per second

  Ref<SceneObject> gun;  // the held weapon's object (its transform is placed)
  Ref<SceneObject> gunObj;
  Ref<WeaponBehaviour> WeaponBehaviorComponent;
  Ref<engine::Camera> mainCamera;    // found at start when empty (the scene's main camera)
  Ref<engine::Camera> weaponCamera;  // optional second camera that draws the weapon
  Ref<PlayerCharacter> FPSPlayerComponent;
  Ref<PlayerMotor> FPSWalkerComponent;
  Ref<SmoothLook> SmoothLookComponent;
  float defaultFov = 75;
  float sprintFov = 85;
  float weaponCamFovDiff = 20;
  float nextFov = 75;
  float newFov = 75;
  float dampFOV = 0;  // damping velocity of the field of view, degrees per second
  float FovSmoothSpeed = 0.15f;
  int zoomMode = 2;  // 0 hold, 1 toggle, 2 tap toggles and a long press holds
  float zoomSensitivity = 0.5f;
  std::string sightsUpSnd, sightsDownSnd;
  bool zoomSfxState = true;  // the next aim plays the sights-up sound
  bool reloading = false;
  glm::vec3 nextPos{0, 0, 0};
  glm::vec3 newPos{0, 0, 0};
  glm::vec3 dampVel{0, 0, 0};
  float yDampSpeed = 0.18f;
  float yDampSpeedAmt = 0.18f;
  float zDampSpeed = 0.1f;
  float switchMove = 0;
  float climbMove = 0;
  float jumpmove = 0;
  float jumpAmt = 0;
  float bobMove = 0;
  float sideMove = 0;
  float side = 0;
  float raise = 0;
  float idleX = 0;
  float idleY = 0;
  float horizontalGunPosAmt = -0.02f;
  bool dzAiming = false;  // free aim while aimed: the view narrows to the weapon's zoomFOVDz
  // The bob amounts of the stance, read by the weapon's roll and the pivot (the camera's own
  // amounts are on the camera control while the sights do not carry them).
  glm::vec3 weapPositionBobAmt{0, 0, 0};
  glm::vec3 weapAngleBobAmt{0, 0, 0};
  float strafeAmt = 0;  // metres at full sideways input, easing toward the weapon's strafeShift
  Ref<engine::SoundSource> aSource;

  void VisitFields(FieldVisitor& v) override;

  // The aim test of the frame: aiming is asked for, the player lives, the weapon has been
  // ready since its switch, no reload runs and a weapon other than empty hands is held.
  bool Aimed() const;

  // One step of a critically damped spring toward target (Unity-style smooth damp): the
  // value, its velocity (updated) and the damping time, all in seconds of dt.
  static float Damp(float current, float target, float& velocity, float smoothTime, float dt);
  // The aimed field of view: zoomFOVTp in third person when set, zoomFOVDz in free aim, else
  // zoomFOV.
  static float AimedFov(const WeaponBehaviour& weapon, bool thirdPerson, bool freeAim);
  // The jump offset of the frame for the motor's state (airTime on the game clock).
  static float JumpOffset(const MotorState& m, bool aimed, double now);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void FindParts();
  void PlaySight(const std::string& clip);
};

}  // namespace qm::game

#pragma once
// The player's physical mover: a dynamic capsule body with its rotation frozen, driven by an
// instant velocity change every physics step from the movement axes of the input record, and
// steered by its own casts (ground, slope, walls, steps, head room). It walks, runs on limited
// stamina, crouches, jumps (with a re-jump lock after landing), lifts itself over small
// ledges, falls (with fall damage), swims and dives (with drowning), climbs ladders and rides
// moving floors. Once per frame it takes the crouch and jump requests, plays the landing
// sounds and camera triggers and turns the body to the camera's yaw.
//
// Geometry: the object's position is the centre of the capsule; the feet are half the capsule
// height below it. Crouching shrinks the capsule about its centre and lowers the body by the
// same amount, so the feet stay on the floor. Heights and distances in metres, speeds in
// metres per second, times in scaled seconds of the game clock.
//
// Other components read its state: eye height (midPos, camDampSpeed) for the camera;
// sprintActive, crouched, jumping, grounded, swimming, climbing for the weapons; holdingBreath
// and drowning for the pain sounds. World zones write the water, ladder and jump flags.
#include <span>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "common/Layers.h"
#include "engine/physics/PhysicsMaterial.h"
#include "player/MotorState.h"

namespace qm::engine {
class Animator;
class Collider;
class RigidBody;
struct Contact;
}  // namespace qm::engine

namespace qm::game {

class CameraControl;
class FootstepSounds;
class InputControl;
class PlayerCharacter;
class SmoothLook;
class WeaponBehaviour;

enum class sprintType { hold, toggle, both };
std::span<const std::string_view> FieldEnumNames(sprintType);

class PlayerMotor : public Component {
  QM_COMPONENT(PlayerMotor, Component)
 public:
  static constexpr float STANCE_SETTLE_SECONDS = 0.5f;   // after the level loads
  static constexpr float LANDING_FX_FALL = 2.0f;         // metres of fall that play the landing
  static constexpr float DRIVE_AIR_GRACE = 0.45f;        // seconds of drive after leaving ground
  static constexpr float STEP_GROUND_GRACE = 0.3f;       // grounded this long after a step lift
  static constexpr float WALL_AIR_GRACE = 0.5f;          // wall test off this long after leaving
  static constexpr float PLATFORM_MAX_SLOPE = 70.0f;     // degrees: steeper contacts never carry
  static constexpr float DROWN_DAMAGE_INTERVAL = 1.75f;  // seconds between drowning hits

  // --- companions
  Ref<SmoothLook> SmoothMouseLookComponent;
  Ref<PlayerCharacter> FPSPlayerComponent;
  Ref<InputControl> InputComponent;
  Ref<FootstepSounds> FootstepsComponent;
  Ref<WeaponBehaviour> WeaponBehaviorComponent;
  Ref<SceneObject> mainObj;    // the player's authoring root, when it keeps one
  Ref<SceneObject> weaponObj;  // receives "PlayJumpAnim" and "PlayLandAnim"
  Ref<SceneObject> CameraObj;  // the look object (camera's parent)
  Ref<engine::Animator> CameraAnimatorComponent;
  Ref<CameraControl> CameraControlComponent;
  Ref<engine::RigidBody> RigidbodyComponent;
  Ref<SceneObject> PlayerCharacterObj;  // third-person body, optional
  Ref<engine::Collider> capsule;
  Ref<SceneObject> leanObj;
  Ref<engine::Collider> leanCol;

  // --- axes
  float inputX = 0;  // filtered strafe request
  float inputY = 0;  // filtered forward request
  float InputLerpSpeed = 12;

  // --- speeds
  float walkSpeed = 4;
  float sprintSpeed = 9;
  float swimSpeed = 4;
  float jumpSpeed = 4;  // rescaled to the capsule at creation
  float climbSpeed = 4;
  float moveSpeedMult = 1;
  float diagonalStrafeAmt = 0.7071f;
  float backwardSpeedPercentage = 0.6f;
  float crouchSpeedPercentage = 0.55f;
  float proneSpeedPercentage = 0.45f;
  float strafeSpeedPercentage = 0.8f;
  bool zoomSpeed = false;  // aimed: the sights set it
  float zoomSpeedPercentage = 0.6f;
  float speed = 0;

  // --- sprint
  bool allowSprinting = true;
  sprintType sprintMode = sprintType::both;
  bool limitedSprint = true;
  bool sprintRegenWait = true;
  float sprintRegenTime = 3;   // seconds after a full depletion
  float staminaForSprint = 5;  // seconds of running
  float staminaForSprintAmt = 5;
  bool catchBreathSound = true;
  bool staminaDepleted = false;
  bool forwardSprintOnly = true;
  bool sprintReload = false;
  bool jumpCancelsSprint = false;
  bool canRun = false;
  bool sprintActive = false;
  bool cancelSprint = false;
  double sprintStopTime = 0;

  // --- permissions
  bool allowProne = true;
  bool allowJumping = true;
  bool allowCrouch = true;
  bool allowLeaning = true;

  // --- lean (its requests are never set; the offset stays 0)
  float leanDistance = 0.75f;
  float leanAmt = 0;
  float leanPos = 0;

  // --- weapon lowering
  bool lowerGunForClimb = true;
  bool lowerGunForSwim = true;
  bool lowerGunForHold = true;
  bool jumpingAnims = true;    // the weapon plays its jump and land animations
  bool holdingObject = false;  // the object dragger carries something
  double dropTime = 0;
  bool hideWeapon = false;

  // --- water (the water zone writes most of these)
  float holdBreathDuration = 15;  // seconds
  float drownDamage = 7;
  bool inWater = false;
  bool holdingBreath = false;
  bool belowWater = false;
  bool swimming = false;
  bool canWaterJump = true;
  double swimStartTime = 0;
  double diveStartTime = 0;
  bool drowning = false;

  // --- ground
  int slopeLimit = 40;  // degrees
  float maxStepHeight = 0.8f;
  float stepDelay = 0.1f;  // seconds between step lifts
  bool lowerMoveFriction = true;
  float verticalSpeedLimit = 9;
  bool grounded = false;
  bool rayTooSteep = false;
  bool playerParented = false;
  int clipMask = layer::AsField(layer::PLAYER_CLIP_MASK);  // what the casts see: not the player

  // --- air
  double airTime = 0;
  float fallDamageThreshold = 5.5f;
  float fallDamageMultiplier = 2;
  float fallingDistance = 0;
  float antiBunnyHopFactor = 0.35f;  // seconds after landing before the next jump
  bool jumping = false;
  double jumpTimer = 0;
  bool jumpBtn = true;
  double landStartTime = 0;
  // Player sounds (clip names) until the player character carries them.
  std::string jumpfx, catchBreath, gasp;

  // --- climbing
  bool climbing = false;
  bool noClimbingSfx = false;

  // --- stance
  float midPos = 0.9f;  // eye height target above the capsule's centre
  bool crouched = false;
  bool crouchState = false;
  float crouchDelay = 0.57f;
  bool prone = false;
  bool proneMove = false;
  float proneDelay = 0.8f;
  bool moving = false;
  float camDampSpeed = 0.1f;

  // --- heights
  glm::vec3 eyePos{0, 0, 0};
  float standingCamHeight = 0.89f;
  float crouchingCamHeight = 0.45f;
  float proneCamHeight = -0.2f;
  float standingCapsuleheight = 2;
  float crouchingCapsuleHeight = 1.25f;
  float playerHeightMod = 0;

  // --- motion
  int maxVelocityChange = 5;

  // --- footstep pacing: one step sound per stride walked on the ground, metres
  float footstepStride = 1.8f;
  float footstepRunStride = 2.7f;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);
  // The player's motor when a zone's trigger is entered by a collider tagged "Player".
  static PlayerMotor* OfPlayerCollider(const engine::Collider& collider);

  // What the other components read of the motor this frame, in one snapshot.
  MotorState State() const;

  void CalculateFallingDamage(float fallDistance);
  // Whether a standing capsule fits from 0.75 above the feet up to standing height.
  bool HeadRoomToStand() const;

  glm::vec3 Feet() const;  // world point at the bottom of the capsule
  float CapsuleHeight() const;
  float CapsuleRadius() const;

  void OnContactBegin(const engine::Contact& contact) override;
  void OnContactOngoing(const engine::Contact& contact) override;
  void OnContactEnd(const engine::Contact& contact) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 public:
  // The sphere collider the motor keeps at the head (the weapon camera set-up switches it).
  engine::Collider* sphereCollider() const;

 private:
  void FindCompanions();
  bool Alive() const;
  bool Restarting() const;
  bool Aimed() const;
  double Now() const;
  void SetCapsuleHeight(float height);
  void StandUp();
  void Crouch();
  void PlayAtCamera(const std::string& clip, float volume);
  void TriggerCamera(const char* trigger);
  void PlayLandingEffects();

  // Once per frame, in this order.
  void FaceTheView();
  void ToggleCrouch(const InputControl& input, double now);
  void StandForJump(const InputControl& input, double now);
  void TrackEyeRise();
  void SetGrip();
  void Land(double now);
  void Jump(const InputControl& input, double now);
  void RearmJump(const InputControl& input, double now);

  // Once per physics step. The casts take the capsule's centre in the world.
  void GroundTest(glm::vec3 centre);
  void SlopeTest(glm::vec3 centre);
  void FilterInput(float dt);
  void StepUp();
  void Sprint(float dt);
  void Speeds(float dt);
  void Stance(float dt);
  void VerticalSwimClimb();
  void AirSupply();
  void Drive();
  void Gravity(float dt);
  void PaceFootsteps();
  void ApplyPendingParent();
  void TouchContact(const engine::Contact& contact);

  // Runtime state of the steps above, not saved and read by no other component (the others
  // read State()).
  Ref<engine::Collider> sphereCol;
  float inputXSmoothed = 0;
  float inputYSmoothed = 0;
  float InputXLerpSpeed = 12;
  float InputYLerpSpeed = 12;
  float limitStrafeSpeed = 1;
  float crouchSpeedAmt = 1;
  float proneSpeedAmt = 1;
  float speedAmtY = 1;
  float speedAmtX = 1;
  float zoomSpeedAmt = 1;
  float sprintDelay = 0.4f;
  bool breathFxState = false;
  bool sprintBtnState = false;
  double sprintStartTime = 0;
  double sprintStart = -2;
  bool sprintStopState = true;
  bool hideState = false;
  float swimmingVerticalSpeed = 0;
  double drownStartTime = 0;
  float stepHeight = 0.17f;
  double lastStepTime = -64;
  float stepDist = 0;
  float cameraSmoothSpeedAmt = 0.075f;
  bool frictionState = false;
  bool capsuleTooSteep = false;
  glm::vec3 velocity{0, 0, 0};
  bool parentState = false;
  float lowpos = 0;
  engine::PhysicsMaterial playerPhysicMaterial;
  std::string groundTag;  // tag of the ground under the feet
  bool airTimeState = false;
  float fallStartLevel = 0;
  bool falling = false;
  float verticalSpeedAmt = 4;
  bool jumpfxstate = true;
  std::string landfx;  // landing clip for the ground under the feet
  bool landState = false;
  bool crouchRisen = true;
  double lastCrouchTime = 0;
  bool proneRisen = true;
  bool proneState = false;
  double lastProneTime = 0;
  float eyeHeight = -0.4f;
  float capsuleCastHeight = 0.75f;
  float capsuleCastDist = 0.4f;
  float rayCastHeight = 2.6f;
  float capsuleCheckRadius = 0.5f;
  glm::vec3 moveDirection{0, 0, 0};
  glm::vec3 velocityChange{0, 0, 0};
  glm::vec3 lastPosition{0, 0, 0};
  float strideDistance = 0;

  bool wasHidingWeapon_ = false;
  // The view's yaw and the body's rotation at the last look that found the body facing the
  // view (FaceTheView), while facingKept_ says there was one.
  bool facingKept_ = false;
  float keptYaw_ = 0;
  glm::quat keptBody_{1, 0, 0, 0};
  float groundHitY_ = 0;  // height of the ground point the last ground test found
  // Moving floor the player stands on, re-seated at the next physics step (not inside the
  // world's contact report).
  Ref<SceneObject> platform_;
  bool parentPending_ = false;
  bool wantParented_ = false;
};

}  // namespace qm::game

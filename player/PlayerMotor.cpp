/*
 * Moves the first-person player's rigid body: looking, crouching, jumping, sprinting, swimming,
 * climbing, stepping up and riding moving floors. OnFrame turns the body to the view and handles
 * stance toggles and jump presses. OnPhysicsStep tests the ground, filters the input, and works
 * out sprint, speed factors and capsule height, ending in a velocity change on the body. The two
 * share flags such as grounded, jumping, crouched and landState, so a frame acts on what the last
 * physics step found. Contact callbacks judge steep surfaces and request parenting to a moving
 * floor, which the next physics step carries out. Harm from falls and drowning goes through
 * PlayerCharacter, while sounds, footsteps and camera animation go to companions looked up at
 * creation and again at start.
 */
#include "player/PlayerMotor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/terrain/Terrain.h"
#include "player/CameraControl.h"
#include "player/Elevator.h"
#include "player/FootstepSounds.h"
#include "player/InputControl.h"
#include "player/MovingPlatform.h"
#include "player/PlayerCharacter.h"
#include "player/PooledSoundPlayer.h"
#include "player/SmoothLook.h"
#include "player/WeaponBehaviour.h"

namespace qm::game {

using engine::Clamp;
using engine::PhysicsWorld;
using engine::Saturate;
using engine::StepTowards;

namespace {

constexpr std::array<std::string_view, 3> SPRINT_TYPE_NAMES{"hold", "toggle", "both"};
constexpr glm::vec3 UP{0, 1, 0};
constexpr float FOOT_RAY_LIFT = 0.05f;      // the step test's foot ray, above the floor (metres)
constexpr float STEP_FACE_ANGLE = 85;       // degrees from flat: a step's face is a wall
constexpr float CONTACT_TOLERANCE = 1e-4f;  // metres of float noise in contact points

// Bit for bit: -0 for 0 is another input.
template <class T>
bool SameBits(const T& a, const T& b) {
  // memcmp compares padding bytes too, so T must be a plain type without any; float and glm::quat,
  // the two used here, fit. A NaN matches itself here, which == would deny.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

float Sign(float v) {
  // Zero gives 0, unlike std::copysign, so a released axis is steered back to rest and not to full
  // speed.
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

float SlopeAngle(glm::vec3 normal) {
  // Degrees away from level: 0 for a flat floor, 90 for a wall, 180 for a ceiling.
  return engine::Angle(normal, UP);
}

// The tag of what a cast met (empty for nothing), copied into the string kept for it without
// a fresh string between: the casts run every physics step.
void AssignTag(std::string& kept, const SceneObject* met) {
  if (met) {
    kept = met->tag;
  } else {
    kept.clear();
  }
}

// The moving floor (platform or elevator) an object belongs to, if any.
SceneObject* MovingFloorOf(SceneObject* object) {
  // Cheap way out for scenes without moving floors, since contacts ask this on every callback.
  if (!MovingFloorMark::AnyInPlay()) return nullptr;
  // Walks up from the object itself, so a collider on a child of a platform still finds it, and
  // the nearest platform or elevator wins. A null object gives null.
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    if (t->object().Get<MovingPlatform>() || t->object().Get<Elevator>()) return &t->object();
  }
  return nullptr;
}

}  // namespace

std::span<const std::string_view> FieldEnumNames(sprintType) {
  return SPRINT_TYPE_NAMES;
}

void PlayerMotor::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("SmoothMouseLookComponent", SmoothMouseLookComponent);
  v.Field("mainObj", mainObj);
  v.Field("weaponObj", weaponObj);
  v.Field("CameraObj", CameraObj);
  v.Field("PlayerCharacterObj", PlayerCharacterObj);
  v.Field("leanObj", leanObj);
  v.Field("inputX", inputX);
  v.Field("inputY", inputY);
  v.Field("InputLerpSpeed", InputLerpSpeed);
  v.Field("walkSpeed", walkSpeed);
  v.Field("sprintSpeed", sprintSpeed);
  v.Field("swimSpeed", swimSpeed);
  // OnCreate rescales this value to the body's height, so a visit after creation sees the scaled
  // number and not the one first set.
  v.Field("jumpSpeed", jumpSpeed);
  v.Field("climbSpeed", climbSpeed);
  // OnCreate sets this to 1, so a value read in before creation does not last.
  v.Field("moveSpeedMult", moveSpeedMult);
  v.Field("diagonalStrafeAmt", diagonalStrafeAmt);
  v.Field("backwardSpeedPercentage", backwardSpeedPercentage);
  v.Field("crouchSpeedPercentage", crouchSpeedPercentage);
  v.Field("proneSpeedPercentage", proneSpeedPercentage);
  v.Field("strafeSpeedPercentage", strafeSpeedPercentage);
  v.Field("zoomSpeed", zoomSpeed);
  v.Field("zoomSpeedPercentage", zoomSpeedPercentage);
  v.Field("allowSprinting", allowSprinting);
  v.Field("sprintMode", sprintMode);
  v.Field("limitedSprint", limitedSprint);
  v.Field("sprintRegenWait", sprintRegenWait);
  v.Field("sprintRegenTime", sprintRegenTime);
  v.Field("staminaForSprint", staminaForSprint);
  v.Field("catchBreathSound", catchBreathSound);
  v.Field("forwardSprintOnly", forwardSprintOnly);
  v.Field("sprintReload", sprintReload);
  v.Field("jumpCancelsSprint", jumpCancelsSprint);
  v.Field("cancelSprint", cancelSprint);
  v.Field("sprintActive", sprintActive);
  v.Field("allowProne", allowProne);
  v.Field("allowJumping", allowJumping);
  v.Field("allowCrouch", allowCrouch);
  v.Field("allowLeaning", allowLeaning);
  v.Field("leanDistance", leanDistance);
  v.Field("lowerGunForClimb", lowerGunForClimb);
  v.Field("lowerGunForSwim", lowerGunForSwim);
  v.Field("lowerGunForHold", lowerGunForHold);
  v.Field("jumpingAnims", jumpingAnims);
  v.Field("holdBreathDuration", holdBreathDuration);
  v.Field("drownDamage", drownDamage);
  v.Field("holdingBreath", holdingBreath);
  v.Field("drowning", drowning);
  v.Field("slopeLimit", slopeLimit);
  v.Field("maxStepHeight", maxStepHeight);
  v.Field("stepDelay", stepDelay);
  v.Field("lowerMoveFriction", lowerMoveFriction);
  v.Field("verticalSpeedLimit", verticalSpeedLimit);
  v.Field("clipMask", clipMask);
  v.Field("fallDamageThreshold", fallDamageThreshold);
  v.Field("fallDamageMultiplier", fallDamageMultiplier);
  v.Field("antiBunnyHopFactor", antiBunnyHopFactor);
  v.Field("jumpfx", jumpfx);
  v.Field("catchBreath", catchBreath);
  v.Field("gasp", gasp);
  v.Field("crouchDelay", crouchDelay);
  v.Field("proneDelay", proneDelay);
  v.Field("standingCamHeight", standingCamHeight);
  v.Field("crouchingCamHeight", crouchingCamHeight);
  v.Field("proneCamHeight", proneCamHeight);
  v.Field("standingCapsuleheight", standingCapsuleheight);
  v.Field("crouchingCapsuleHeight", crouchingCapsuleHeight);
  v.Field("maxVelocityChange", maxVelocityChange);
  v.Field("footstepStride", footstepStride);
  v.Field("footstepRunStride", footstepRunStride);
}

PlayerMotor* PlayerMotor::OfPlayerCollider(const engine::Collider& collider) {
  // The tag is tested on the collider's own object, while the motor may sit on it or on a parent.
  // An object tagged "Player" with no motor above it also gives null.
  if (collider.object().tag != "Player") return nullptr;
  return collider.object().GetInParent<PlayerMotor>();
}

void PlayerMotor::DescribeMethods(MethodTable& m) {
  // The name is the handle by which the fall damage can be called through the method table, so it
  // has to stay as it is even if the C++ method is renamed.
  m.Method("CalculateFallingDamage", &PlayerMotor::CalculateFallingDamage);
}

// ---- set-up -----------------------------------------------------------------------------------

void PlayerMotor::FindCompanions() {
  // Each lookup fills only an empty reference, so references set beforehand are kept and a second
  // call is harmless. The order matters: the camera control must be found before CameraObj, and
  // CameraObj before the look and footstep components taken from it.
  if (!RigidbodyComponent) RigidbodyComponent = Get<engine::RigidBody>();
  if (!capsule) {
    for (engine::Collider* c : object().GetAll<engine::Collider>()) {
      // The first solid capsule is the body; trigger capsules on the same object are passed over.
      if (c->shape == engine::ColliderShape::Capsule && !c->isTrigger) {
        capsule = c;
        break;
      }
    }
  }
  if (!sphereCol) {
    for (engine::Collider* c : object().GetAll<engine::Collider>()) {
      // There is no break here, so with several spheres the last one is kept.
      if (c->shape == engine::ColliderShape::Sphere) sphereCol = c;
    }
  }
  if (leanObj && !leanCol) leanCol = leanObj->Get<engine::Collider>();
  if (!InputComponent) InputComponent = Get<InputControl>();
  if (!FPSPlayerComponent) FPSPlayerComponent = Get<PlayerCharacter>();
  if (!CameraControlComponent) CameraControlComponent = engine().FindFirst<CameraControl>();
  if (!CameraObj && CameraControlComponent) {
    Transform* parent = CameraControlComponent->transform().parent();
    // The object that carries the view is the camera control's parent, or the camera's own object
    // when it has no parent.
    CameraObj = parent ? &parent->object() : &CameraControlComponent->object();
  }
  if (!SmoothMouseLookComponent && CameraObj) {
    SmoothMouseLookComponent = CameraObj->Get<SmoothLook>();
  }
  if (!FootstepsComponent && CameraObj) FootstepsComponent = CameraObj->Get<FootstepSounds>();
  if (!CameraAnimatorComponent && CameraControlComponent) {
    CameraAnimatorComponent = CameraControlComponent->Get<engine::Animator>();
  }
  if (!weaponObj && CameraControlComponent) weaponObj = CameraControlComponent->weaponObj;
}

void PlayerMotor::OnCreate() {
  FindCompanions();
  QM_FAIL_IF(!RigidbodyComponent || !capsule, "player",
             "PlayerMotor on '{}' needs a rigid body and a capsule collider", object().Path());
  engine::RigidBody& body = *RigidbodyComponent;
  // With all turning locked, collisions cannot topple or spin the body; its facing is set directly
  // in FaceTheView.
  body.lockedAxes.turnX = body.lockedAxes.turnY = body.lockedAxes.turnZ = true;
  body.gravityScale = 1;
  // The resting camera smoothing, kept because OnPhysicsStep overwrites camSmoothSpeed for a
  // moment after each step climbed and needs a value to return to.
  if (CameraControlComponent) cameraSmoothSpeedAmt = CameraControlComponent->camSmoothSpeed;
  staminaForSprintAmt = staminaForSprint;
  moveSpeedMult = 1;

  capsule->SetHeight(standingCapsuleheight);
  const float height = standingCapsuleheight;
  // Difference from a reference body 2.24 m tall, so 0 for that height and -0.24 for a 2 m
  // capsule. Dividing jumpSpeed by 1 - playerHeightMod / height multiplies it by height / 2.24:
  // the 2 m player keeps about 0.89 of it.
  playerHeightMod = standingCapsuleheight - 2.24f;
  // Slightly thinner than the body, so that casts and overlap tests made with it do not catch on a
  // wall the capsule is already touching.
  capsuleCheckRadius = CapsuleRadius() * 0.9f;
  if (leanCol) leanCol->SetRadius(capsuleCheckRadius);
  // Both reaches start from the capsule's centre and are fixed from the standing height; crouching
  // does not shorten them. For a 2 m capsule the ground sweep travels 0.9 * 1.2 = 1.08 m and the
  // slope ray 2.6 m, which is 1.6 m below the standing feet.
  capsuleCastHeight = height * 0.45f;
  rayCastHeight = height * 1.3f;
  // A shorter or taller player jumps to the same share of its height.
  jumpSpeed = jumpSpeed / (1 - playerHeightMod / height);
  lowpos = transform().position().y;
  // The collider's original surface, kept as the base that SetGrip copies and changes for moving
  // and standing.
  playerPhysicMaterial = capsule->material;
  // sprintDelay is how long the button may be held before its release ends the sprint. With 0 each
  // release ends it, with 999 practically none does, and with 0.4 a quick tap toggles while a
  // longer hold lasts until release.
  switch (sprintMode) {
    case sprintType::hold:
      sprintDelay = 0;
      break;
    case sprintType::toggle:
      sprintDelay = 999;
      break;
    case sprintType::both:
      sprintDelay = 0.4f;
      break;
  }
  lastPosition = transform().position();
}

void PlayerMotor::OnStart() {
  // Objects later in the scene file exist by now.
  FindCompanions();
  if (CameraControlComponent) cameraSmoothSpeedAmt = CameraControlComponent->camSmoothSpeed;
}

// ---- small helpers ----------------------------------------------------------------------------

double PlayerMotor::Now() const {
  return clock().time();
}

bool PlayerMotor::Alive() const {
  // A motor without a PlayerCharacter counts as alive. The limit of 1 matches
  // PlayerCharacter::dead(), so 0.5 hit points is already dead.
  return !FPSPlayerComponent || FPSPlayerComponent->hitPoints >= 1;
}

bool PlayerMotor::Restarting() const {
  return FPSPlayerComponent && FPSPlayerComponent->restarting;
}

bool PlayerMotor::Aimed() const {
  return FPSPlayerComponent && FPSPlayerComponent->zoomed;
}

float PlayerMotor::CapsuleHeight() const {
  return capsule ? capsule->height : standingCapsuleheight;
}

float PlayerMotor::CapsuleRadius() const {
  return capsule ? capsule->radius : 0.5f;
}

glm::vec3 PlayerMotor::Feet() const {
  glm::vec3 centre = capsule ? transform().PointToWorld(capsule->center) : transform().position();
  // Lowest point of the capsule in world space, from its centre and current height, so it holds in
  // each stance.
  return centre - UP * (CapsuleHeight() * 0.5f);
}

bool PlayerMotor::HeadRoomToStand() const {
  // Tests the space the body would gain by standing. With a capsule radius of 0.5 and a standing
  // height of 2, r is 0.405 and the tested capsule spans 0.75 to 2 m above the feet, so floor
  // clutter below 0.75 m does not block. The std::max keeps the top from dropping below the bottom
  // on a short body.
  const float r = capsuleCheckRadius * 0.9f;
  const glm::vec3 feet = Feet();
  const glm::vec3 bottom = feet + UP * (0.75f + r);
  const glm::vec3 top = feet + UP * std::max(standingCapsuleheight - r, 0.75f + r);
  return !engine().Service<PhysicsWorld>().AnyInCapsule(bottom, top, r,
                                                        static_cast<std::uint32_t>(clipMask));
}

void PlayerMotor::SetCapsuleHeight(float height) {
  if (!capsule) return;
  const float change = height - capsule->height;
  // Skips the resize and the position write when the stance has settled, which is the case on most
  // steps.
  if (std::abs(change) < 1e-6f) return;
  capsule->SetHeight(height);
  // The capsule changes about its centre: move the centre by half the change so that the feet
  // stay where they are.
  transform().SetPosition(transform().position() + UP * (change * 0.5f));
}

void PlayerMotor::Crouch() {
  crouched = true;
  camDampSpeed = 0.1f;
}

void PlayerMotor::StandUp() {
  crouched = false;
  camDampSpeed = 0.2f;
}

void PlayerMotor::PlayAtCamera(const std::string& clip, float volume) {
  // An unset clip is silent, so callers need no check of their own.
  if (clip.empty()) return;
  glm::vec3 at = CameraControlComponent ? CameraControlComponent->transform().position()
                                        : transform().position();
  PooledSoundPlayer::PlayClipAt(clip, at, volume, 0, 1, 1, 500);
}

void PlayerMotor::TriggerCamera(const char* trigger) {
  if (!CameraAnimatorComponent) return;
  // Restores normal playback speed first, so the trigger plays even if the animator was slowed or
  // stopped.
  CameraAnimatorComponent->speed = 1;
  CameraAnimatorComponent->SetTrigger(trigger);
}

void PlayerMotor::PlayLandingEffects() {
  // landState lets one landing sound once, whether this method or Land gets there first. Land
  // clears it after more than 0.2 s in the air, so small hops off kerbs stay quiet.
  if (!inWater && !landState) {
    PlayAtCamera(landfx, 1);
    landState = true;
    if (weaponObj) weaponObj->Broadcast("PlayLandAnim");
  }
  TriggerCamera("CamLand");
}

MotorState PlayerMotor::State() const {
  MotorState s;
  s.inputX = inputX;
  s.inputY = inputY;
  s.hideWeapon = hideWeapon;
  s.canRun = canRun;
  s.proneMove = proneMove;
  s.prone = prone;
  s.crouched = crouched;
  s.moving = moving;
  s.sprintActive = sprintActive;
  s.sprintReload = sprintReload;
  s.cancelSprint = cancelSprint;
  s.forwardSprintOnly = forwardSprintOnly;
  // Not the bare setting: readers get true only while a climb is really lowering the gun.
  s.lowerGunForClimb = lowerGunForClimb && climbing;
  s.holdingBreath = holdingBreath;
  s.holdingObject = holdingObject;
  s.jumping = jumping;
  s.grounded = grounded;
  s.fallingDistance = fallingDistance;
  // A clock time, the moment the ground was left, and not a duration; subtract it from the current
  // time to get seconds in the air.
  s.airTime = static_cast<float>(airTime);
  s.playerHeightMod = playerHeightMod;
  s.leanPos = leanPos;
  return s;
}

MotorState ReadMotor(const PlayerMotor* motor) {
  // Without a motor the caller gets a default state, so it can read the fields without a null
  // test.
  return motor ? motor->State() : MotorState{};
}

void SetMotorHideWeapon(PlayerMotor* motor, bool hide) {
  // Holds until the next physics step, which works hideWeapon out afresh from diving, climbing and
  // carrying.
  if (motor) motor->hideWeapon = hide;
}

void PlayerMotor::CalculateFallingDamage(float fallDistance) {
  // A multiplier of zero or less turns fall damage off. Otherwise the whole fall counts, not just
  // the part above the threshold: a 6 m fall at multiplier 2 costs 12 hit points before
  // PlayerCharacter has its say.
  if (fallDamageMultiplier <= 0 || !FPSPlayerComponent) return;
  FPSPlayerComponent->ApplyDamage(fallDamageMultiplier * fallDistance, nullptr, false);
}

// ---- once per frame ---------------------------------------------------------------------------

void PlayerMotor::OnFrame() {
  if (!RigidbodyComponent || !capsule) return;
  // Runs before the input check, so the body follows the view even with no input component.
  FaceTheView();
  const InputControl* input = InputComponent.get();
  if (!input) return;
  const double now = Now();
  ToggleCrouch(*input, now);
  // Has to come before Jump: standing up restarts the re-jump lock, so the press that raises a
  // crouched player does not also launch it in the same frame.
  StandForJump(*input, now);
  TrackEyeRise();
  SetGrip();
  Land(now);
  Jump(*input, now);
  RearmJump(*input, now);
}

// The body faces where the view looks (yaw only). A view that kept its yaw over a body that
// kept its rotation since a look that found nothing to turn finds nothing again: the look is
// the same sums on the same bits.
void PlayerMotor::FaceTheView() {
  capsuleCheckRadius = CapsuleRadius() * 0.9f;
  // Without a camera object the body keeps its rotation.
  if (CameraObj) {
    const float yaw = CameraObj->transform().eulerAngles().y;
    const glm::quat body = transform().rotation();
    if (facingKept_ && SameBits(yaw, keptYaw_) && SameBits(body, keptBody_)) return;
    const glm::quat facing = engine::RotationAbout(yaw, UP);
    // Differences up to 0.001 are left alone, which spares the body a rotation write every frame.
    // The yaw and rotation are remembered only when no turn was needed; after a turn the next
    // frame checks again.
    const bool turn = engine::AngleBetween(facing, body) > 1e-3f;
    facingKept_ = !turn;
    if (turn) {
      transform().SetRotation(facing);
      return;
    }
    keptYaw_ = yaw;
    keptBody_ = body;
  }
}

// Crouch: a toggle on each new press, gated by the delay and the head room.
void PlayerMotor::ToggleCrouch(const InputControl& input, double now) {
  if (allowCrouch) {
    // While swimming or climbing, the crouch button means "down" (see Drive and Gravity), so it
    // does not toggle the stance there.
    if (input.crouchHold && !swimming && !climbing) {
      if (!crouchState) {
        // Set before the delay and head room are checked, so a refused press is used up and
        // holding the button does not retry.
        crouchState = true;
        if (now - lastCrouchTime > crouchDelay) {
          if (!crouched) {
            // Crouching again waits until the view has risen, which keeps fast presses from
            // pumping the camera. The press still restarts the delay.
            if (crouchRisen) Crouch();
          } else if (HeadRoomToStand()) {
            StandUp();
          }
          lastCrouchTime = lastProneTime = now;
          sprintActive = false;
        }
      }
    } else {
      crouchState = false;
      // Starting to sprint, climb or swim stands a crouched player up, but under a low ceiling it
      // stays crouched and this is tried again each frame.
      if ((sprintActive || climbing || swimming) && crouched && HeadRoomToStand()) StandUp();
    }
  }
}

// A jump request while crouched stands the player up when there is room.
void PlayerMotor::StandForJump(const InputControl& input, double now) {
  if (input.jumpPress && (crouched || prone) && HeadRoomToStand()) {
    StandUp();
    prone = false;
    // Restarts the re-jump lock, so a jump needs another press once antiBunnyHopFactor seconds
    // have passed.
    landStartTime = now;
  }
}

// Whether the view has risen far enough to crouch again.
void PlayerMotor::TrackEyeRise() {
  if (CameraControlComponent) {
    const float eyeAbove =
        CameraControlComponent->transform().position().y - transform().position().y;
    // Measured from the body's origin and not from the feet: with crouchingCamHeight 1, the eye
    // must be more than 0.5 m above it.
    crouchRisen = eyeAbove > crouchingCamHeight * 0.5f;
    proneRisen = eyeAbove > standingCamHeight * 0.95f;
  } else {
    // With no camera to measure, nothing would ever report a risen view, so crouching must not
    // wait for one.
    crouchRisen = proneRisen = true;
  }
}

// Slippery while moving, grippy while standing, so the player neither sticks to walls nor
// slides down slopes.
void PlayerMotor::SetGrip() {
  moving = std::abs(inputY) > 0.15f || std::abs(inputX) > 0.15f;
  proneMove = moving && prone;
  // The second test covers the first frames, when frictionState may already equal moving but the
  // capsule still has its original surface.
  if (lowerMoveFriction && (moving != frictionState || capsule->material == playerPhysicMaterial)) {
    frictionState = moving;
    engine::PhysicsMaterial m = playerPhysicMaterial;
    m.friction = moving ? 0.01f : 1.0f;
    // The mix rule decides against any floor: Least lets the 0.01 win while moving, Greatest lets
    // at least 1 win while standing.
    m.frictionMix = moving ? engine::SurfaceMix::Least : engine::SurfaceMix::Greatest;
    capsule->SetMaterial(m);
  }
}

// Airborne for a while: the next landing plays again. A landing ends the jump.
void PlayerMotor::Land(double now) {
  // airTime is written by the physics step at the moment the ground is lost, so this measures time
  // since take-off.
  if (!grounded && now - airTime > 0.2) landState = false;
  // The ground sweep reaches below the feet and still finds the floor just after take-off. Without
  // the 0.1 s wait the jump would end as it began.
  if (grounded && jumping && now - jumpTimer > 0.1) {
    if (!inWater && !landState) {
      PlayAtCamera(landfx, 1);
      landState = true;
      if (weaponObj) weaponObj->Broadcast("PlayLandAnim");
    }
    TriggerCamera("CamLand");
    jumpfxstate = true;
    // Disarms the jump until RearmJump sees the button released, so holding it does not make the
    // player bounce.
    jumpBtn = false;
    jumping = false;
  }
}

// A jump from the ground, unless aimed with a weapon that cannot jump aimed, crouched, prone,
// under water, climbing, on too steep a slope or within the re-jump lock.
void PlayerMotor::Jump(const InputControl& input, double now) {
  if (grounded && !jumping && allowJumping && input.jumpPress) {
    const bool aimAllows =
        !Aimed() || (WeaponBehaviorComponent && WeaponBehaviorComponent->canJumpZoom);
    const bool ok = aimAllows && jumpBtn && !crouched && !prone && !belowWater && canWaterJump &&
                    !climbing && now - landStartTime > antiBunnyHopFactor &&
                    (!rayTooSteep || inWater);
    if (ok) {
      jumpTimer = now;
      if (jumpfxstate) {
        PlayAtCamera(jumpfx, 1);
        jumpfxstate = false;
      }
      if (weaponObj) weaponObj->Broadcast("PlayJumpAnim");
      TriggerCamera("CamJump");
      const float g = engine().Service<PhysicsWorld>().gravity().y;
      // jumpSpeed is used as a height: the take-off speed is the square root of 2 * height *
      // gravity. With jumpSpeed 1.2 and gravity -9.81 that is about 4.85 m/s. The real rise is
      // lower, as Gravity adds a second pull in the air. The std::max keeps the root real if
      // gravity points up.
      const float takeOff = std::sqrt(std::max(0.0f, -2 * jumpSpeed * g));
      RigidbodyComponent->ChangeVelocity(UP * takeOff);
      jumping = true;
    }
  }
}

// The jump button re-arms once the re-jump lock is over.
void PlayerMotor::RearmJump(const InputControl& input, double now) {
  // Asks for a released button and a finished lock together, so a button held since the last jump
  // has to be let go first.
  if (!input.jumpHold && now - landStartTime > antiBunnyHopFactor) jumpBtn = true;
}

// ---- once per physics step --------------------------------------------------------------------

void PlayerMotor::ApplyPendingParent() {
  // Contact callbacks only record what they want; the hierarchy changes here, before the step
  // reads any position.
  if (!parentPending_) return;
  parentPending_ = false;
  auto reseat = [&](SceneObject* obj, Transform* parent) {
    if (!obj) return;
    obj->transform().Reparent(parent, true);
    // Reparenting may leave a scale that makes up for the new parent's; it is put back to 1 on
    // each change.
    obj->transform().SetLocalScale(glm::vec3(1));
  };
  // If the platform has gone in the meantime, the request is dropped and the player stays where it
  // was.
  if (wantParented_ && platform_) {
    reseat(&object(), &platform_->transform());
    if (CameraObj) reseat(CameraObj.get(), &platform_->transform());
    if (PlayerCharacterObj) reseat(PlayerCharacterObj.get(), &platform_->transform());
    playerParented = true;
    parentState = true;
  } else if (!wantParented_ && playerParented) {
    // Off the floor, the player goes to the scene root, or back under mainObj when it is set and
    // the character keeps its template root. The camera and character objects go to the root in
    // either case.
    const bool toRoot = !FPSPlayerComponent || FPSPlayerComponent->removeTemplateRoot || !mainObj;
    reseat(&object(), toRoot ? nullptr : &mainObj->transform());
    if (CameraObj) reseat(CameraObj.get(), nullptr);
    if (PlayerCharacterObj) reseat(PlayerCharacterObj.get(), nullptr);
    playerParented = false;
    platform_.Reset();
  }
}

void PlayerMotor::OnPhysicsStep() {
  if (!RigidbodyComponent || !capsule || !InputComponent) return;
  // In a paused game nothing below may run, or timers and input smoothing would work on a stopped
  // clock.
  if (clock().timeScale() <= 0) return;
  ApplyPendingParent();
  const float dt = clock().frameTime();
  const double now = Now();

  // 1. The weapon in hand; the wall-test distance.
  if (FPSPlayerComponent) WeaponBehaviorComponent = FPSPlayerComponent->WeaponBehaviorComponent;
  capsuleCastDist = playerHeightMod * 0.2f + 0.5f;
  // 2.
  velocity = RigidbodyComponent->velocity();

  // Both casts start at the capsule's centre; the first moves nothing, so one reading serves.
  const glm::vec3 centre = Feet() + UP * (CapsuleHeight() * 0.5f);
  // Ground and slope come first because the wall test in FilterInput, the landing code and Drive
  // all read their results.
  GroundTest(centre);
  SlopeTest(centre);
  FilterInput(dt);

  // 4. Weapon lowering while diving, climbing or carrying.
  hideWeapon = (holdingBreath && lowerGunForSwim) || (climbing && lowerGunForClimb) ||
               (holdingObject && lowerGunForHold);
  wasHidingWeapon_ = hideWeapon;

  const float height = transform().position().y;
  if (!grounded) {
    // 5. Airborne bookkeeping.
    if (airTimeState) {
      // The start of the fall is noted once per flight: airTimeState stays false until the ground
      // is found again.
      airTime = now;
      falling = true;
      fallStartLevel = height;
      airTimeState = false;
    }
    // Positive when below the take-off level and negative while rising.
    fallingDistance = fallStartLevel - height;
  } else {
    // 6. On the ground.
    if (!crouched && !prone) {
      StepUp();
    } else {
      // Dated back past the 0.3 s window used below, so a crouched player keeps the resting camera
      // smoothing.
      lastStepTime = now - 0.4;
    }
    if (CameraControlComponent) {
      // For 0.3 s after a step up the camera follows with 0.12, to soften the jump in body
      // position made by StepUp.
      CameraControlComponent->camSmoothSpeed =
          now - lastStepTime < 0.3 ? 0.12f : cameraSmoothSpeedAmt;
    }
    airTimeState = true;
    if (falling) {
      falling = false;
      // The level the centre comes to rest at on the ground found below.
      const float landingLevel = groundHitY_ + CapsuleHeight() * 0.5f;
      // The ground sweep reports the floor before the feet touch it, so the current height would
      // understate the fall. Starting at 10 over ground at 3 with a 2 m capsule, the centre rests
      // at 4 and the fall is 6. In water or on a ladder there may be no floor, so the actual
      // height is used.
      const float fall =
          swimming || climbing ? fallStartLevel - height : fallStartLevel - landingLevel;
      fallingDistance = 0;
      landStartTime = now;
      if (fall > LANDING_FX_FALL) PlayLandingEffects();
      // The tolerance keeps a fall of exactly the threshold from hurting through rounding.
      if (fall > fallDamageThreshold + CONTACT_TOLERANCE && !inWater) CalculateFallingDamage(fall);
    }
  }

  // Sprint settles canRun, which Speeds and PaceFootsteps then use; Speeds must in turn come
  // before Drive, which multiplies its factors.
  Sprint(dt);
  Speeds(dt);
  Stance(dt);
  VerticalSwimClimb();
  AirSupply();
  // 16.
  limitStrafeSpeed =
      std::abs(inputX) >= 0.5f && std::abs(inputY) >= 0.5f ? diagonalStrafeAmt : 1.0f;
  // Runs after all speed factors are up to date and before the upward cap below, which has to see
  // the final velocity.
  Drive();
  Gravity(dt);
  // 19.
  glm::vec3 v = RigidbodyComponent->velocity();
  // Caps rising only; falling speed is not limited here.
  if (v.y > verticalSpeedLimit) {
    v.y = verticalSpeedLimit;
    RigidbodyComponent->SetVelocity(v);
  }
  PaceFootsteps();
}

void PlayerMotor::GroundTest(glm::vec3 centre) {
  // 14. A sphere swept down from the capsule's centre.
  PhysicsWorld& world = engine().Service<PhysicsWorld>();
  const float r = capsuleCheckRadius * 0.9f;
  auto hit = world.SweepSphere(centre, r, -UP, capsuleCastHeight * 1.2f,
                               static_cast<std::uint32_t>(clipMask));
  const double now = Now();
  if (hit) {
    grounded = true;
    // Height of the sphere's lowest point where it stopped. For a 2 m capsule of radius 0.5 the
    // sphere has r = 0.405 and reaches 1.485 m below the centre, so ground is found up to about
    // 0.485 m under the feet.
    groundHitY_ = centre.y - hit->distance - r;
    AssignTag(groundTag, hit->object);
    if (FootstepsComponent) landfx = FootstepsComponent->LandingClipFor(groundTag);
  } else if (climbing || swimming) {
    // Climbers and swimmers count as grounded without a floor, which keeps fall tracking off and
    // lets them be driven.
    grounded = true;
    groundHitY_ = Feet().y;
  } else if (now - lastStepTime > STEP_GROUND_GRACE) {
    // For a short time after a step up a missed floor leaves grounded as it was, so stairs do not
    // start a fall.
    grounded = false;
  }
}

void PlayerMotor::SlopeTest(glm::vec3 centre) {
  // 15. The ground's slope under the centre and a capsule radius ahead.
  PhysicsWorld& world = engine().Service<PhysicsWorld>();
  const auto mask = static_cast<std::uint32_t>(clipMask);
  auto hit = world.Raycast(centre, -UP, rayCastHeight, mask);
  rayTooSteep = false;
  if (!hit) return;
  // A steep slope counts as too steep only when the ground a radius ahead is higher, that is when
  // facing uphill; facing downhill leaves the player free to move and jump.
  if (SlopeAngle(hit->normal) >= static_cast<float>(slopeLimit) && !inWater) {
    glm::vec3 ahead = transform().forward();
    ahead.y = 0;
    ahead = engine::SafeNormalize(ahead) * CapsuleRadius();
    auto front = world.Raycast(centre + ahead, -UP, rayCastHeight, mask);
    rayTooSteep = front && front->point.y > hit->point.y;
  }
  if (FootstepsComponent) {
    engine::Terrain* terrain = engine::Terrain::Active(engine());
    if (terrain && hit->object == &terrain->object()) {
      // On terrain materialType keeps its old tag, as the onTerrain flag tells the footsteps to
      // look elsewhere.
      FootstepsComponent->onTerrain = true;
    } else {
      AssignTag(FootstepsComponent->materialType, hit->object);
      FootstepsComponent->onTerrain = false;
    }
  }
}

void PlayerMotor::FilterInput(float dt) {
  // 3.
  InputControl& input = *InputComponent;
  // canRun still holds the previous step's result, since Sprint runs after this method and itself
  // reads inputY.
  const bool running = canRun;
  // The rate is a share of the remaining gap per second: swimming at 3 with a 0.02 s step closes
  // 6% of it each step, giving sluggish control.
  InputYLerpSpeed = InputXLerpSpeed = swimming ? 3.0f : InputLerpSpeed;
  if (Alive()) {
    bool wallAhead = false;
    // Without a move request there is no direction to look for a wall in (turned, nothing is
    // still nothing), so the direction is worked out only for a request.
    glm::vec3 dir(0);
    if (input.moveX != 0 || input.moveY != 0) {
      dir = transform().DirectionToWorld({input.moveX, 0, input.moveY});
      dir.y = 0;
      dir = engine::SafeNormalize(dir);
    }
    // The ladder's wall is what a climber climbs against: no wall test on a ladder.
    if (glm::length(dir) > 0 && !climbing && (grounded || Now() - airTime > WALL_AIR_GRACE)) {
      const float r = capsuleCheckRadius * 0.45f;
      const glm::vec3 feet = Feet();
      const float h = CapsuleHeight();
      // From above the step height (steps are climbed, not walls) to the top of the capsule.
      const glm::vec3 p1 = feet + UP * std::min(maxStepHeight + r, h - r);
      const glm::vec3 p2 = feet + UP * (h - r);
      auto hit = engine().Service<PhysicsWorld>().SweepCapsule(
          p1, p2, r, dir, capsuleCastDist, static_cast<std::uint32_t>(clipMask));
      // Only things without a rigid body are walls; loose objects can still be walked into and
      // pushed.
      wallAhead = hit && !hit->body;
    }
    if (wallAhead) {
      // At a wall forward input is cut but backing away still works. The rate of 128 makes the
      // smoothed value arrive at once, as 128 * 0.02 is clamped to 1.
      inputY = input.moveY < -input.deadzone ? input.moveY : 0.0f;
      InputYLerpSpeed = 128;
    } else if (running) {
      // Forward-only sprinting gives full input whatever the stick says; otherwise it steps at 12
      // per second, from 0 to 1 in about 0.08 s.
      inputY = forwardSprintOnly ? 1.0f : StepTowards(inputY, Sign(input.moveY), dt * 12);
    } else {
      inputY = std::abs(input.moveY) >= input.deadzone ? input.moveY : 0.0f;
    }
    inputX = input.moveX;
    // When running, sideways input is all or nothing: 0.39 gives 0 and 0.4 gives 1, so a slightly
    // slanted stick runs straight.
    if (running) inputX = std::abs(input.moveX) >= 0.4f ? Sign(input.moveX) : 0.0f;
  } else {
    inputX = inputY = 0;
  }
  if (Restarting()) inputX = inputY = 0;
  // Easing factors are clamped to 0..1, so a long step never overshoots.
  inputXSmoothed = engine::Lerp(inputXSmoothed, inputX, Saturate(InputXLerpSpeed * dt));
  inputYSmoothed = engine::Lerp(inputYSmoothed, inputY, Saturate(InputYLerpSpeed * dt));
}

void PlayerMotor::StepUp() {
  const double now = Now();
  stepDist = CapsuleRadius() * 1.6f;
  if (now - lastStepTime <= stepDelay) return;
  // Without a move there is no direction to step in (turned, nothing is still nothing).
  if (inputX == 0 && inputY == 0) return;
  glm::vec3 dir = transform().DirectionToWorld({inputX, 0, inputY});
  dir.y = 0;
  dir = engine::SafeNormalize(dir);
  if (glm::length(dir) == 0) return;
  PhysicsWorld& world = engine().Service<PhysicsWorld>();
  const auto mask = static_cast<std::uint32_t>(clipMask);
  const glm::vec3 feet = Feet();
  // A step needs three rays to agree: a near-vertical fixed face at foot level, free space at
  // maxStepHeight, and a surface to stand on beyond the edge.
  auto low = world.Raycast(feet + UP * FOOT_RAY_LIFT, dir, stepDist, mask);
  if (!low || low->body) return;
  if (SlopeAngle(low->normal) <= STEP_FACE_ANGLE) return;
  const glm::vec3 high = feet + UP * maxStepHeight;
  if (world.Raycast(high, dir, stepDist, mask)) return;
  auto top = world.Raycast(high + dir * stepDist, -UP, maxStepHeight, mask);
  if (!top) return;
  // Height of the step above the feet: with maxStepHeight 0.6 and a surface met after 0.1, h is
  // 0.5. For a radius of 0.5 that passes the 0.45 limit, and the body is raised by half of it,
  // 0.25. Lower edges get no lift here.
  const float h = maxStepHeight - top->distance;
  if (h > CapsuleRadius() * 0.9f) {
    transform().SetPosition(transform().position() + UP * (h * 0.5f));
    // Starts the step delay, the softer camera and the ground grace together.
    lastStepTime = now;
  }
}

void PlayerMotor::Sprint(float dt) {
  // 7.
  if (!allowSprinting) {
    sprintActive = canRun = false;
    return;
  }
  InputControl& input = *InputComponent;
  const double now = Now();
  const bool forwardInput = input.moveY > input.deadzone;
  const bool anyInput =
      std::abs(input.moveY) > input.deadzone || std::abs(input.moveX) > input.deadzone;
  const bool hasInput = forwardSprintOnly ? forwardInput : anyInput;
  if (!hasInput) {
    // Standing still with the button down keeps the sprint, so it resumes on moving again.
    if (!input.sprintHold) sprintActive = false;
  } else {
    // Acts on button edges, found by comparing with sprintBtnState from the previous step; a press
    // starts or ends the sprint.
    if (input.sprintHold && !sprintBtnState) {
      sprintActive = !sprintActive;
      sprintStartTime = now;
    } else if (!input.sprintHold && sprintBtnState) {
      // The clock runs in scaled seconds, so the delay is scaled too: at time scale 0.35, 0.4
      // becomes 0.14 and the player still has 0.4 real seconds to tap.
      if (now - sprintStartTime > sprintDelay * clock().timeScale()) sprintActive = false;
    }
  }
  sprintBtnState = input.sprintHold;

  if (sprintActive) {
    bool stop = input.fireHold || Aimed();
    if (forwardSprintOnly && !forwardInput) stop = true;
    if (jumping && jumpCancelsSprint) stop = true;
    if (swimming || climbing) stop = true;
    if (limitedSprint && staminaForSprintAmt <= 0) stop = true;
    // A reload request stops the sprint only for a reload that can start.
    if (input.reloadPress && !sprintReload && WeaponBehaviorComponent &&
        WeaponBehaviorComponent->CanReload())
      stop = true;
    if (stop) {
      cancelSprint = true;
      sprintActive = false;
    }
  }
  // Holds the run off until aiming and its button are both released. sprintActive was cleared as
  // well, so running takes a new press.
  if (cancelSprint && !Aimed() && !input.zoomHold) cancelSprint = false;

  canRun = sprintActive && grounded && !prone && !cancelSprint &&
           (forwardSprintOnly ? inputY > 0 : moving);
  if (canRun) {
    // Running and aiming exclude each other, and a sprint that is really under way takes the
    // sights down.
    if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
    sprintStopState = true;
    if (limitedSprint) staminaForSprintAmt -= dt;
  } else {
    if (sprintStopState) {
      sprintStopTime = now;
      sprintStopState = false;
    }
    // An exhausted player with sprintRegenWait gets the full stamina back at once after the wait.
    // Otherwise it returns at 1 per second, as fast as it is spent: 3 s of sprint take 3 s to
    // recover.
    if (sprintRegenWait && staminaDepleted) {
      if (now - sprintStopTime > sprintRegenTime) {
        staminaForSprintAmt = staminaForSprint;
        staminaDepleted = false;
      }
    } else {
      staminaForSprintAmt = std::min(staminaForSprint, staminaForSprintAmt + dt);
      if (staminaForSprintAmt > 0) staminaDepleted = false;
    }
  }
  if (staminaForSprintAmt <= 0 && !staminaDepleted) {
    staminaForSprintAmt = 0;
    staminaDepleted = true;
    // breathFxState limits the sound to one per exhaustion; it clears once staminaDepleted does.
    if (catchBreathSound && !breathFxState) PlayAtCamera(catchBreath, 1);
    breathFxState = true;
  }
  if (!staminaDepleted) breathFxState = false;
}

void PlayerMotor::Speeds(float dt) {
  // 8.
  float target = canRun ? sprintSpeed : (swimming ? swimSpeed : walkSpeed * moveSpeedMult);
  // Gains speed at 12 m/s per second when sprinting and at 16 otherwise, so going from 4 to 9
  // takes about 0.4 s. Within 0.1 of the target the speed is left as it is.
  if (std::abs(speed - target) > 0.1f) speed = StepTowards(speed, target, (canRun ? 12 : 16) * dt);
  // 9. Each factor moves at 1 per second.
  zoomSpeedAmt = StepTowards(zoomSpeedAmt, zoomSpeed ? zoomSpeedPercentage : 1.0f, dt);
  bool eyeLow = false;
  // The crouch slowdown lasts until the camera is nearly back at standing height, not just until
  // the stance flag changes.
  if (CameraControlComponent) eyeLow = CameraControlComponent->dampOrg < standingCamHeight - 0.01f;
  crouchSpeedAmt =
      StepTowards(crouchSpeedAmt, crouched || eyeLow ? crouchSpeedPercentage : 1.0f, dt);
  proneSpeedAmt = StepTowards(proneSpeedAmt, prone ? proneSpeedPercentage : 1.0f, dt);
  speedAmtY = StepTowards(speedAmtY, inputY < 0 ? backwardSpeedPercentage : 1.0f, dt);
  const bool strafeOnly = inputX != 0 && std::abs(inputY) < 0.1f;
  speedAmtX = StepTowards(speedAmtX, strafeOnly ? strafeSpeedPercentage : 1.0f, dt);
}

void PlayerMotor::Stance(float dt) {
  // The eye point the water zone tests.
  eyePos = CameraControlComponent ? CameraControlComponent->transform().position()
                                  : transform().position() + UP * midPos;
  // 10.
  if (clock().sceneTime() <= STANCE_SETTLE_SECONDS) return;
  // Equals standing height / 2.24, so tall and short bodies change stance in about the same time.
  // At rate 1 and a 0.02 s step the capsule shrinks by 0.08 m, and grows by 0.072 in first person
  // or 0.16 in third.
  const float rate = playerHeightMod / 2.24f + 1;
  const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
  const float h = CapsuleHeight();
  if (prone || !Alive()) {
    midPos = proneCamHeight;
    // Prone and dead bodies drop to their low height in one step, with no easing.
    SetCapsuleHeight(crouchingCapsuleHeight / 1.15f);
  } else if (crouched) {
    midPos = crouchingCamHeight;
    SetCapsuleHeight(std::max(crouchingCapsuleHeight, h - rate * dt * 4));
  } else {
    midPos = standingCamHeight;
    SetCapsuleHeight(
        std::min(standingCapsuleheight, h + rate * (thirdPerson ? 2.0f : 0.9f) * dt * 4));
  }
}

void PlayerMotor::VerticalSwimClimb() {
  // 12.
  if (jumping || (!climbing && !swimming)) return;
  const float pitch = SmoothMouseLookComponent ? SmoothMouseLookComponent->inputY : 0.0f;
  if (climbing) {
    // Looking up climbs faster: at climbSpeed 4, a pitch of 48 gives 1.2 m/s, level gives 0.2 and
    // -48 gives -0.8. Drive applies it only with forward input.
    verticalSpeedAmt = Clamp(climbSpeed * 0.25f * (pitch / 48) + 0.2f, -climbSpeed, climbSpeed);
  } else if (belowWater) {
    // The same idea under water: at swimSpeed 4, pitch 48 gives 5 m/s up, and -12 cancels the
    // built-in rise of 1.
    verticalSpeedAmt = swimSpeed * (pitch / 48) + 1;
    if (pitch < -15) {
      auto below = engine().Service<PhysicsWorld>().SweepSphere(
          transform().position(), capsuleCheckRadius * 0.9f, -UP, CapsuleHeight() * 0.5f + 0.1f,
          static_cast<std::uint32_t>(clipMask));
      // Stops a downward swim at the bed, so the body is not pressed into the floor.
      if (below) verticalSpeedAmt = 0;
    }
  } else {
    // At the surface only a steep look down dives: at swimSpeed 4, a pitch of -60 gives 1 - 5 = -4
    // m/s, and anything from -55 up stays level.
    verticalSpeedAmt = pitch < -55 ? 1 - swimSpeed * std::abs(pitch / 48) : 0.0f;
  }
}

void PlayerMotor::AirSupply() {
  // 13.
  if (FPSPlayerComponent && FPSPlayerComponent->invulnerable) return;
  const double now = Now();
  if (holdingBreath) {
    const double under = now - diveStartTime;
    // The warning state comes at two thirds of the breath: 10 s into a 15 s supply. It also
    // decides whether surfacing plays the gasp.
    if (under > holdBreathDuration / 1.5) drowning = true;
    // The first damage falls when the breath runs out, recognised by a drownStartTime older than
    // this dive's limit; later ones follow at the interval. The tiny allowance keeps rounding from
    // delaying a hit by a whole step.
    if (under > holdBreathDuration && (drownStartTime < diveStartTime + holdBreathDuration ||
                                       now - drownStartTime >= DROWN_DAMAGE_INTERVAL - 1e-6)) {
      drownStartTime = now;
      if (FPSPlayerComponent) FPSPlayerComponent->ApplyDamage(drownDamage, nullptr, false);
    }
  } else if (drowning) {
    PlayAtCamera(gasp, 0.75f);
    drowning = false;
  }
}

void PlayerMotor::Drive() {
  // 17.
  const double now = Now();
  if (!Alive() || Restarting()) {
    if (SmoothMouseLookComponent) SmoothMouseLookComponent->SetEnabled(false);
    return;
  }
  // After a short grace in the air steering stops, and the body keeps the horizontal velocity it
  // left with.
  if (!(grounded || climbing || swimming || now - airTime < DRIVE_AIR_GRACE)) return;
  InputControl& input = *InputComponent;
  // The request never walks faster than full speed: the touch stick doubles its axes (half a
  // push already walks at full speed), and unclamped a full push would walk at twice the walk
  // speed, and backward faster than forward.
  glm::vec2 request(inputXSmoothed * limitStrafeSpeed, inputYSmoothed * limitStrafeSpeed);
  if (glm::length(request) > 1) request = glm::normalize(request);
  moveDirection = transform().DirectionToWorld({request.x, 0, request.y});
  moveDirection.y = 0;
  const glm::vec3 desired =
      moveDirection * speed * speedAmtX * speedAmtY * crouchSpeedAmt * proneSpeedAmt * zoomSpeedAmt;
  const glm::vec3 current = RigidbodyComponent->velocity();
  const float maxChange = static_cast<float>(maxVelocityChange);
  // The change needed to reach the wanted velocity, limited per axis and step, so the player
  // speeds up and brakes gradually. The vertical part is cleared to leave jumps and falls to
  // gravity.
  velocityChange = desired - current;
  velocityChange.x = Clamp(velocityChange.x, -maxChange, maxChange);
  velocityChange.z = Clamp(velocityChange.z, -maxChange, maxChange);
  velocityChange.y = 0;
  if (climbing) {
    float wanted = 0;
    // Later lines win: crouch (down) beats jump (up), which beats forward input with the look.
    // With none of them wanted is 0, and subtracting current.y holds the climber still.
    if (inputY > 0.1f) wanted = verticalSpeedAmt;
    if (input.jumpHold) wanted = climbSpeed * 0.75f;
    if (input.crouchHold) wanted = -climbSpeed * 0.75f;
    velocityChange.y = wanted - current.y;
  } else if (swimming && !jumping) {
    const bool settled = now - swimStartTime > 0.2;
    // For the first 0.2 s in the water the vertical speed is left alone, so a dive keeps its
    // plunge, unless a landing was noted less than 0.3 s ago.
    if (settled || (now - landStartTime < 0.3)) {
      velocityChange.y =
          (inputY > 0.1f ? verticalSpeedAmt : 0.0f) + swimmingVerticalSpeed - current.y;
    }
  }
  // Both the contact and the slope ray must find it too steep; then no push is given, and the
  // player cannot walk up it.
  if (capsuleTooSteep && rayTooSteep && !inWater && !climbing) return;
  RigidbodyComponent->ChangeVelocity(velocityChange);
}

void PlayerMotor::Gravity(float dt) {
  // 18.
  engine::RigidBody& body = *RigidbodyComponent;
  InputControl& input = *InputComponent;
  const double now = Now();
  if (!climbing && !swimming) {
    body.gravityScale = 1;
    if ((!crouched && !prone) || !grounded) {
      const glm::vec3 g = engine().Service<PhysicsWorld>().gravity();
      // A second gravity on top of the body's own, making falls heavier and holding a standing
      // player to the ground. Crouched or prone on the ground it is left out.
      body.ApplyForce(g * body.mass);
    }
    return;
  }
  // In water and on ladders the body is weightless, and Drive alone sets its vertical speed.
  body.gravityScale = 0;
  if (swimming) {
    float target = 0;
    if (input.jumpPress && belowWater) {
      target = 3;
      // Swimming up with the breath held blocks jumping until the player is at the surface with
      // the jump press ended, so the same press cannot launch it out of the water.
      if (holdingBreath) canWaterJump = false;
    } else if (input.crouchHold) {
      target = -3;
    } else if (belowWater) {
      target = -0.2f;
    }
    if (!belowWater && !input.jumpPress) canWaterJump = true;
    // Eases at 4 m/s per second, so reaching the rise of 3 from rest takes 0.75 s. Drive has
    // already run, so the value takes effect in the next step.
    swimmingVerticalSpeed = StepTowards(swimmingVerticalSpeed, target, 4 * dt);
    (void)now;
  }
}

void PlayerMotor::PaceFootsteps() {
  // The motor paces the steps: one sound per stride walked on the ground, longer when running.
  const glm::vec3 pos = transform().position();
  glm::vec3 moved = pos - lastPosition;
  // Updated before the early returns, or the first step after standing still would count all the
  // movement in between.
  lastPosition = pos;
  if (!climbing) moved.y = 0;
  if (!FootstepsComponent || !(grounded || climbing || swimming) || !moving) {
    strideDistance = 0;
    return;
  }
  // A teleport (recentring, a scripted move) is not a stride.
  const float d = glm::length(moved);
  // Compares metres in one step with a speed per second: at 9 m/s a 0.02 s step covers 0.18 m, so
  // more than 9 m can only be a jump in position.
  if (d > sprintSpeed) return;
  strideDistance += d;
  const float stride = canRun ? footstepRunStride : footstepStride;
  if (strideDistance >= stride) {
    // Keeps the remainder, so the rhythm stays even: 2.1 m with a stride of 2 carries 0.1 into the
    // next.
    strideDistance -= stride;
    FootstepsComponent->FootstepSfx();
  }
}

// ---- contacts ---------------------------------------------------------------------------------

void PlayerMotor::TouchContact(const engine::Contact& contact) {
  const glm::vec3 feet = Feet();
  const float atFeet = feet.y + capsuleCheckRadius;
  bool footContact = false;
  for (const engine::TouchPoint& p : contact.points) {
    // Points within one check radius above the feet lie on the capsule's rounded bottom and count
    // as standing on something; higher ones are side contacts.
    if (p.point.y < atFeet) {
      footContact = true;
      lowpos = std::min(lowpos, p.point.y);
    }
  }
  const float angle = SlopeAngle(contact.normal);
  // A steep surface under the feet (not a wall beside them).
  capsuleTooSteep = angle >= static_cast<float>(slopeLimit) && !inWater && lowpos < feet.y + 0.2f;
  if (footContact && angle < PLATFORM_MAX_SLOPE) {
    SceneObject* floor = MovingFloorOf(contact.object);
    // Contacts repeat while they last, so a request is made only for a floor the player is not on
    // yet. A new floor replaces the old one directly.
    if (floor && (!playerParented || platform_.get() != floor)) {
      platform_ = floor;
      wantParented_ = true;
      parentPending_ = true;
    }
  }
}

void PlayerMotor::OnContactBegin(const engine::Contact& contact) {
  TouchContact(contact);
}

void PlayerMotor::OnContactOngoing(const engine::Contact& contact) {
  TouchContact(contact);
}

void PlayerMotor::OnContactEnd(const engine::Contact& contact) {
  SceneObject* floor = MovingFloorOf(contact.object);
  // Leaving the old floor after stepping onto another is ignored, because platform_ already names
  // the new one.
  if (floor && playerParented && floor == platform_.get()) {
    wantParented_ = false;
    parentPending_ = true;
  }
  parentState = false;
  capsuleTooSteep = false;
  inWater = false;
  // TouchContact can only lower lowpos, so it is raised to the body's origin here for the next
  // contact to start afresh.
  lowpos = transform().position().y;
}

engine::Collider* PlayerMotor::sphereCollider() const {
  return sphereCol.get();
}

QM_REGISTER_COMPONENT(PlayerMotor)

}  // namespace qm::game

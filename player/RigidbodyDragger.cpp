/*
 * Every frame the use button is timed and, once it has been held long enough, a ray goes out along
 * the view. A body it meets that is not kinematic is tied by a spring to a kinematic hand object,
 * and the DragObject routine then moves that hand frame by frame until some condition ends the
 * carry. dragState keeps a second pick from starting while one runs, and pressButtonUpState blocks
 * new attempts until the button comes up. DropObject undoes the carry and can run from the routine
 * or from a contact.
 */
#include "player/RigidbodyDragger.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringLink.h"
#include "engine/render/Camera.h"
#include "player/CameraControl.h"
#include "player/InputControl.h"
#include "player/IronSights.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/WeaponBehaviour.h"

namespace qm::game {

void RigidbodyDragger::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("spring", spring);
  v.Field("damper", damper);
  v.Field("drag", drag);
  v.Field("angularDrag", angularDrag);
  v.Field("distance", distance);
  v.Field("reachDistance", reachDistance);
  v.Field("attachToCenterOfMass", attachToCenterOfMass);
  v.Field("dropOnPlayerCollision", dropOnPlayerCollision);
  v.Field("layersToDrag", layersToDrag);
  v.Field("mainCamTransform", mainCamTransform);
}

void RigidbodyDragger::DescribeMethods(MethodTable& m) {
  m.Method("DropObject", &RigidbodyDragger::DropObject);
}

void RigidbodyDragger::OnStart() {
  FPSWalkerComponent = Get<PlayerMotor>();
  IronsightsComponent = Get<IronSights>();
  FPSPlayerComponent = Get<PlayerCharacter>();
  InputComponent = Get<InputControl>();
  if (!mainCamTransform) {
    if (engine::Camera* cam = engine::Camera::Main(engine())) mainCamTransform = &cam->object();
  }
  // These defaults give a factor of one when there is no motor, so the reach stays as set.
  float heightMod = 0;
  float height = 2;
  if (PlayerMotor* motor = FPSWalkerComponent.get()) {
    heightMod = motor->playerHeightMod;
    height = motor->CapsuleHeight();
  }
  // The reach grows with the share of the capsule height that the modifier makes up. With
  // reachDistance 2.5, a modifier of 0.5 and a height of 2, it becomes 2.5 / 0.75, about 3.33.
  reachDistanceAmt = reachDistance / (1 - heightMod / height);
}

// The spring's connected body is the one record of what is being carried, so this is null both
// before the first pick and after a drop.
engine::RigidBody* RigidbodyDragger::carried() const {
  return springJoint ? springJoint->connectedBody.get() : nullptr;
}

bool RigidbodyDragger::Aimed() const {
  return FPSPlayerComponent && FPSPlayerComponent->zoomed;
}

bool RigidbodyDragger::Alive() const {
  return !FPSPlayerComponent || FPSPlayerComponent->hitPoints >= 1;
}

float RigidbodyDragger::Reach() const {
  const CameraControl* cam = mainCamTransform ? mainCamTransform->Get<CameraControl>() : nullptr;
  return reachDistanceAmt + (cam ? cam->zoomDistance : 0.0f);
}

// Outside third person the current weapon's look direction wins, so the pick follows where the
// weapon points. In third person, or with no weapon, the camera's forward axis is used, and this
// object's own when there is no camera.
glm::vec3 RigidbodyDragger::LookDirection() const {
  const CameraControl* cam = mainCamTransform ? mainCamTransform->Get<CameraControl>() : nullptr;
  if (!cam || !cam->thirdPersonActive) {
    const WeaponBehaviour* weapon =
        FPSPlayerComponent ? FPSPlayerComponent->WeaponBehaviorComponent.get() : nullptr;
    if (weapon) return weapon->weaponLookDirection;
  }
  return mainCamTransform ? mainCamTransform->transform().forward() : transform().forward();
}

void RigidbodyDragger::TrackUseButton() {
  // The use button's press and release times, kept here and on the player character.
  InputControl* input = InputComponent.get();
  if (!input) return;
  const double now = clock().time();
  // Only the change from the previous frame counts as a press, so the time stays fixed while the
  // button is held.
  if (input->useHold && !useWasHeld_) {
    usePressTime = now;
    if (FPSPlayerComponent) FPSPlayerComponent->usePressTime = now;
  } else if (!input->useHold && useWasHeld_) {
    useReleaseTime = now;
    pressButtonUpState = false;
    if (FPSPlayerComponent) FPSPlayerComponent->useReleaseTime = now;
  }
  useWasHeld_ = input->useHold;
}

void RigidbodyDragger::OnFrame() {
  TrackUseButton();
  InputControl* input = InputComponent.get();
  if (!input || !mainCamTransform) return;
  const double now = clock().time();
  // 1.
  if (!input->useHold || now - usePressTime < HOLD_BEFORE_PICK ||
      now - useReleaseTime < HOLD_BEFORE_PICK || dragState || pressButtonUpState || Aimed() ||
      !Alive()) {
    return;
  }
  // 2, 3.
  dragDirRayCast = LookDirection();
  const glm::vec3 from = mainCamTransform->transform().position();
  auto hit = engine().Service<engine::PhysicsWorld>().Raycast(
      from, dragDirRayCast, Reach(), static_cast<std::uint32_t>(layersToDrag));
  if (!hit || !hit->body || hit->body->kinematic) {
    // A miss spends the press.
    pressButtonUpState = true;
    useReleaseTime = -8;
    if (FPSPlayerComponent) FPSPlayerComponent->useReleaseTime = -8;
    return;
  }
  // The hand is made at the first pick and reused afterwards. Being kinematic and weightless, it
  // goes only where DragObject sends it, while the spring pulls the body after it.
  if (!springJoint) {
    SceneObject& hand = engine().CreateObject("Rigidbody dragger");
    engine::RigidBody& body = hand.Add<engine::RigidBody>();
    body.kinematic = true;
    body.gravityScale = 0;
    springJoint = &hand.Add<engine::SpringLink>();
  }
  engine::SpringLink& joint = *springJoint;
  // The hand starts at the hit point. Unless the centre of mass is used as the anchor, both ends
  // of the spring then coincide and the pick begins without a jerk.
  joint.transform().SetPosition(hit->point);
  joint.anchor = glm::vec3(0);
  joint.connectedAnchor = attachToCenterOfMass ? hit->body->centerOfMass
                                               : hit->body->transform().PointToLocal(hit->point);
  joint.spring = spring;
  joint.damper = damper;
  joint.maxDistance = distance;
  joint.connectedBody = hit->body;
  // The hit distance becomes the holding distance, so a body grabbed 2 m away is held 2 m in front
  // of the view.
  StartRoutine(DragObject(hit->distance), "DragObject");
}

Routine RigidbodyDragger::DragObject(float hitDistance) {
  engine::RigidBody* body = carried();
  // The body's own damping is saved before the carry values replace it. Saving while dragState is
  // set could store the raised values as the originals.
  if (body && !dragState) {
    oldDrag = body->linearDamping;
    oldAngularDrag = body->angularDamping;
    dragState = true;
  }
  // A body hanging without gravity gets it switched on at the first pick, with a sound if it has
  // one. This is not undone on dropping. The pitch follows the time scale: at half speed it lies
  // between 0.375 and 0.5.
  if (body && body->gravityScale == 0) {
    engine::SoundSource* source = body->Get<engine::SoundSource>();
    if (source && source->enabled()) {
      const float ts = clock().timeScale();
      source->pitch = engine().random().Range(0.75f * ts, ts);
      source->Play();
    }
    body->gravityScale = 1;
  }
  if (body) {
    body->linearDamping = drag;
    body->angularDamping = angularDrag;
  }
  for (;;) {
    InputControl* input = InputComponent.get();
    // Read again after each wait, because DropObject may have emptied the spring in the meantime.
    body = carried();
    const double now = clock().time();
    if (!input || !input->useHold || now - usePressTime <= HOLD_BEFORE_PICK || !body || Aimed() ||
        !FPSPlayerComponent || FPSPlayerComponent->hitPoints <= 0 || !mainCamTransform) {
      break;
    }
    dragDirRay = LookDirection();
    const glm::vec3 from = mainCamTransform->transform().position();
    if (engine::RigidBody* hand = springJoint->Get<engine::RigidBody>()) {
      hand->SetTargetPosition(from + dragDirRay * hitDistance);
    }
    // The distance runs from the camera to the body, not to the hand, so it grows when an obstacle
    // holds the body back. With a reach of 2.5 the limit is 3.5 m.
    if (glm::length(body->transform().position() - from) >= SNAG_FACTOR * Reach()) break;
    if (FPSWalkerComponent) FPSWalkerComponent->holdingObject = true;
    co_await NextFrame();
  }
  // If the spring is already empty there is no body left to restore, and only the motor has to be
  // told.
  if (carried()) {
    DropObject();
  } else if (FPSWalkerComponent) {
    FPSWalkerComponent->holdingObject = false;
    FPSWalkerComponent->dropTime = clock().time();
  }
  dragState = false;
  // The press that ended the carry is spent, so a button still held does not pick the body up
  // again.
  pressButtonUpState = true;
}

void RigidbodyDragger::DropObject() {
  if (FPSWalkerComponent) {
    FPSWalkerComponent->holdingObject = false;
    FPSWalkerComponent->dropTime = clock().time();
  }
  // The damping must be restored before the spring lets go, since carried() finds the body through
  // the spring.
  if (engine::RigidBody* body = carried()) {
    body->linearDamping = oldDrag;
    body->angularDamping = oldAngularDrag;
  }
  if (springJoint) springJoint->connectedBody.Reset();
  dragState = false;
}

void RigidbodyDragger::OnContactBegin(const engine::Contact& contact) {
  // The null test matters: a contact without a body would otherwise equal carried() when nothing
  // is held.
  if (dropOnPlayerCollision && contact.body && contact.body == carried()) DropObject();
}

QM_REGISTER_COMPONENT(RigidbodyDragger)

}  // namespace qm::game

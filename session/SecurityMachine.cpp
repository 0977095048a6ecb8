/*
 * Takes a machine from the player's approach through unlocking to a single finish. The trigger
 * callbacks register it with the session controller and release it, UnlockedSecurity opens the
 * next stage, and OnFrame finishes a plain machine at once or slides a door until it arrives.
 * Finish applies the results and switches the component off. The stage lives in the flags
 * isRegisteredToGC, isUnLocked, isMoving and finished_, which the callbacks and the frame step
 * test before acting.
 */
#include "session/SecurityMachine.h"

#include <glm/geometric.hpp>

#include "engine/audio/SoundSource.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "session/GameController.h"

namespace qm::game {

void SecurityMachine::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("isObjectiveMachine", isObjectiveMachine);
  v.Field("objectiveIndex", objectiveIndex);
  v.Field("isDoor", isDoor);
  v.Field("movingObject", movingObject);
  v.Field("targetPosition", targetPosition);
  v.Field("cameraPos", cameraPos);
  v.Field("thirdPersonPos", thirdPersonPos);
  v.Field("speed", speed);
  v.Field("count", count);
  v.Field("animOffset", animOffset);
  v.Field("objectsToActive", objectsToActive);
  v.Field("objectsToDeActive", objectsToDeActive);
  v.Field("initialPosition", initialPosition);
  v.Field("isUnLocked", isUnLocked);
  v.Field("isRegisteredToGC", isRegisteredToGC);
  v.Field("isMoving", isMoving);
  v.Field("myCollider", myCollider);
}

void SecurityMachine::DescribeMethods(MethodTable& m) {
  m.Method("UnlockedSecurity", &SecurityMachine::UnlockedSecurity);
  m.Method("SetSecurityMachineStatus", &SecurityMachine::SetSecurityMachineStatus);
}

void SecurityMachine::OnCreate() {
  if (isDoor) initialPosition = movingObject;
  myCollider = Get<engine::Collider>();
  if (!myCollider) Log::Debug("session", "{}: the machine has no trigger", object().Path());
}

void SecurityMachine::OnTriggerBegin(engine::Collider& other) {
  if (other.object().tag != "Player" || isRegisteredToGC || isUnLocked || finished_) return;
  GameController* gc = GameController::instance.get();
  QM_FAIL_IF(!gc, "session", "{}: no session controller", object().Path());
  isRegisteredToGC = true;
  gc->RegisterThisSecurityMachineAttributes(this, cameraPos.get(), thirdPersonPos.get(),
                                            myCollider.get(), count);
}

void SecurityMachine::OnTriggerEnd(engine::Collider& other) {
  if (other.object().tag != "Player" || !isRegisteredToGC) return;
  isRegisteredToGC = false;
  if (GameController* gc = GameController::instance.get()) gc->UnRegisterThisSecurityMachine(this);
}

// Sets both flags that a door needs. SetSecurityMachineStatus(true) sets only isUnLocked, which is
// enough for a plain machine to finish but leaves a door standing, since its slide also waits for
// isMoving.
void SecurityMachine::UnlockedSecurity() {
  if (engine::Collider* trigger = myCollider.get()) trigger->SetEnabled(false);
  isMoving = true;
  if (auto* sound = Get<engine::SoundSource>()) sound->SetEnabled(false);
  isUnLocked = true;
}

void SecurityMachine::OnFrame() {
  if (!isUnLocked || finished_) return;
  if (!isDoor) {
    Finish();
    object().SetShown(false);
    return;
  }
  if (!isMoving) return;
  SceneObject* part = movingObject.get();
  QM_FAIL_IF(!part || !targetPosition, "session", "{}: the door has no moving part or target",
             object().Path());
  // The enabled check limits this to the first frame of the slide; later frames leave the running
  // source alone.
  if (auto* slide = part->Get<engine::SoundSource>(); slide && !slide->enabled())
    slide->SetEnabled(true);
  const glm::vec3 target = targetPosition->transform().localPosition();
  part->transform().SetLocalPosition(
      engine::StepTowards(part->transform().localPosition(), target, speed * clock().frameTime()));
  // At speed 1, a part 2 units from the target arrives after about 1.9 s, when less than 0.1 is
  // left. At speed 0 it stays short of the target and Finish does not run.
  if (glm::distance(part->transform().localPosition(), target) < ARRIVED_DISTANCE) {
    part->SetShown(false);
    Finish();
  }
}

// finished_ is set first, so a trigger entry caused by the steps below cannot register the machine
// again. The configured objects switch even without a session controller.
void SecurityMachine::Finish() {
  finished_ = true;
  isMoving = false;
  for (const Ref<SceneObject>& shown : objectsToActive)
    if (shown) shown->SetShown(true);
  for (const Ref<SceneObject>& hidden : objectsToDeActive)
    if (hidden) hidden->SetShown(false);
  if (GameController* gc = GameController::instance.get()) {
    gc->EnableFirstPerson();
    if (isObjectiveMachine) gc->CompleteObjective(objectiveIndex);
    // Reads the flag before it is cleared below; a machine the player has already walked away from
    // was released in OnTriggerEnd and is skipped here.
    if (isRegisteredToGC) gc->UnRegisterThisSecurityMachine(this);
  }
  isRegisteredToGC = false;
  SetEnabled(false);
}

QM_REGISTER_COMPONENT(SecurityMachine)

}  // namespace qm::game

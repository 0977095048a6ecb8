#pragma once
// A machine the player unlocks by standing at it and holding the HUD's unlock button until the
// bar fills. Walking into its trigger makes it the session's current machine (the unlock button
// comes up), walking out lets go of it. Once unlocked, a plain machine finishes at once and
// disappears; a door first slides its moving part to the target, at speed local units per
// scaled second, and then hides the part. Finishing shows and hides the configured objects,
// gives the first-person view back, completes its objective if it has one and lets go of the
// session; a finished machine never registers again.
//
// It steps before the HUD (FRAME_PRIORITY), so the bar that fills in one frame finishes the
// machine in the next.
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

class SecurityMachine : public Component {
  QM_COMPONENT(SecurityMachine, Component)
 public:
  static constexpr int FRAME_PRIORITY = -10;
  static constexpr float ARRIVED_DISTANCE = 0.1f;  // local units from the door's target

  bool isObjectiveMachine = false;
  int objectiveIndex = 1;  // 1-based
  bool isDoor = false;
  Ref<SceneObject> movingObject;    // the door's moving part; its audio source is the slide
  Ref<SceneObject> targetPosition;  // under the moving part's parent: compared by local position
  Ref<SceneObject> cameraPos;       // the third-person camera's pose during the hold
  Ref<SceneObject> thirdPersonPos;  // the player's third-person body's pose
  float speed = 1;                  // local units per scaled second
  int count = 100;                  // the unlock bar's maximum
  float animOffset = 0;             // the body's "State" during the hold
  std::vector<Ref<SceneObject>> objectsToActive;
  std::vector<Ref<SceneObject>> objectsToDeActive;
  Ref<SceneObject> initialPosition;  // the moving part, taken at creation
  bool isUnLocked = false;
  bool isRegisteredToGC = false;
  bool isMoving = false;
  Ref<engine::Collider> myCollider;  // the trigger on this object, found at creation

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void UnlockedSecurity();
  SceneObject* GetCamTransform() const { return cameraPos.get(); }
  SceneObject* GetCharacterTransform() const { return thirdPersonPos.get(); }
  float GetAnimOffset() const { return animOffset; }
  void SetSecurityMachineStatus(bool status) { isUnLocked = status; }
  bool finished() const { return finished_; }

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Finish();

  bool finished_ = false;
};

}  // namespace qm::game

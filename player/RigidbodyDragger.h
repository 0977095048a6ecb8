#pragma once
// Lets the player pick up and carry loose physics objects: holding the use button while looking
// at a body on one of `layersToDrag` within reach hangs it on a spring from a point in front of
// the view, until the button is released, the player aims, or the body snags more than 1.4 ×
// the reach away. While something is carried the motor lowers the weapon. On the player.
//
// A tap shorter than 0.3 s never picks anything; a hold that finds nothing is spent until the
// button is released. Distances in metres, times in scaled seconds.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class RigidBody;
class SpringLink;
struct Contact;
}  // namespace qm::engine

namespace qm::game {

class CameraControl;
class InputControl;
class IronSights;
class PlayerCharacter;
class PlayerMotor;

class RigidbodyDragger : public Component {
  QM_COMPONENT(RigidbodyDragger, Component)
 public:
  static constexpr float HOLD_BEFORE_PICK = 0.3f;  // seconds the button must be held
  static constexpr float SNAG_FACTOR = 1.4f;       // carried beyond this × reach: dropped

  Ref<PlayerMotor> FPSWalkerComponent;
  Ref<IronSights> IronsightsComponent;
  Ref<PlayerCharacter> FPSPlayerComponent;
  Ref<InputControl> InputComponent;
  float spring = 75;
  float damper = 1;
  float drag = 10;
  float angularDrag = 5;
  float distance = 0;  // slack of the spring
  float reachDistance = 2.5f;
  float reachDistanceAmt = 2.5f;
  bool attachToCenterOfMass = false;
  Ref<engine::SpringLink> springJoint;
  float oldDrag = 0;
  float oldAngularDrag = 0;
  bool dragState = false;
  glm::vec3 dragDirRayCast{0, 0, 1};
  glm::vec3 dragDirRay{0, 0, 1};
  bool dropOnPlayerCollision = false;
  int layersToDrag = 0;  // layer mask; nothing by default
  Ref<SceneObject> mainCamTransform;
  // The use press is spent (a miss, or the end of a carry) until the button is released.
  bool pressButtonUpState = false;
  double usePressTime = 0;     // when the use button last went down
  double useReleaseTime = -8;  // when it last went up

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void DropObject();
  engine::RigidBody* carried() const;

  void OnContactBegin(const engine::Contact& contact) override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Routine DragObject(float hitDistance);
  glm::vec3 LookDirection() const;
  float Reach() const;
  bool Aimed() const;
  bool Alive() const;
  void TrackUseButton();

  bool useWasHeld_ = false;
};

}  // namespace qm::game

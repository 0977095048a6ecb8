#pragma once
// A floor that slides back and forth between two points along its own (-x, z) diagonal, for
// ever, from a routine started at creation. The motor parents a player standing on it; shell
// casings that land on it go back to the pool. Give it a kinematic rigid body so that it
// carries what rests on it. Speeds in metres per 1/60 s frame.
#include "common/GameCommon.h"

namespace qm::engine {
struct Contact;
}

namespace qm::game {

class MovingPlatform : public Component {
  QM_COMPONENT(MovingPlatform, Component)
 public:
  Ref<SceneObject> pointA;  // the z-lowest end
  Ref<SceneObject> pointB;  // the z-highest end
  float speed = 1;
  float direction = 1;
  Ref<SceneObject> myTransform;

  void VisitFields(FieldVisitor& v) override;
  void OnContactBegin(const engine::Contact& contact) override;

 protected:
  void OnCreate() override;

 private:
  Routine Move();
};

// Both moving floors return shell casings (layer 12, with a ShellEjector) that land on them to
// the object pool.
void RecycleShellOnFloor(SceneObject* other);

}  // namespace qm::game

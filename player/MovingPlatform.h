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

// The moving floors (platforms and elevators) in play in this process: created in a scene and
// not yet destroyed. While there are none, nothing the player touches is one or hangs under
// one, so the motor does not climb a touched object's parents to look for one. Each floor owns
// a mark and sets it at creation; the mark leaves the count with the floor.
class MovingFloorMark {
 public:
  MovingFloorMark() = default;
  MovingFloorMark(const MovingFloorMark&) = delete;
  MovingFloorMark& operator=(const MovingFloorMark&) = delete;
  ~MovingFloorMark() {
    if (counted_) --inPlay_;
  }
  void Set() {
    if (counted_) return;
    counted_ = true;
    ++inPlay_;
  }
  static bool AnyInPlay() { return inPlay_ > 0; }

 private:
  static inline int inPlay_ = 0;
  bool counted_ = false;
};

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
  MovingFloorMark inPlay_;
};

// Both moving floors return shell casings (layer 12, with a ShellEjector) that land on them to
// the object pool.
void RecycleShellOnFloor(SceneObject* other);

}  // namespace qm::game

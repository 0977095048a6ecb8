#pragma once
// A lift floor that travels along its own up axis between its start height (the top) and
// pointB's height (the bottom), for ever, from a routine started at creation. The motor parents
// a player standing on it. Give it a kinematic rigid body. Speeds in metres per 1/60 s frame.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "player/MovingPlatform.h"

namespace qm::engine {
struct Contact;
}

namespace qm::game {

class Elevator : public Component {
  QM_COMPONENT(Elevator, Component)
 public:
  Ref<SceneObject> pointB;    // the bottom
  glm::vec3 pointA{0, 0, 0};  // its own position at start: the top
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

}  // namespace qm::game

#pragma once
// The stand-alone enemy's run: when it notices the player it runs to the next of moveToPoints
// at 3 m/s (after firstRunDelay when that is entry 0), then hands back to its EnemyController,
// which only aims from then on.
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class EnemyRunToPoints : public Component {
  QM_COMPONENT(EnemyRunToPoints, Component)
 public:
  std::vector<glm::vec3> moveToPoints;  // world
  int currentPointIndex = 0;
  float firstRunDelay = 0;  // seconds before a run to entry 0

  static constexpr float RUN_SPEED = 3;           // metres per second
  static constexpr float ARRIVE_DISTANCE = 0.1f;  // metres

  void VisitFields(FieldVisitor& v) override;

  void moveToNextPoint();
  Routine runTowardsPoint();
};

}  // namespace qm::game

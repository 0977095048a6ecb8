#pragma once
// The runner role: the enemy runs from point to point of moveToPoints (entry 0 is where it was
// placed), stays at each for a while firing, and after the last point runs back to its start,
// or with stopAtLast stays at the last point firing for good. It does not turn toward the
// player while it runs.
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/EnemyRole.h"

namespace qm::game {

class RunnerEnemy : public EnemyRole {
  QM_COMPONENT(RunnerEnemy, EnemyRole)
 public:
  std::vector<glm::vec3> moveToPoints;     // world; entry 0 becomes the start position
  int currentPointIndex = 0;               // the point run to last
  float startDelay = 0;                    // seconds from noticing the player to the first run
  float stayTimeMin = 0, stayTimeMax = 0;  // seconds firing at each point
  bool stopAtLast = false;

  static constexpr float RUN_SPEED = 4;           // metres per second
  static constexpr float ARRIVE_DISTANCE = 0.1f;  // metres

  void VisitFields(FieldVisitor& v) override;

  // Waits startWait seconds (the stay at the current point), then runs to the next point.
  Routine runAtPoint(float startWait);
  void deadAction() override;

 protected:
  void OnEnabled() override;
  void StartRoleCycle() override;
};

}  // namespace qm::game

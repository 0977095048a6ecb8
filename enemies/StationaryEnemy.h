#pragma once
// The stationary role: the enemy stands where it was placed and fires every fireSpeed seconds
// from fireSpeed after noticing the player, until death or a flash.
#include "enemies/EnemyRole.h"

namespace qm::game {

class StationaryEnemy : public EnemyRole {
  QM_COMPONENT(StationaryEnemy, EnemyRole)
 protected:
  void StartRoleCycle() override { ScheduleFire(); }
};

}  // namespace qm::game

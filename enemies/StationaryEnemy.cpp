#include "enemies/StationaryEnemy.h"

namespace qm::game {

QM_REGISTER_COMPONENT(StationaryEnemy)

}  // namespace qm::game

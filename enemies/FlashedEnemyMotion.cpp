/*
 * Registers a component that adds no behaviour of its own.
 */
#include "enemies/FlashedEnemyMotion.h"

namespace qm::game {

QM_REGISTER_COMPONENT(FlashedEnemyMotion)

}  // namespace qm::game

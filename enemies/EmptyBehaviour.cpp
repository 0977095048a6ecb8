/*
 * Registers a component that adds no fields or logic itself.
 */
#include "enemies/EmptyBehaviour.h"

namespace qm::game {

QM_REGISTER_COMPONENT(EmptyBehaviour)

}  // namespace qm::game

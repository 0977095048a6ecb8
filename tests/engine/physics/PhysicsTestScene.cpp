/*
 * Registers the components PhysicsLog and StepMover with the engine's macro.
 */
#include "PhysicsTestScene.h"

namespace qm::engine::testing {
QM_REGISTER_COMPONENT(PhysicsLog)
QM_REGISTER_COMPONENT(StepMover)
}  // namespace qm::engine::testing

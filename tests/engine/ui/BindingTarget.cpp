/*
 * Registers BindingTarget so that scene files can create it.
 */
#include "BindingTarget.h"

namespace qm::engine::testing {

QM_REGISTER_COMPONENT(BindingTarget)

}  // namespace qm::engine::testing

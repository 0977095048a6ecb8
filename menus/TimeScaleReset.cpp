/*
 * Sets the clock's scale to 1 once, in OnStart.
 */
#include "menus/TimeScaleReset.h"

#include "engine/core/Clock.h"

namespace qm::game {

void TimeScaleReset::OnStart() {
  clock().SetTimeScale(1);
}

QM_REGISTER_COMPONENT(TimeScaleReset)

}  // namespace qm::game

/*
 * Scales each turn by the frame's time, so speed does not depend on frame rate.
 */
#include "app/demo/Spinner.h"

#include "engine/core/Clock.h"
#include "engine/core/Transform.h"

namespace qm::demo {

void Spinner::OnFrame() {
  const float step = degreesPerSecond * clock().frameTime();
  transform().Rotate({0, step, 0});
  turnedDegrees += step;
}

QM_REGISTER_COMPONENT(Spinner)

}  // namespace qm::demo

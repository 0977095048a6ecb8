/*
 * The yaw step scales with frame time: a 0.05 s frame turns 3 degrees.
 */
#include "player/WeaponRotation.h"

#include "engine/core/Clock.h"

namespace qm::game {

void WeaponRotation::OnFrame() {
  transform().Rotate({0, DEGREES_PER_SECOND * clock().frameTime(), 0});
}

QM_REGISTER_COMPONENT(WeaponRotation)

}  // namespace qm::game

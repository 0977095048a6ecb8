#pragma once
// A turn of a transform about a world point, as Transform::RotateAbout makes it, for the weapon
// rig's pivots that turn every frame. The world rotation is read before the transform moves:
// moving leaves it as it was, and read after the move it would cost another working out of the
// world pose. Same operations in the same order, so the pose is the one RotateAbout gives, to
// the bit. Angles in degrees, the axis in world space.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

void TurnAbout(Transform& transform, glm::vec3 point, glm::vec3 axis, float degrees);

}  // namespace qm::game

/*
 * Applies one rotation to both the offset from the point and the orientation, so a transform at
 * the point turns in place.
 */
#include "player/TurnAbout.h"

#include "engine/math/Rotation.h"

namespace qm::game {

void TurnAbout(Transform& transform, glm::vec3 point, glm::vec3 axis, float degrees) {
  const glm::quat delta = engine::RotationAbout(degrees, axis);
  const glm::quat turned = delta * transform.rotation();
  transform.SetPosition(point + delta * (transform.position() - point));
  transform.SetRotation(turned);
}

}  // namespace qm::game

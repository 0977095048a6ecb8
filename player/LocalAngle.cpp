#include "player/LocalAngle.h"

#include <cstring>

namespace qm::game {

float LocalAngle::Of(const Transform& transform) {
  const glm::quat rotation = transform.localRotation();
  // By the bits, as the transform's own reading: -0 for 0 can read otherwise through atan2.
  if (!known_ || std::memcmp(&rotation, &from_, sizeof(rotation)) != 0) {
    from_ = rotation;
    degrees_ = engine::EulerAngleOf(rotation, axis_);
    known_ = true;
  }
  return degrees_;
}

}  // namespace qm::game

#pragma once
// One Euler angle of a transform's local rotation, to the bit the angle localEulerAngles()
// gives, for the weapon rig's parts that read a single angle of a part that turns every frame:
// it takes only the arc tangents that angle needs, and reads again only when the rotation's
// bits have changed (a rotation at rest reads as it did).
#include <glm/gtc/quaternion.hpp>

#include "common/GameCommon.h"
#include "engine/math/Rotation.h"

namespace qm::game {

class LocalAngle {
 public:
  explicit LocalAngle(engine::EulerAxis axis) : axis_(axis) {}

  // Degrees in [0, 360).
  float Of(const Transform& transform);

 private:
  engine::EulerAxis axis_;
  glm::quat from_{1, 0, 0, 0};
  float degrees_ = 0;
  bool known_ = false;
};

}  // namespace qm::game

#pragma once
// A turn of an enemy toward what it faces, worked out once and kept while its inputs stay the
// same to the bit. An enemy that has come round to a target standing still gets the same
// direction, rotation and rate every frame, and a facing and a slerp cost square roots and an
// arc cosine; a kept turn is the very rotation a fresh one gives. The transform's stamp taken
// after the turn was set tells that nothing here or above has moved since, so setting it again
// would change nothing.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <cstring>

#include "engine/core/Transform.h"

namespace qm::game {

class KeptTurn {
 public:
  // Sets self's rotation to work(from), from being its world rotation now; work must give the
  // same rotation for the same direction, from and rate.
  template <class Work>
  void Turn(engine::Transform& self, glm::vec3 direction, float rate, Work&& work) {
    const glm::quat from = self.rotation();
    if (known_ && SameBits(direction, direction_) && SameBits(from, from_) &&
        SameBits(rate, rate_)) {
      if (self.WorldChangeStamp() == stampAfter_) return;
    } else {
      direction_ = direction;
      from_ = from;
      rate_ = rate;
      turned_ = work(from);
      known_ = true;
    }
    self.SetRotation(turned_);
    stampAfter_ = self.WorldChangeStamp();
  }

 private:
  // -0 for 0 is another input: it can lead elsewhere through a division.
  template <class T>
  static bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }

  glm::vec3 direction_{0};
  glm::quat from_{1, 0, 0, 0};
  float rate_ = 0;
  glm::quat turned_{1, 0, 0, 0};
  std::uint64_t stampAfter_ = 0;
  bool known_ = false;
};

}  // namespace qm::game

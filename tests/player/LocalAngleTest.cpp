// A single angle of a part that turns every frame is read again only when the part's rotation
// has changed: after every change it must read what the transform's own Euler angles read.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "player/LocalAngle.h"

namespace qm::game::testing {
namespace {

bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof(float)) == 0;
}

TEST(LocalAngleTest, FollowsEveryChangeOfTheRotationToTheBit) {
  engine::Engine engine;
  SceneObject& parent = engine.CreateObject("Camera");
  Transform& part = engine.CreateObject("Pivot", &parent).transform();
  parent.transform().SetLocalRotation(engine::EulerToQuat({4, 170, 1}));
  LocalAngle pitch(engine::EulerAxis::Pitch), yaw(engine::EulerAxis::Yaw),
      roll(engine::EulerAxis::Roll);
  const glm::quat turned = engine::EulerToQuat({-1.3f, 2.9f, 12.5f});
  glm::quat nudged = turned;
  nudged.x = std::nextafter(nudged.x, 1.0f);
  const glm::quat steps[] = {
      glm::quat(1, 0, 0, 0),
      turned,
      turned,  // at rest
      nudged,  // the last bit of one component
      turned,  // back again
      engine::EulerToQuat({90, 30, 40}),
      glm::quat(1, -0.0f, 0, 0),
      // Turns of the same size about other axes: the same w, other x, y and z.
      engine::RotationAbout(30, {1, 0, 0}),
      engine::RotationAbout(30, {0, 1, 0}),
      engine::RotationAbout(30, {0, 0, 1}),
      engine::RotationAbout(-30, {0, 0, 1}),
  };
  for (const glm::quat& step : steps) {
    part.SetLocalRotation(step);
    const glm::vec3 all = part.localEulerAngles();
    EXPECT_TRUE(SameBits(pitch.Of(part), all.x)) << all.x;
    EXPECT_TRUE(SameBits(yaw.Of(part), all.y)) << all.y;
    EXPECT_TRUE(SameBits(roll.Of(part), all.z)) << all.z;
  }
  // The parent's turn is no change of the part's own rotation.
  parent.transform().SetLocalRotation(engine::EulerToQuat({0, 90, 0}));
  EXPECT_TRUE(SameBits(yaw.Of(part), part.localEulerAngles().y));
}

}  // namespace
}  // namespace qm::game::testing

// The weapon rig's turn about a point must leave the pose Transform::RotateAbout leaves, to the
// bit: the game's replays and state dumps are compared byte for byte, and the pivot and the
// weapon's roll turn every frame, so a last-bit difference would grow into another game.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "player/TurnAbout.h"

namespace qm::game::testing {
namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A turned and scaled parent with a turned child, as the camera, pivot and models hang.
struct Rig {
  Rig(engine::Engine& engine, const char* name)
      : parent(engine.CreateObject(name).transform()),
        child(engine.CreateObject("Child", &parent.object()).transform()) {
    parent.SetLocalPose({1.25f, 1.9f, -18.3f}, engine::EulerToQuat({3.7f, 171.2f, 0.4f}));
    parent.SetLocalScale({1, 1.5f, 1});
    child.SetLocalPose({0.11f, -0.27f, 0.35f}, engine::EulerToQuat({-1.3f, 2.9f, 12.5f}));
  }
  Transform& parent;
  Transform& child;
};

struct Turn {
  glm::vec3 point;
  glm::vec3 axis;
  float degrees;
};

class TurnAboutTest : public ::testing::TestWithParam<bool> {};

TEST_P(TurnAboutTest, LeavesThePoseRotateAboutLeavesToTheBit) {
  const bool worldReadFirst = GetParam();
  engine::Engine engine;
  Rig turned(engine, "Turned");
  Rig reference(engine, "Reference");
  const Turn turns[] = {{{1.2f, 1.7f, -18.1f}, {0, 1, 0}, 3.3f},
                        {{1.3f, 1.6f, -18.5f}, glm::normalize(glm::vec3(0.2f, 0.9f, -0.1f)), -0.7f},
                        {{0.9f, 2.1f, -17.9f}, {1, 0, 0}, 0.0f},
                        {{1.25f, 1.9f, -18.3f}, {0, 0, 1}, 1e-7f}};
  for (const Turn& turn : turns) {
    // A fresh world pose (read just before, as the rig reads the axis) or a stale one (the
    // parent moved since the last read).
    if (worldReadFirst) {
      (void)turned.child.rotation();
      (void)reference.child.rotation();
    } else {
      turned.parent.SetLocalPosition(turned.parent.localPosition() + glm::vec3(0, 0.01f, 0));
      reference.parent.SetLocalPosition(reference.parent.localPosition() + glm::vec3(0, 0.01f, 0));
    }
    TurnAbout(turned.child, turn.point, turn.axis, turn.degrees);
    reference.child.RotateAbout(turn.point, turn.axis, turn.degrees);
    EXPECT_TRUE(SameBits(turned.child.localPosition(), reference.child.localPosition()))
        << "after a turn of " << turn.degrees << " degrees";
    EXPECT_TRUE(SameBits(turned.child.localRotation(), reference.child.localRotation()))
        << "after a turn of " << turn.degrees << " degrees";
  }
}

INSTANTIATE_TEST_SUITE_P(WorldPose, TurnAboutTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "ReadJustBefore" : "StaleAfterAParentMove";
                         });

}  // namespace
}  // namespace qm::game::testing

// An enemy's kept turn must leave its transform exactly where a fresh turn would, whatever
// moved between two turns: the kept rotation is reused only for the same inputs, and skipped
// only while nothing here or above has moved since it was set.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "enemies/KeptTurn.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"

namespace qm::game {
namespace {

using engine::EulerToQuat;

glm::quat FreshTurn(glm::quat from, glm::vec3 direction, float rate) {
  return engine::Slerp(from, engine::RotationFacing(glm::normalize(direction)), rate);
}

// An enemy under a moving platform, and what it turns toward.
struct Turner {
  explicit Turner(engine::Engine& engine)
      : platform(engine.CreateObject("Platform").transform()),
        self(engine.CreateObject("Enemy", &platform.object()).transform()) {
    platform.SetLocalPose({2, 0, 1}, EulerToQuat({0, 20, 0}));
    self.SetLocalPose({0, 0, 3}, EulerToQuat({0, -70, 0}));
  }
  engine::Transform& platform;
  engine::Transform& self;
  glm::vec3 direction{4, 0, 1};
  float rate = 0.25f;
  glm::quat localBefore{1, 0, 0, 0};  // before the last turn
};

struct Between {
  std::string name;
  std::function<void(Turner&)> apply;
};

void PrintTo(const Between& between, std::ostream* out) {
  *out << between.name;
}

bool SameBits(glm::quat a, glm::quat b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class KeptTurnTest : public ::testing::TestWithParam<Between> {};

TEST_P(KeptTurnTest, TheTurnAfterTheChangeIsWhatAFreshTurnGives) {
  engine::Engine keptEngine;
  engine::Engine freshEngine;
  Turner kept(keptEngine);
  Turner fresh(freshEngine);
  KeptTurn turn;
  auto turnBoth = [&] {
    kept.localBefore = kept.self.localRotation();
    fresh.localBefore = fresh.self.localRotation();
    turn.Turn(kept.self, kept.direction, kept.rate,
              [&](glm::quat from) { return FreshTurn(from, kept.direction, kept.rate); });
    fresh.self.SetRotation(FreshTurn(fresh.self.rotation(), fresh.direction, fresh.rate));
  };
  // Two turns first, so that the kept one has inputs to match and a stamp to compare.
  turnBoth();
  turnBoth();
  for (int step = 0; step < 3; ++step) {
    GetParam().apply(kept);
    GetParam().apply(fresh);
    turnBoth();
    EXPECT_TRUE(SameBits(kept.self.localRotation(), fresh.self.localRotation())) << step;
    EXPECT_TRUE(SameBits(kept.self.rotation(), fresh.self.rotation())) << step;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptTurnTest,
    ::testing::Values(
        Between{"Nothing", [](Turner&) {}},
        Between{"TargetMoved", [](Turner& t) { t.direction.x -= 1.5f; }},
        Between{"RateChanged", [](Turner& t) { t.rate *= 0.5f; }},
        // Back to where the last turn started: the same inputs, yet the turn must be set.
        Between{"TurnedBackByHand",
                [](Turner& t) {
                  const glm::quat world = t.self.rotation();
                  t.self.SetLocalRotation(t.localBefore);
                  EXPECT_FALSE(SameBits(t.self.rotation(), world));
                }},
        Between{"PlatformTurnedAndBack",
                [](Turner& t) {
                  const glm::quat pose = t.platform.localRotation();
                  t.platform.Rotate({0, 15, 0});
                  t.platform.SetLocalRotation(pose);
                }},
        Between{"PlatformTurned",
                [](Turner& t) {
                  t.platform.Rotate({0, 15, 0});
                }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace qm::game

// The depot guards hear the player's rifle from the HUD's fire button, give up a player they
// lost, and a hunting zombie from the level's spawner runs the player down.
#include <gtest/gtest.h>

#include "enemies/NpcSpawner.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehaviour.h"
#include "tests/enemies/Level10Fixture.h"
#include "tests/enemies/NpcFixture.h"

namespace qm::game::testing {
namespace {

class HearingTest : public Level10Test {
 protected:
  static constexpr int FINGER = 3;

  void SetUp() override {
    Level10Test::SetUp();
    StandClear();
    engine.StepSeconds(2.5);   // past the first seconds: the rifle raised, the guards set going
    guard = &Brain("Guard2");  // at (0, 14) facing south, Guard1 between it and the start
    rifle = gc->playerWeapons->CurrentWeaponBehaviorComponent.get();
    ASSERT_NE(rifle, nullptr);
  }
  // A short burst on the HUD's fire button, away from the guards (the view looks north).
  void FireABurst() {
    glm::vec2 button = gc->shootBtn->Get<engine::UiRect>()->ScreenRect().center();
    engine::Input& fingers = engine.Service<engine::Input>();
    fingers.FingerDown(FINGER, button);
    engine.StepSeconds(0.3);
    fingers.FingerUp(FINGER);
    engine.StepFrame();
  }
  bool HeardWithin(double seconds) {
    return StepUntil([&] { return guard->heardPlayer; }, seconds);
  }

  NpcAI* guard = nullptr;
  WeaponBehaviour* rifle = nullptr;
};

// Behind the guard and 16 m from it, unseen until it hears the shots.
TEST_F(HearingTest, AnUnsilencedShotBringsTheGuardAndASilencedOneDoesNot) {
  struct Case {
    bool silent;
    bool heard;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.silent);
    TearDown();
    SetUp();
    PlacePlayer({0, 1, 30});
    engine.StepSeconds(3);  // the drop of the set-down is long over
    ASSERT_FALSE(guard->targetVisible);
    rifle->silentShots = c.silent;
    FireABurst();
    EXPECT_EQ(HeardWithin(1), c.heard);
    engine.StepSeconds(2);
    glm::vec3 to = PlayerAt() - guard->transform().position();
    glm::vec3 facing = guard->transform().forward();
    bool facesThePlayer =
        glm::dot(glm::normalize(glm::vec2(to.x, to.z)), glm::vec2(facing.x, facing.z)) > 0.9f;
    EXPECT_EQ(facesThePlayer, c.heard) << "it turns on him";
  }
}

TEST_F(HearingTest, AShotOlderThanTwoSecondsIsNotHeard) {
  struct Case {
    double secondsAfterTheShot;
    bool heard;
  };
  for (Case c : {Case{1.0, true}, Case{2.3, false}}) {
    SCOPED_TRACE(c.secondsAfterTheShot);
    TearDown();
    SetUp();
    PlacePlayer({0, 1, 50});  // 36 m off: out of earshot
    engine.StepSeconds(3);
    FireABurst();
    engine.StepSeconds(c.secondsAfterTheShot - 0.3);
    EXPECT_FALSE(guard->heardPlayer);
    PlacePlayer({0, 1, 30});  // within 30 m, behind it
    EXPECT_EQ(HeardWithin(0.4), c.heard);
  }
}

TEST_F(HearingTest, SixSecondsAfterLosingThePlayerTheGuardStopsAndGoesBackToItsPost) {
  glm::vec3 post = guard->startPosition;
  PlacePlayer({0, 1, 30});
  engine.StepSeconds(3);
  FireABurst();
  ASSERT_TRUE(HeardWithin(1));
  engine.StepSeconds(1);
  // Out of its sight behind the corridor's west wall, and the guard held where it stands.
  guard->runSpeed = 0;
  PlacePlayer({-12, 1, 10});
  double hidden = engine.clock().time();
  ASSERT_TRUE(StepUntil([&] { return !guard->target; }, 10));
  double gaveUp = engine.clock().time() - hidden;
  EXPECT_GT(gaveUp, 5);
  EXPECT_LT(gaveUp, 7);
  EXPECT_FALSE(guard->heardPlayer);
  EXPECT_TRUE(StepUntil(
      [&] { return Flat(guard->transform().position(), post) < guard->pickNextDestDist; }, 20));
}

using ZombieTest = Level10Test;

TEST_F(ZombieTest, AHuntingZombieFromTheSpawnerRunsAtThePlayerAttacksAndItsRagdollDeathIsReported) {
  level->object().Add<ZombieWaveController>();
  StandClear();
  engine.StepSeconds(1);
  NpcSpawner* spawner = Find("ZombieSpawner")->Get<NpcSpawner>();
  spawner->Spawn(engine.templates().Get("npc/Zombie"), nullptr);
  ASSERT_EQ(spawner->Npcs.size(), 1u);
  NpcAI& zombie = *spawner->Npcs.front();
  EXPECT_TRUE(zombie.huntPlayer);
  EXPECT_EQ(zombie.factionNum, 2);
  ASSERT_TRUE(StepUntil([&] { return AnimState(zombie) == 2; }, 1)) << "runs";
  ASSERT_TRUE(StepUntil([&] { return PlayerHealth() < 100; }, 15)) << "attacks";
  EXPECT_LT(Flat(zombie.transform().position(), PlayerAt()), 2.5f);
  auto* hips = zombie.transform().FindChild("Hips");
  ASSERT_NE(hips, nullptr);
  zombie.CharacterDamageComponent->ApplyDamage(Hit{.amount = 500,
                                                   .direction = {0, 0, 1},
                                                   .from = PlayerAt(),
                                                   .attacker = &gc->fpsPlayer->transform(),
                                                   .byPlayer = true,
                                                   .part = hips->object().Get<engine::RigidBody>(),
                                                   .force = 1});
  EXPECT_EQ(ReportedDeaths(engine), std::vector<std::string>{"Zombie"});
  EXPECT_TRUE(spawner->Npcs.empty());
}

}  // namespace
}  // namespace qm::game::testing

// The depot level's friendly NPCs: a patrol round a wall, the ally the player commands by using
// it, the guide led along its chain of move triggers, and NPCs of opposite sides that meet.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/NpcMoveTrigger.h"
#include "enemies/NpcRegistry.h"
#include "engine/audio/VoiceMixer.h"
#include "tests/enemies/Level10Fixture.h"
#include "tests/enemies/NpcFixture.h"

namespace qm::game::testing {
namespace {

using NpcPatrolTest = Level10Test;

TEST_F(NpcPatrolTest, APatrolWalksRoundTheWallToTheFarWaypointAndBackIdlingNowhere) {
  NpcAI& patroller = Brain("Patroller");
  StandClear();
  glm::vec3 first = Find("PatrolRoute/Waypoint1")->transform().position();
  glm::vec3 second = Find("PatrolRoute/Waypoint2")->transform().position();
  float widestOffWall = 0;  // how far from the straight line it went, across the wall's span
  float fastest = 0;
  bool walkedAnimated = true;
  // Runs inside the conditions of both waits, so the detour, the top speed and the animation are
  // sampled on both legs. The first three seconds are left out while the NPC gets going, and
  // speeds up to 0.5 are not held to the walking state. One wrong frame leaves walkedAnimated
  // false for good.
  auto watch = [&] {
    glm::vec3 p = patroller.transform().position();
    if (std::abs(p.x - 52) < 1) widestOffWall = std::max(widestOffWall, std::abs(p.z));
    float speed = HorizontalSpeed(patroller);
    if (engine.clock().time() > 3) fastest = std::max(fastest, speed);
    if (speed > 0.5f && engine.clock().time() > 3) walkedAnimated &= AnimState(patroller) == 1;
  };
  ASSERT_TRUE(StepUntil(
      [&] {
        watch();
        return Flat(patroller.transform().position(), second) < patroller.pickNextDestDist;
      },
      60));
  EXPECT_GT(widestOffWall, 10) << "it went round the wall's end";
  ASSERT_TRUE(StepUntil(
      [&] {
        watch();
        return Flat(patroller.transform().position(), first) < patroller.pickNextDestDist;
      },
      60));
  EXPECT_LE(fastest, patroller.walkSpeed + 0.05f);
  EXPECT_TRUE(walkedAnimated) << "\"AnimState\" 1 while walking";
  // With patrolOnce left alone the routine is still running after the return leg.
  EXPECT_TRUE(patroller.IsRoutineRunning("Patrol"));
}

TEST_F(NpcPatrolTest, APatrolOnceStandsWatchAtTheLastWaypoint) {
  NpcAI& patroller = Brain("Patroller");
  StandClear();
  patroller.patrolOnce = true;
  glm::vec3 last = Find("PatrolRoute/Waypoint2")->transform().position();
  ASSERT_TRUE(StepUntil([&] { return patroller.IsRoutineRunning("StandWatch"); }, 60));
  // Long enough for an NPC that meant to walk back to have left the waypoint.
  engine.StepSeconds(5);
  EXPECT_LT(Flat(patroller.transform().position(), last), patroller.pickNextDestDist);
  EXPECT_LT(HorizontalSpeed(patroller), 0.05f);
  EXPECT_EQ(AnimState(patroller), 0);
}

// Starts each test with the player 2 m from the ally, which has had time to settle at its post.
// Tests call CommandNPC directly in place of the player's use.
class AllyTest : public Level10Test {
 protected:
  void SetUp() override {
    Level10Test::SetUp();
    ally = &Brain("Companion");
    PlacePlayer(ally->transform().position() + glm::vec3(0, 1, -2));
    engine.StepSeconds(1.5);  // set going at its post
  }
  // Matches the source path as well as the clip, so the same clip from another NPC is not counted.
  // The count runs over everything played so far: a number that stays the same means no new line
  // was spoken.
  int VoiceLines(const std::string& clip) {
    int n = 0;
    for (const engine::PlayedSound& sound : engine.Service<engine::VoiceMixer>().Played())
      n += sound.clip == clip && sound.sourcePath == ally->object().Path();
    return n;
  }
  NpcAI* ally = nullptr;
};

TEST_F(AllyTest, TwoUsesWithinHalfASecondToggleFollowOnceAndBothCountTowardAJoke) {
  // Both clips of the pair are the same, so it does not matter which one the ally picks. The uses
  // come at 0, 0.2 and 0.8 s: the first starts following, the second falls inside the half-second
  // lock and only adds to the joke count, and the third toggles again.
  ally->followFx1 = ally->followFx2 = "beep";
  ally->jokeFx = "buttonClick";
  ally->jokeActivate = 1;  // the second quick use tells it
  ally->CommandNPC();
  engine.StepSeconds(0.2);
  ally->CommandNPC();
  EXPECT_TRUE(ally->followPlayer) << "the second use came inside the lock";
  EXPECT_EQ(VoiceLines("beep"), 1);
  EXPECT_EQ(VoiceLines("buttonClick"), 1);
  EXPECT_EQ(ally->jokeCount, 0);
  engine.StepSeconds(0.6);
  ally->CommandNPC();
  EXPECT_FALSE(ally->followPlayer);
  EXPECT_EQ(VoiceLines("beep"), 1) << "no answer while the joke plays";
}

// Beyond twice its arrival distance (5 m) a following ally runs; nearer, it keeps running for
// 2 s after its last run and walks after that.
// An answer pair with one clip unset answers with the other every time.
TEST_F(AllyTest, AnAnswerPairWithOneClipSetAlwaysAnswersWithIt) {
  ally->followFx1 = "beep";
  ally->stayFx2 = "buttonClick";
  for (int use = 0; use < 6; ++use) {
    ally->CommandNPC();
    // Past the half-second lock, so each of the six uses toggles: three follow answers and three
    // stay answers, in turn.
    engine.StepSeconds(0.6);
  }
  EXPECT_EQ(VoiceLines("beep"), 3);
  EXPECT_EQ(VoiceLines("buttonClick"), 3);
}

TEST_F(AllyTest, AFollowingAllyRunsWhenFarAndWalksNearerOnceTwoSecondsHavePassed) {
  struct Case {
    double restSeconds;  // from catching up to the player's next few steps
    int animState;
  };
  for (Case c : {Case{0.2, 2}, Case{2.5, 1}}) {
    SCOPED_TRACE(c.restSeconds);
    // Rebuilds the level for each case, so the time of the last run does not carry over. SetUp
    // also fetches the ally again, as the old pointer belongs to the level torn down.
    TearDown();
    SetUp();
    ally->CommandNPC();
    ASSERT_TRUE(ally->followPlayer);
    PlacePlayer(ally->transform().position() + glm::vec3(0, 1, -12));
    ASSERT_TRUE(StepUntil([&] { return AnimState(*ally) == 2; }, 2)) << "runs beyond 5 m";
    ASSERT_TRUE(StepUntil(
        [&] { return Flat(ally->transform().position(), PlayerAt()) < ally->pickNextDestDist; },
        5));
    engine.StepSeconds(c.restSeconds);
    // About 4 m lies inside the 5 m beyond which the ally runs, so only the time since its last
    // run decides the gait: after 0.2 s it still runs (2), after 2.5 s it walks (1).
    glm::vec3 away = glm::normalize(PlayerAt() - ally->transform().position()) * 4.0f;
    PlacePlayer(ally->transform().position() + glm::vec3(away.x, 1, away.z));
    // Waits for any moving state rather than the expected one, so an ally that sets off in the
    // wrong gait fails the check below.
    ASSERT_TRUE(StepUntil([&] { return AnimState(*ally) != 0; }, 0.5)) << "sets off";
    EXPECT_EQ(AnimState(*ally), c.animState);
  }
}

TEST_F(AllyTest, AGroupMoveOrderSendsTheFollowingAllyToThePointWhereItStays) {
  ally->CommandNPC();
  engine.StepSeconds(1);
  glm::vec3 point{-40, 0, -5};
  engine.FindByName("NPC Manager")->Get<NpcRegistry>()->MoveFolowingNpcs(point);
  // Following ends with the order itself, before any frame is stepped; otherwise the ally would
  // turn back to the player.
  EXPECT_FALSE(ally->followPlayer);
  ASSERT_TRUE(StepUntil(
      [&] { return Flat(ally->transform().position(), point) < ally->pickNextDestDist; }, 10));
  engine.StepSeconds(3);
  EXPECT_LT(Flat(ally->transform().position(), point), ally->pickNextDestDist);
  EXPECT_EQ(AnimState(*ally), 0);
}

class MoveTriggerTest : public Level10Test {
 protected:
  // The name must belong to an object in the level that carries an NpcMoveTrigger, as both lookups
  // are dereferenced at once.
  NpcMoveTrigger& Trigger(std::string_view name) { return *Find(name)->Get<NpcMoveTrigger>(); }
};

TEST_F(MoveTriggerTest, TheChainLeadsThePlayerTheGuideTurnsToHimAndTheNextTriggerOpens) {
  NpcAI& guide = Brain("Guide");
  NpcMoveTrigger& first = Trigger("MoveTrigger1");
  NpcMoveTrigger& second = Trigger("MoveTrigger2");
  engine.StepSeconds(1.5);
  EXPECT_TRUE(guide.leadPlayer);
  EXPECT_FALSE(guide.followOnUse);
  EXPECT_FALSE(second.object().selfShown()) << "closed until the first gives its order";
  PlacePlayer(first.transform().position());
  // The trigger passes through two stages. moved is set when the guide gets its order, which also
  // opens the next trigger; rotated is set once the guide has arrived, and by then the trigger has
  // hidden itself.
  ASSERT_TRUE(StepUntil([&] { return first.moved; }, 1));
  EXPECT_TRUE(second.object().selfShown());
  EXPECT_TRUE(guide.followed);
  glm::vec3 goal = Find("MovePoint1")->transform().position();
  ASSERT_TRUE(StepUntil([&] { return first.rotated; }, 40));
  EXPECT_LT(Flat(guide.transform().position(), goal), guide.pickNextDestDist);
  EXPECT_FALSE(first.object().selfShown());
  engine.StepSeconds(2);
  glm::vec3 toPlayer = PlayerAt() - guide.transform().position();
  glm::vec3 facing = guide.transform().forward();
  // Compares directions across the floor only, so a difference in height does not count. A dot
  // product above 0.95 means the guide faces within about 18 degrees of the player.
  EXPECT_GT(
      glm::dot(glm::normalize(glm::vec2(toPlayer.x, toPlayer.z)), glm::vec2(facing.x, facing.z)),
      0.95f)
      << "turned to the player";
  // The player follows into the next trigger: on to the second point.
  PlacePlayer(second.transform().position() + glm::vec3(1.5f, 0, 0));
  ASSERT_TRUE(StepUntil([&] { return second.moved; }, 1));
  glm::vec3 next = Find("MovePoint2")->transform().position();
  ASSERT_TRUE(StepUntil([&] { return second.rotated; }, 40));
  EXPECT_LT(Flat(guide.transform().position(), next), guide.pickNextDestDist);
}

TEST_F(MoveTriggerTest, ADeadGuideGetsNoOrder) {
  NpcAI& guide = Brain("Guide");
  NpcMoveTrigger& first = Trigger("MoveTrigger1");
  engine.StepSeconds(1.5);
  guide.CharacterDamageComponent->ApplyDamage(Hit{.amount = 1000, .explosion = true});
  // Death switches the brain off. The player then steps into the trigger just as in the chain
  // test, but the order is not given and the next trigger stays closed.
  ASSERT_FALSE(guide.enabled());
  PlacePlayer(first.transform().position());
  engine.StepSeconds(1);
  EXPECT_FALSE(first.moved);
  EXPECT_FALSE(Trigger("MoveTrigger2").object().selfShown());
}

using FactionTest = Level10Test;

TEST_F(FactionTest, AnAllyAndAnEnemyFindAndFightEachOther) {
  // Two soldiers of opposite sides on the open ground north of the corridor, 12 m apart.
  StandClear();
  Npc trooper = MakeNpc(engine, "npc/Soldier", &level->object(), {-6, 0, 60},
                        engine::EulerToQuat({0, 90, 0}));
  Npc raider = MakeNpc(engine, "npc/Soldier", &level->object(), {6, 0, 60},
                       engine::EulerToQuat({0, 270, 0}));
  // Both soldiers come from the same template, so changing the faction of one is what puts them on
  // opposite sides. Their yaws of 90 and 270 degrees already turn them towards each other.
  trooper.brain->factionNum = 1;
  trooper.brain->standWatch = raider.brain->standWatch = true;
  // Both must have lost hit points, so a fight in which only one of them shoots does not pass.
  ASSERT_TRUE(StepUntil(
      [&] { return trooper.damage->hitPoints < 100 && raider.damage->hitPoints < 100; }, 15));
  EXPECT_EQ(trooper.brain->target.get(), raider.root);
  EXPECT_EQ(raider.brain->target.get(), trooper.root);
  EXPECT_EQ(PlayerHealth(), 100) << "neither turned on the far player";
}

TEST_F(FactionTest, AnNpcOffTheMeshStandsIdle) {
  Npc stray = MakeNpc(engine, "npc/Soldier", &level->object(), {0, 0, -60});  // past the wall
  // Well past the 1.5 s that other tests allow an NPC to be set going, so a routine that was going
  // to start would be running by now.
  engine.StepSeconds(4);
  EXPECT_FALSE(stray.brain->agent->onMesh());
  EXPECT_EQ(stray.brain->RunningRoutineCount(), 0);
  EXPECT_EQ(AnimState(*stray.brain), 0);
  EXPECT_NEAR(stray.root->transform().position().z, -60, 1e-3);
}

}  // namespace
}  // namespace qm::game::testing

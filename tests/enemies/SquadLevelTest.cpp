// The squad's yard played headless: the alert that the first hit spreads, the bullets, the kill
// reports and the health bar, death as a ragdoll, the flash, and each type's routine.
#include <cmath>

#include <glm/geometric.hpp>

#include "enemies/EnemyHealthBar.h"
#include "enemies/EnemyMaterialSwapper.h"
#include "enemies/RangeBody.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "engine/ui/UiImage.h"
#include "tests/enemies/SquadLevelFixture.h"

namespace qm::game::testing {
namespace {

// ---- the alert -------------------------------------------------------------------------

TEST_F(SquadLevelTest, AHitInASoldiersFirstSecondAlertsNobodyButStillHurts) {
  // Enter stops at the level's first frame, whereas Begin would step on through the briefing, so
  // the 0.9 s below still fall within the soldiers' first second.
  Enter();
  EnemySoldierAI& ranger = Soldier("Ranger");
  engine.StepSeconds(0.9);
  HitZone(ranger, "Chest", 10);
  EXPECT_FLOAT_EQ(ranger.Health, 50);
  // 1.4 s have passed in all. An early hit must not use up the alert, so canAlertOther has to be
  // true for every soldier, the one that was hit included.
  engine.StepSeconds(0.5);  // every soldier is set up now
  for (const std::string& name : SQUAD) {
    EXPECT_TRUE(Soldier(name).canAlertOther) << name << " is set up and still unalerted";
    EXPECT_FALSE(Alerted(Soldier(name))) << name;
  }
}

TEST_F(SquadLevelTest, TheFirstShotAlertsEverySoldierOnceIntoItsTypesRoutineAndLaterOnesNobody) {
  BeginCrouched();
  EnemySoldierAI& ranger = Soldier("Ranger");
  ASSERT_TRUE(FireUntil([&] { return ranger.Health < 60; }, 20)) << "the rifle meets the Ranger";
  const std::vector<std::pair<std::string, std::string>> routines = {
      {"Ranger", "_standing_shooting"},     {"Chief", "_reload_and_shoot"},
      {"Commandor", "AggressiveBehaviour"}, {"Soldier", "_roaming_standing_shooting"},
      {"Patroller", "_standing_shooting"},  {"RocketLauncher", "RocketLauncherBehaviour"}};
  // A routine count of exactly 1 shows that the alert started each soldier once, even though the
  // soldiers can also alert one another.
  for (const auto& [name, routine] : routines) {
    EnemySoldierAI& soldier = Soldier(name);
    EXPECT_TRUE(soldier.IsRoutineRunning(routine)) << name;
    EXPECT_EQ(soldier.RunningRoutineCount(), 1) << name;
    EXPECT_FALSE(soldier.canAlertOther) << name;
    EXPECT_TRUE(soldier.IsCallPending("AlerfSoundWithDelay")) << name;
  }
  // Once the shouts have gone, a second hit and the debug alert bring no new alert.
  engine.StepSeconds(3.1);
  // Three more causes for an alert follow: the debug button, another round and a hit on a
  // different soldier. A newly scheduled shout would betray a second alert, which is why the first
  // ones had to run out beforehand.
  ReleaseDebugAlert();
  FireOnce();
  HitZone(Soldier("Chief"), "Chest", 1);
  for (const auto& [name, routine] : routines)
    EXPECT_FALSE(Soldier(name).IsCallPending("AlerfSoundWithDelay")) << name;
}

TEST_F(SquadLevelTest, AKillingFirstHitStillAlertsTheOthersAndIsReportedOnce) {
  Begin();
  EnemySoldierAI& chief = Soldier("Chief");
  // 500 is far above the 60 a soldier has. The hit has to raise the alert although its receiver
  // dies of it, and the kill must count once.
  HitZone(chief, "Chest", 500);
  EXPECT_TRUE(chief.dead);
  EXPECT_EQ(level->enemiesKilled, 1);
  for (const char* name : {"Ranger", "Commandor", "Soldier"})
    EXPECT_TRUE(Alerted(Soldier(name))) << name;
}

TEST_F(SquadLevelTest, TheDebugAlertReleaseAlertsTheSquadAndStrafingLeftNever) {
  Begin();
  engine::Input& input = engine.Service<engine::Input>();
  // The key is held for five frames and then released for five, so that neither the press nor the
  // release goes untested.
  input.KeyDown(engine::Key::A);
  engine.StepFrames(5);
  input.KeyUp(engine::Key::A);
  engine.StepFrames(5);
  for (const std::string& name : SQUAD)
    EXPECT_FALSE(Alerted(Soldier(name))) << name << ": the strafe key is no alert";
  ReleaseDebugAlert();
  for (const std::string& name : SQUAD)
    EXPECT_TRUE(Alerted(Soldier(name))) << name;
}

// ---- bullets ---------------------------------------------------------------------------

TEST_F(SquadLevelTest, AnAlertedRangerFiresAtTheTargetEachTwoSecondsAlsoWithAnEmptyMagazine) {
  Begin();
  EnemySoldierAI& ranger = Soldier("Ranger");
  // Without scatter a bullet starts exactly at the muzzle and heads straight for the target, as
  // the loop below requires. FireBurst starts at 0 to stand for the empty magazine.
  ranger.bulletInaccuracy = 0;
  ranger.FireBurst = 0;
  for (const std::string& name : SQUAD)
    if (name != "Ranger") SendAway(name);
  // Enough health for the player to outlive the shots.
  gc->fpsPlayer->Get<PlayerCharacter>()->hitPoints = 100000;
  ReleaseDebugAlert();
  // The routine stands for 0.5 s, then fires for 4 or 5 s: two shots, 2 s and a frame apart.
  engine.StepSeconds(5.6);
  std::vector<std::int64_t> frames;
  for (const BulletLog::Shot& shot : bullets->shots) {
    ASSERT_EQ(shot.shooter.get(), &ranger.object());
    frames.push_back(shot.frame);
    const glm::vec3 heading = engine::Rotate(shot.rotation, {0, 0, 1});
    const glm::vec3 toTarget = glm::normalize(AimTarget() - shot.from);
    // A dot product above 0.9999 allows less than one degree between the heading and the line to
    // the target.
    EXPECT_GT(glm::dot(heading, toTarget), 0.9999f) << "aimed at the target";
    EXPECT_EQ(shot.from, ranger.bulletSpawnPoint->transform().position());
  }
  ASSERT_EQ(frames.size(), 2u);
  const std::int64_t apart = frames[1] - frames[0];
  // 120 frames are the 2 s between shots; 121 allows for the wait ending one frame later.
  EXPECT_TRUE(apart == 120 || apart == 121) << apart << " frames apart";
  // Starting from 0, two shots leave the count at -2, so it goes below zero and does not hold the
  // soldier's fire.
  EXPECT_LE(ranger.FireBurst, -2) << "one less per shot, fired regardless";
}

TEST_F(SquadLevelTest, ABulletReachingThePlayerDealsFiveOnceAndOneIntoAWallNothing) {
  Begin();
  EnemySoldierAI& ranger = Soldier("Ranger");
  ranger.bulletInaccuracy = 0;
  for (const std::string& name : SQUAD)
    if (name != "Ranger") SendAway(name);
  ReleaseDebugAlert();
  const float before = PlayerHealth();
  ASSERT_TRUE(StepUntil([&] { return !bullets->shots.empty(); }, 4));
  SceneObject* first = bullets->shots[0].bullet.get();
  ASSERT_NE(first, nullptr);
  // A bullet is hidden when it has hit something, so its vanishing marks the moment to read the
  // player's health.
  ASSERT_TRUE(StepUntil([&] { return !first->selfShown(); }, 0.5));
  EXPECT_FLOAT_EQ(PlayerHealth(), before - 5);
  engine.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(PlayerHealth(), before - 5) << "once";

  // A thin wall half-way: the next bullet stops there at 100 m/s and hurts nobody.
  SceneObject& wall = engine.CreateObject("Wall", &level->object());
  wall.transform().SetPosition({0, 1, 1});
  // At 100 m/s a bullet covers about 1.67 m per frame, over thirty times the wall's 0.05 m. A
  // check of its end positions alone would step over the wall; the whole path of each frame has to
  // be tested.
  wall.Add<engine::Collider>().SetSize({6, 4, 0.05f});
  // Read again because the first bullet has already cost health.
  const float behindTheWall = PlayerHealth();
  ASSERT_TRUE(StepUntil([&] { return bullets->shots.size() == 2; }, 3));
  SceneObject* second = bullets->shots[1].bullet.get();
  ASSERT_TRUE(StepUntil([&] { return !second->selfShown(); }, 0.5));
  EXPECT_NEAR(second->transform().position().z, 1, 0.05f) << "stopped on the wall";
  EXPECT_FLOAT_EQ(PlayerHealth(), behindTheWall);
}

TEST_F(SquadLevelTest, ABulletFiredFromInsideItsOwnSoldierPassesItsBody) {
  Begin();
  EnemySoldierAI& ranger = Soldier("Ranger");
  ranger.bulletInaccuracy = 0;
  // The bullet now starts inside the Ranger's own chest. If the shooter's body counted as an
  // obstacle, the bullet would end there and the player would lose nothing.
  ranger.bulletSpawnPoint = &ranger.transform().FindChild("Chest")->object();
  for (const std::string& name : SQUAD)
    if (name != "Ranger") SendAway(name);
  ReleaseDebugAlert();
  const float before = PlayerHealth();
  ASSERT_TRUE(StepUntil([&] { return !bullets->shots.empty(); }, 4));
  SceneObject* first = bullets->shots[0].bullet.get();
  ASSERT_TRUE(StepUntil([&] { return !first->selfShown(); }, 0.5));
  EXPECT_FLOAT_EQ(PlayerHealth(), before - 5);
}

// ---- kill reports and the health bar --------------------------------------------------

struct KillCase {
  const char* name;
  std::vector<std::pair<const char*, float>> hits;  // part struck, hit points (of 60)
  int headShots;
};

// In the first case 60 falls to 40, 20 and 0 with the last hit on the chest, so the earlier head
// hit earns nothing. The second ends on the head and counts. In the third the chest hit of 100
// kills at once, health stops at 0, and the two head hits on the body change neither count.
TEST_F(SquadLevelTest, TheKillIsReportedOnceAndAHeadShotOnlyWhenTheKillingHitWasOnTheHead) {
  const std::vector<KillCase> cases = {
      {"body kill after a head hit", {{"Head", 20}, {"Chest", 20}, {"Chest", 20}}, 0},
      {"head kill", {{"Chest", 20}, {"Chest", 20}, {"Head", 20}}, 1},
      {"overkill, then head hits on the body", {{"Chest", 100}, {"Head", 20}, {"Head", 20}}, 0},
  };
  Begin();
  // One soldier per case, since each case kills its own.
  const std::vector<std::string> targets = {"Chief", "Commandor", "Soldier"};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EnemySoldierAI& soldier = Soldier(targets[i]);
    // Both counters run on through the cases, so only the differences are compared.
    const int killsBefore = level->enemiesKilled;
    const int headsBefore = gc->headShots;
    // A case's hits all fall within one frame, during which a killed soldier's object still
    // exists; that is what lets the third case go on striking the body.
    for (const auto& [part, amount] : cases[i].hits)
      HitZone(soldier, part, amount);
    EXPECT_EQ(level->enemiesKilled - killsBefore, 1) << cases[i].name;
    EXPECT_EQ(gc->headShots - headsBefore, cases[i].headShots) << cases[i].name;
    EXPECT_FLOAT_EQ(soldier.Health, 0) << cases[i].name;
  }
}

TEST_F(SquadLevelTest, TheHealthBarShowsHealthOverTotalAndGoesAtDeath) {
  BeginCrouched();
  EnemySoldierAI& ranger = Soldier("Ranger");
  ASSERT_NE(ranger.HealthLocator, nullptr);
  EnemyHealthBar& bar = *ranger.HealthLocator;
  ASSERT_TRUE(bar.HP && bar.Bar);
  ASSERT_TRUE(FireUntil([&] { return ranger.Health < 60; }, 20));
  // Compared as a ratio, so the test does not depend on how much one rifle round takes away.
  EXPECT_FLOAT_EQ(bar.Bar->fillAmount, ranger.Health / ranger.totalhealth);
  // Noted before the kill because the bar may let go of HP at death. Either sign is accepted: the
  // object waiting to be destroyed or the reference already empty.
  SceneObject* shown = bar.HP.get();
  HitZone(ranger, "Chest", 1000);
  EXPECT_TRUE(shown->pendingDestroy() || !bar.HP);
}

// ---- death -----------------------------------------------------------------------------

TEST_F(SquadLevelTest, ARagdollTakesTheSoldiersPlacePoseAndMaterialWhenTheRifleKills) {
  BeginCrouched();
  // A Ref, not a plain reference: the soldier is destroyed during the test, and the Ref turning
  // empty is what ends the firing.
  Ref<EnemySoldierAI> ranger = &Soldier("Ranger");
  ranger->Health = 5;  // the first round that meets it kills
  const engine::Color skin{0.8f, 0.2f, 0.1f, 1};
  // A colour set only here, so finding it on the ragdoll shows that it was carried over from this
  // soldier.
  ranger->CurrentMat->material().color = skin;
  const glm::vec3 at = ranger->transform().position();
  const glm::vec3 chestAt = ranger->transform().FindChild("Chest")->position();
  ASSERT_TRUE(FireUntil([&] { return !ranger; }, 20));
  EXPECT_EQ(Find("Ranger"), nullptr) << "the soldier is gone";
  SceneObject* ragdoll = Find("SquadSoldierRagdoll");
  ASSERT_NE(ragdoll, nullptr);
  // The tolerances are wide because several frames pass after the fatal round and the ragdoll's
  // parts have begun to move. The next test compares the pose within the frame of the kill.
  EXPECT_NEAR(glm::distance(ragdoll->transform().position(), at), 0, 0.3f);
  EXPECT_LT(glm::distance(ragdoll->transform().FindChild("Chest")->position(), chestAt), 1.0f)
      << "posed as the soldier stood";
  EXPECT_TRUE(ragdoll->Get<RangeBody>()->enabled()) << "the body's stay runs";
  for (const Ref<engine::MeshView>& part : ragdoll->Get<EnemyMaterialSwapper>()->AllMat)
    EXPECT_EQ(part->material().color, skin);
}

TEST_F(SquadLevelTest, TheRagdollIsPosedPartByPartAndTheSoldierGoneByTheFramesEnd) {
  Begin();
  EnemySoldierAI& chief = Soldier("Chief");
  Transform& chest = *chief.transform().FindChild("Chest");
  // The pose is set and the soldier killed without a frame in between, so no animation update can
  // overwrite it.
  chest.SetLocalPosition({0.3f, 1.2f, 0.1f});  // a pose of its own
  chest.SetLocalRotation(engine::EulerToQuat({20, 10, 0}));
  const glm::vec3 chestAt = chest.position();
  const glm::quat chestTurn = chest.rotation();
  // Watches the object's life: the old body must still exist right after the kill, when the pose
  // has been copied, and be gone after the next step.
  Ref<SceneObject> body = &chief.object();
  HitZone(chief, "Chest", 1000);
  SceneObject* ragdoll = Find("SquadSoldierRagdoll");
  ASSERT_NE(ragdoll, nullptr);
  Transform* ragdollChest = ragdoll->transform().FindChild("Chest");
  EXPECT_NEAR(glm::distance(ragdollChest->position(), chestAt), 0, 1e-4f);
  EXPECT_LT(engine::AngleBetween(ragdollChest->rotation(), chestTurn), 0.01f);
  EXPECT_TRUE(body) << "still there within the frame";
  engine.StepFrame();
  EXPECT_FALSE(body);
}

TEST_F(SquadLevelTest, EachRagdollBodyGetsFiveToTenAwayFromBelowTheAttacker) {
  Begin();
  EnemySoldierAI& chief = Soldier("Chief");
  const glm::vec3 at = chief.transform().position();
  HitZone(chief, "Chest", 1000);  // from (0, 1.7, -8): the point below is 2.5 m under it
  SceneObject* ragdoll = Find("SquadSoldierRagdoll");
  ASSERT_NE(ragdoll, nullptr);
  // The push starts from (0, -0.8, -8), since 1.7 - 2.5 = -0.8, and so points slightly upwards as
  // well as away from the attacker.
  const glm::vec3 away = glm::normalize(at - glm::vec3(0, 1.7f - 2.5f, -8));
  const auto parts = ragdoll->GetAllInChildren<engine::RigidBody>();
  ASSERT_EQ(parts.size(), 5u);
  for (engine::RigidBody* part : parts) {
    // Velocity times mass gives back the impulse whatever a part weighs. No frame has been stepped
    // since the kill, so gravity and contacts have not altered the velocity yet.
    const glm::vec3 push = part->velocity() * part->mass;
    EXPECT_GT(glm::dot(glm::normalize(push), away), 0.999f) << part->object().name;
    // The small margin on both bounds absorbs the rounding of dividing by the mass and multiplying
    // by it again.
    EXPECT_GE(glm::length(push), 5 - 1e-3f) << part->object().name;
    EXPECT_LE(glm::length(push), 10 + 1e-3f) << part->object().name;
  }
}

TEST_F(SquadLevelTest, WithoutARagdollTheDeadSoldierStandsAndNeverFiresAgain) {
  Begin();
  EnemySoldierAI& ranger = Soldier("Ranger");
  // With no replacement the dead soldier's object stays in the scene, so the test can check that
  // it has really stopped.
  ranger.deadReplacement = nullptr;
  ReleaseDebugAlert();
  // Waits for the first shot so that the firing routine is under way when the soldier dies. At one
  // shot per 2 s, the 10 s that follow would show several more if it went on.
  ASSERT_TRUE(StepUntil([&] { return ShotsBy(ranger) == 1; }, 4));
  HitZone(ranger, "Chest", 1000);
  engine.StepSeconds(10);
  ASSERT_NE(Find("Ranger"), nullptr) << "it stays";
  EXPECT_EQ(ShotsBy(ranger), 1);
  EXPECT_EQ(ranger.RunningRoutineCount(), 0);
  EXPECT_FLOAT_EQ(Float(ranger, "InputMagnitude"), 0) << "in the default pose";
  HitZone(ranger, "Chest", 10);
  // A dead soldier must ignore the flash too, or isFlashed would be set on a body whose routines
  // have ended.
  MakeFlash(ranger);
  EXPECT_EQ(level->enemiesKilled, 1) << "a dead soldier takes no more hits";
  EXPECT_FALSE(ranger.isFlashed);
}

// ---- the flash -------------------------------------------------------------------------

TEST_F(SquadLevelTest, AFlashLastsFiveSecondsUnextendedAndScattersTheBulletsMeanwhile) {
  Begin();
  EnemySoldierAI& ranger = Soldier("Ranger");
  ranger.bulletInaccuracy = 0;
  ranger.bulletInaccuracyWhileFlashed = 3;
  // A shot every 0.2 s gives well over five samples within the flash.
  ranger.fireRate = 0.2f;
  ReleaseDebugAlert();
  engine.StepSeconds(0.6);  // firing from now on for 4 s at least
  MakeFlash(ranger);
  EXPECT_TRUE(Bool(ranger, "isFlash"));
  engine.StepSeconds(2);
  // The flash is still on 4.9 s after the first call and off at 5.1 s. Had the second call
  // restarted it at 2 s, it would have lasted until 7 s.
  MakeFlash(ranger);  // a second flash does not lengthen the first
  bool scattered = false;
  const std::size_t before = bullets->shots.size();
  engine.StepSeconds(2.9);
  EXPECT_TRUE(Bool(ranger, "isFlash"));
  engine.StepSeconds(0.2);
  EXPECT_FALSE(Bool(ranger, "isFlash")) << "5 s after the first flash";
  EXPECT_FALSE(ranger.isFlashed);
  // The time is back at its full value, ready for the next flash.
  EXPECT_FLOAT_EQ(ranger.flashTime, ranger.initialFlashTime);
  ASSERT_GT(bullets->shots.size(), before + 5);
  // The last two shots are left out. The assertion above guarantees more than five, so the
  // unsigned subtraction cannot wrap below zero.
  for (std::size_t i = before; i < bullets->shots.size() - 2; ++i) {
    const glm::vec3 offset = bullets->shots[i].from - bullets->shots[i].muzzle;
    for (int axis = 0; axis < 3; ++axis) {
      // With a setting of 3 every axis shifts by a whole number from -3 to 2: the lower end is
      // included and the upper one is not.
      EXPECT_NEAR(offset[axis], std::round(offset[axis]), 1e-3f) << "whole metres";
      EXPECT_GE(offset[axis], -3.001f);
      EXPECT_LE(offset[axis], 2.001f);
    }
    // A single shot may draw zero on all three axes, so one clearly shifted shot among them is
    // enough.
    scattered = scattered || glm::length(offset) > 0.5f;
  }
  EXPECT_TRUE(scattered);
}

// ---- behaviours ------------------------------------------------------------------------

TEST_F(SquadLevelTest, AChiefRunsToItsAlertPointFiresOnArrivalAndReloadsCrouched) {
  Begin();
  EnemySoldierAI& chief = Soldier("Chief");
  // Copied before the alert as the place where the chief should come to rest.
  const glm::vec3 point = chief.AlertPoints[0]->transform().position();
  ReleaseDebugAlert();
  engine.StepSeconds(0.5);
  ASSERT_TRUE(StepUntil([&] { return chief.navAgent->speed == 10; }, 0.2)) << "a run, at 10";
  bool firedOnTheRun = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        // StepUntil evaluates the condition before every frame, so it also serves as a watch for a
        // shot fired on the way.
        firedOnTheRun = firedOnTheRun || (Bool(chief, "IsShoot") && !chief.Arrived());
        return chief.Arrived() && Bool(chief, "IsShoot");
      },
      3));
  EXPECT_FALSE(firedOnTheRun);
  // Arrival is not exact; the agent may stop a little short of the point, hence the 0.6 m.
  EXPECT_LT(glm::distance(chief.transform().position(), point), 0.6f);
  EXPECT_EQ(chief.CurrentBehave, Behave::AIMING_PLAYER);
  ASSERT_TRUE(StepUntil([&] { return chief.Anim->CurrentState(3).Is("Rifle_Reload_2"); }, 7));
  // The shooting flag has to be down during the reload, or the soldier would be firing and
  // reloading together.
  EXPECT_FALSE(Bool(chief, "IsShoot"));
  engine.StepSeconds(1.1);
  EXPECT_TRUE(Bool(chief, "isCrouch")) << "reloading down on one knee";
}

TEST_F(SquadLevelTest, ASoldierWithoutPingPongHoldsItsLastPointAndFiresThereCrouchingBetween) {
  Begin();
  EnemySoldierAI& soldier = Soldier("Soldier");
  // Guards the premise: with PingPong set, the soldier would not be expected to stay at its last
  // point.
  ASSERT_FALSE(soldier.PingPong);
  ReleaseDebugAlert();
  // canCrouch turns true only after both points have been run to, so it marks the end of the
  // running phase.
  ASSERT_TRUE(StepUntil([&] { return soldier.canCrouch; }, 20)) << "both points run to";
  const glm::vec3 last = soldier.AlertPoints[1]->transform().position();
  ASSERT_TRUE(StepUntil([&] { return soldier.CurrentBehave == Behave::Crouching; }, 30));
  EXPECT_TRUE(Bool(soldier, "IsShoot"));
  EXPECT_LT(glm::distance(soldier.transform().position(), last), 0.6f);
  // The agent's destination is still the last point, which shows that no new run was ordered, not
  // merely that the soldier happens to be near.
  EXPECT_EQ(soldier.navAgent->destination(), last) << "no further run";
}

TEST_F(SquadLevelTest, AWalkingSoldierCyclesItsWaypointsAndWithOneWalksThereOnce) {
  // The patrol belongs to an unalerted soldier, so the level is only entered and nobody is
  // alerted.
  Enter();
  EnemySoldierAI& patroller = Soldier("Patroller");
  const glm::vec3 first = patroller.WalkingPoints[0]->transform().position();
  const glm::vec3 second = patroller.WalkingPoints[1]->transform().position();
  std::vector<glm::vec3> legs;
  StepUntil(
      [&] {
        // A leg is recorded only when the destination changes, so a long walk to one point counts
        // once. Three legs are needed to see the route return to its first point.
        if (patroller.navAgent->hasDestination() &&
            (legs.empty() || legs.back() != patroller.navAgent->destination()))
          legs.push_back(patroller.navAgent->destination());
        return legs.size() == 3;
      },
      30);
  ASSERT_EQ(legs.size(), 3u);
  EXPECT_EQ(legs[0], first);
  EXPECT_EQ(legs[1], second);
  EXPECT_EQ(legs[2], first);

  patroller.WalkingPoints.resize(1);
  // The index goes back to 0 together with the cut, because the old one might point past the
  // single entry left.
  patroller.walkingIndex = 0;
  ASSERT_TRUE(StepUntil([&] { return !patroller.IsPlayerWalking; }, 10));
  // Long enough for a further leg to begin if the soldier were sent off again.
  engine.StepSeconds(12);
  EXPECT_EQ(patroller.navAgent->destination(), first);
  EXPECT_LT(glm::distance(patroller.transform().position(), first), 0.6f) << "walked once";
}

TEST_F(SquadLevelTest, TheRocketLauncherCyclesItsPosesAndFiresNothing) {
  Begin();
  EnemySoldierAI& rocket = Soldier("RocketLauncher");
  ReleaseDebugAlert();
  std::vector<float> plateaus;
  float last = -1;
  int held = 0;
  for (double t = 0; t < 40; t += FRAME) {
    engine.StepFrame();
    const float pose = Float(rocket, "StandingPose");
    // Counts frames in a row with an unchanged pose. While the pose blends it differs from frame
    // to frame and the count falls back to 0.
    held = pose == last ? held + 1 : 0;
    last = pose;
    // Half a second without change makes a plateau. Testing for exactly 30 records it once,
    // however long the pose is held.
    if (held == 30 && (plateaus.empty() || plateaus.back() != pose)) plateaus.push_back(pose);
    EXPECT_FALSE(Bool(rocket, "IsShoot"));
  }
  // Five are the starting pose, the three of the cycle and the first one again, the least that
  // shows the cycle repeating.
  ASSERT_GE(plateaus.size(), 5u);
  // Plateau 1 is compared with entry 0 (0.5), 2 with 0.3, 3 with 0.4, and 4 with entry 0 again, as
  // (4 - 1) % 3 = 0.
  const std::vector<float> cycle = {0.5f, 0.3f, 0.4f};
  // The first plateau is the pose before the routine's first one.
  for (std::size_t i = 1; i < plateaus.size(); ++i)
    EXPECT_FLOAT_EQ(plateaus[i], cycle[(i - 1) % 3]) << "plateau " << i;
  EXPECT_EQ(ShotsBy(rocket), 0);
}

// ---- short lists -----------------------------------------------------------------------

struct PoseCase {
  const char* name;
  std::vector<float> poses;
  int index;
  bool random;
  float expected;  // the pose standing leaves, from 0.7 before
};

// An index outside the list, on either side, and an empty list must leave the pose alone, with or
// without the random choice.
TEST_F(SquadLevelTest, StandingTakesItsListedPoseAndKeepsThePoseWithoutOne) {
  const std::vector<PoseCase> cases = {
      {"listed", {0.25f, 0.35f}, 1, false, 0.35f},
      {"random from one", {0.45f}, 0, true, 0.45f},
      {"empty list", {}, 0, false, 0.7f},
      {"empty list, random", {}, 0, true, 0.7f},
      {"index past the end", {0.25f}, 1, false, 0.7f},
      {"negative index", {0.25f}, -1, false, 0.7f},
  };
  Begin();
  EnemySoldierAI& ranger = Soldier("Ranger");
  for (const PoseCase& c : cases) {
    ranger.StandingAnim = c.poses;
    ranger.indexOfStandingAnim = c.index;
    ranger.randomStanding = c.random;
    // 0.7 is in none of the lists, so a pose that was kept can be told from one that was set, and
    // nothing carries over from the case before.
    ranger.Anim->SetFloat("StandingPose", 0.7f);
    ranger.standing();
    EXPECT_FLOAT_EQ(Float(ranger, "StandingPose"), c.expected) << c.name;
  }
}

TEST_F(SquadLevelTest, ASoldierWithNoSoundsAndNoScatterIsHitAlertedFlashedAndKilledInSilence) {
  Begin();
  EnemySoldierAI& ranger = Soldier("Ranger");
  // Each list is emptied, so every occasion for a sound meets a list with nothing to choose from.
  for (std::vector<std::string>* sounds :
       {&ranger.FireSound, &ranger.AlertSounds, &ranger.DeadSound, &ranger.HitSound,
        &ranger.ReloadSound, &ranger.flashSound})
    sounds->clear();
  ranger.bulletInaccuracy = 0;
  // The scatter used while flashed is negative and the ordinary one is 0, so both settings below 1
  // are in place.
  ranger.bulletInaccuracyWhileFlashed = -2;
  ranger.deadReplacement = nullptr;  // stays, so its voice can be heard
  // Flashed before the hit that alerts it, so that its first shots can fall within the flash and
  // use the negative scatter.
  MakeFlash(ranger);
  HitZone(ranger, "Chest", 10);  // alerts the squad
  ASSERT_TRUE(StepUntil([&] { return ShotsBy(ranger) == 2; }, 6));
  for (const BulletLog::Shot& shot : bullets->shots) {
    // The hit alerted the whole squad, so the log also holds bullets of the others, whose scatter
    // was left as it is.
    if (shot.shooter.get() != &ranger.object()) continue;
    EXPECT_EQ(shot.from, shot.muzzle) << "a scatter below 1 scatters nothing";
  }
  EXPECT_FALSE(ranger.audioSouce->playing());
  EXPECT_FALSE(ranger.audioController->playing());
  // The death sound gets its own check, since the kill comes after the earlier ones.
  HitZone(ranger, "Chest", 1000);
  EXPECT_FALSE(ranger.audioSouce->playing());
}

}  // namespace
}  // namespace qm::game::testing

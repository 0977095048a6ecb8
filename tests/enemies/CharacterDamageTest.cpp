// The hit-point store of an NPC: rifle hits through its hit zones, head shots, the kill
// report, the turn on an attacker and the backstab.
#include <gtest/gtest.h>

#include "engine/audio/VoiceMixer.h"
#include "engine/math/Random.h"
#include "tests/enemies/NpcFixture.h"

namespace qm::game::testing {
namespace {

using CharacterDamageTest = CampaignNpcTest;

// Spawns NPCs, hits them and checks hit points, head shots, kill reports and whom they turn on.
// Shoot goes through a named hit zone, where the head doubles the damage, while tests that call
// ApplyDamage hand the amount straight to the hit-point store. Damage and death take effect within
// the call; frames are stepped where sounds, the clock or a later state of the corpse matter.
// Tests that loop over cases spawn a new NPC for each, so no case inherits damage from the one
// before.
TEST_F(CharacterDamageTest, RifleBodyHitThenTwoHeadHitsKillWithTwoHeadShotsAndOneKillReport) {
  Npc npc = Spawn("npc/Soldier");
  Shoot(npc, "Chest", 30);
  EXPECT_FLOAT_EQ(npc.damage->hitPoints, 70);
  EXPECT_EQ(gc->headShots, 0);
  Shoot(npc, "Head", 30);  // times 2 on the head
  EXPECT_FLOAT_EQ(npc.damage->hitPoints, 10);
  EXPECT_EQ(gc->headShots, 1);
  Shoot(npc, "Head", 30);  // 60 on 10: exactly 0
  EXPECT_FLOAT_EQ(npc.damage->hitPoints, 0);
  EXPECT_EQ(gc->headShots, 2);
  // No frame has been stepped yet: the kill is reported within the hit itself.
  EXPECT_EQ(level->enemiesKilled, 1);
  // The corpse counts no head shot and reports no second kill.
  Shoot(npc, "Head", 30);
  Shoot(npc, "Chest", 30);
  // The corpse is hit both before and after a frame, so the hits stay without effect in either
  // state.
  engine.StepFrame();
  Shoot(npc, "Head", 30);
  EXPECT_EQ(gc->headShots, 2);
  EXPECT_EQ(level->enemiesKilled, 1);
  EXPECT_FLOAT_EQ(npc.damage->hitPoints, 0);
}

TEST_F(CharacterDamageTest, AHeadHitOnANpcKilledByABodyShotIsSilentAndRollsNoSlowMotion) {
  engine.Service<engine::VoiceMixer>().clips().Add("headShot", 0.5);
  // Counts over the mixer's whole list of played sounds, so the total carries on: a second check
  // that still reads 1 means nothing was added.
  auto headShotsHeard = [&] {
    int heard = 0;
    for (const engine::PlayedSound& sound : engine.Service<engine::VoiceMixer>().Played())
      heard += sound.clip == "headShot";
    return heard;
  };
  // A kill by the head hit plays the sound (this rig hears it), within 15 m of the player.
  const glm::vec3 near = PlayerPosition() + glm::vec3(0, 0, 8);
  Npc headKilled = Spawn("npc/Soldier", near);
  headKilled.Zone("Head")->headShot = "headShot";
  // Doubled on the head, 60 becomes 120 and kills a soldier of 100 in one hit.
  Shoot(headKilled, "Head", 60);
  engine.StepFrame();
  ASSERT_TRUE(headKilled.damage->dead());
  EXPECT_EQ(headShotsHeard(), 1);
  // A body shot kills; the head hit that follows lands on a corpse.
  Npc bodyKilled = Spawn("npc/Soldier", near + glm::vec3(2, 0, 0));
  NpcHitZone* head = bodyKilled.Zone("Head");
  head->headShot = "headShot";
  // With a chance of 1 the head is fully set up for slow motion, so the missing roll below is due
  // to the corpse and not to the zone's settings.
  head->sloMoKillChance = 1;
  Shoot(bodyKilled, "Chest", 100);
  ASSERT_TRUE(bodyKilled.damage->dead());
  // A copy of the generator, taken after the kill so that draws made by the death do not count. If
  // the head hit draws nothing, the copy and the engine's generator give the same next number.
  engine::Random untouched = engine.random();
  Shoot(bodyKilled, "Head", 30);
  EXPECT_EQ(engine.random().NextU64(), untouched.NextU64()) << "no slow-motion roll";
  engine.StepFrame();
  EXPECT_EQ(headShotsHeard(), 1) << "no head-shot sound for the corpse";
}

TEST_F(CharacterDamageTest, HitPointArithmetic) {
  // The cases cover both sides of zero: 250 on 100 stops at 0 instead of -150, 9.5 on 10 leaves
  // half a point, and 0.5 on 0.5 is exactly 0.
  struct Case {
    float before, damage, after;
  } cases[] = {{100, 30, 70}, {100, 100, 0}, {100, 250, 0}, {10, 9.5f, 0.5f}, {0.5f, 0.5f, 0}};
  for (const Case& c : cases) {
    Npc npc = Spawn("npc/Guard");
    npc.damage->hitPoints = c.before;
    npc.damage->ApplyDamage(Hit{.amount = c.damage,
                                .direction = {0, 0, 1},
                                .from = PlayerPosition(),
                                .attacker = PlayerTransform(),
                                .byPlayer = true});
    EXPECT_FLOAT_EQ(npc.damage->hitPoints, c.after) << c.before << " - " << c.damage;
  }
}

TEST_F(CharacterDamageTest, TheTurnComesOnTheHitAfterHealthFellBelowSixtyFivePercent) {
  Npc npc = Spawn("npc/Guard");
  // The share of health is judged before the damage is taken off. The three hits find 100, 50 and
  // 40 points, so the first does not turn the guard although it leaves him below 65 percent.
  auto hit = [&](float damage, bool explosion) {
    npc.damage->ApplyDamage(Hit{.amount = damage,
                                .direction = {0, 0, 1},
                                .from = PlayerPosition(),
                                .attacker = PlayerTransform(),
                                .byPlayer = true,
                                .explosion = explosion});
  };
  hit(50, false);  // 100 % before the hit: no turn
  EXPECT_FALSE(npc.brain->damaged);
  EXPECT_FALSE(npc.brain->playerAttacked);
  // The clock moves on between hits, so that each check of attackedTime can tell a new stamp from
  // the previous one.
  engine.StepSeconds(0.5);
  hit(10, true);  // 50 % before, but a blast never turns it; it still counts as attacked
  EXPECT_FALSE(npc.brain->damaged);
  EXPECT_DOUBLE_EQ(npc.brain->attackedTime, engine.clock().time());
  engine.StepSeconds(0.5);
  hit(10, false);  // 40 % before: it turns on the player
  EXPECT_TRUE(npc.brain->damaged);
  EXPECT_TRUE(npc.brain->playerAttacked);
  EXPECT_EQ(npc.brain->target.get(), gc->mainPlayer.get());
  EXPECT_FLOAT_EQ(npc.brain->targetEyeHeight, 1.8f / 4);
  // The player is no NPC, so the turn leaves this reference empty; the next test shows it set for
  // an NPC attacker.
  EXPECT_FALSE(npc.brain->TargetAIComponent);
  EXPECT_DOUBLE_EQ(npc.brain->attackedTime, engine.clock().time());
}

TEST_F(CharacterDamageTest, AnNpcAttackerIsTargetedOnlyWhenOfAnotherFaction) {
  // The guard keeps the faction he spawned with. An attacker of faction 2 counts as his own side
  // and is ignored, while 1 and 3 make him turn.
  struct Case {
    int attackerFaction;
    bool turns;
  } cases[] = {{1, true}, {2, false}, {3, true}};
  for (const Case& c : cases) {
    Npc npc = Spawn("npc/Guard");
    Npc other = Spawn("npc/Guard", {3, 0, 10});
    other.brain->factionNum = c.attackerFaction;
    // At 50 of 100 he is already below 65 percent, so the single hit that follows is enough to
    // turn him.
    npc.damage->hitPoints = 50;
    npc.damage->initialHitPoints = 100;
    npc.damage->ApplyDamage(Hit{.amount = 5,
                                .from = other.root->transform().position(),
                                .attacker = &other.root->transform()});
    EXPECT_EQ(npc.brain->damaged, c.turns) << c.attackerFaction;
    // Compared with c.turns, so the same line also checks that an attacker of his own faction does
    // not become the target.
    EXPECT_EQ(npc.brain->target.get() == other.root, c.turns);
    EXPECT_EQ(npc.brain->TargetAIComponent.get() == other.brain, c.turns);
  }
}

TEST_F(CharacterDamageTest, MeleeHitOnAnUnawareNpcFromBehindIsABackstabOfThirtyTwoTimes) {
  // The held weapon is the session's current gun while the weapon list has none of its own.
  auto& knife = gc->weapons.emplace_back(&gc->fpsPlayer->Add<WeaponBehaviour>());
  // The index points at the weapon just added, which makes it the current gun that the backstab
  // looks at.
  gc->mainGunIndex = static_cast<int>(gc->weapons.size()) - 1;
  // A backstab multiplies by 32 and is not held at 0: 5 becomes 160 and leaves -60, 1 becomes 32
  // and leaves 68. Without either condition 5 stays 5. A hit of 100 would kill anyway and is not
  // multiplied, so it ends at 0 and not at -3100.
  struct Case {
    bool behind;
    bool melee;
    float damage, after;
  } cases[] = {
      {true, true, 5, 100 - 160},  // may go below 0
      {true, true, 1, 68},        {true, false, 5, 95},
      {false, true, 5, 95},       {true, true, 100, 0},  // already lethal: an ordinary kill
  };
  for (const Case& c : cases) {
    // A swing delay above 0 is what makes the weapon count as melee; with 0 the same weapon acts
    // as a gun.
    knife->meleeSwingDelay = c.melee ? 0.4f : 0;
    Npc npc = Spawn("npc/Guard");
    // Set by hand with no frame stepped before the hit, so the NPC's own update cannot overwrite
    // it.
    npc.brain->playerIsBehind = c.behind;
    npc.damage->ApplyDamage(Hit{.amount = c.damage,
                                .direction = {0, 0, 1},
                                .from = PlayerPosition(),
                                .attacker = PlayerTransform(),
                                .byPlayer = true});
    EXPECT_FLOAT_EQ(npc.damage->hitPoints, c.after)
        << "behind " << c.behind << " melee " << c.melee << " damage " << c.damage;
  }
}

TEST_F(CharacterDamageTest, OnDieBindingsRunOnceAtDeath) {
  Npc npc = Spawn("npc/Guard");
  SceneObject& lamp = engine.CreateObject("Lamp");
  auto& probe = lamp.Add<ZombieWaveController>();  // any component with a named method
  engine::UiBinding binding;
  binding.component = &probe;
  binding.method = "EnemyDie";
  binding.argument = "guard";
  // The binding calls EnemyDie on the probe with "guard", and that name is what ReportedDeaths
  // lists afterwards.
  npc.damage->onDie.push_back(binding);
  // Three hits of 60: the first leaves 40 and must not run the binding, the second kills, and the
  // third strikes the corpse and must not run it again.
  npc.damage->ApplyDamage(
      Hit{.amount = 60, .from = PlayerPosition(), .attacker = PlayerTransform(), .byPlayer = true});
  EXPECT_TRUE(ReportedDeaths(engine).empty());
  npc.damage->ApplyDamage(
      Hit{.amount = 60, .from = PlayerPosition(), .attacker = PlayerTransform(), .byPlayer = true});
  npc.damage->ApplyDamage(
      Hit{.amount = 60, .from = PlayerPosition(), .attacker = PlayerTransform(), .byPlayer = true});
  EXPECT_EQ(ReportedDeaths(engine), std::vector<std::string>{"guard"});
}

}  // namespace
}  // namespace qm::game::testing

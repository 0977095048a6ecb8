// What an NPC's death pays or reports: Dollars in the zombie scene (both the mode and the
// scene name), a level kill elsewhere, nothing for a companion; and who hears of it.
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Random.h"
#include "engine/ui/UiText.h"
#include "tests/enemies/NpcFixture.h"

namespace qm::game::testing {
namespace {

// Each test gets a fresh engine in Zombies mode with the Dollars balance at zero, so a test may
// compare the whole balance with the pay it expects. The mode preference and the loaded scene are
// both needed: CampaignPayTest sets the same mode in another scene and gets no pay.
class ZombieSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Globals::Reset();
    engine.prefs().SetString("gameMode", "Zombies");
    engine.prefs().SetInt("Dollars", 0);
    ASSERT_TRUE(engine.scenes().LoadFile(QM_TEST_DATA_DIR "/enemies/GamePlayZombies.json"));
    waves = &engine.CreateObject("Waves").Add<ZombieWaveController>();
    // The first frame runs with the wave controller already in the scene, before a test spawns an
    // NPC.
    engine.StepFrame();
  }
  // One NPC made, started and killed by the player with the random source at `seed`.
  int KillWithSeed(std::string_view templateName, std::uint64_t seed) {
    Npc npc = MakeNpc(engine, templateName, nullptr, {0, 0, 10});
    engine.StepFrame();
    // Kills within one test add to the same balance, so the pay is measured as a difference. After
    // pays of 12 and 15 the balance is 27, but the second call returns 15.
    int before = engine.prefs().GetInt("Dollars", 0);
    // Seeding comes after the NPC's first frame and directly before the hit, so the pay is the
    // first draw from the sequence. Draws made in between would break the comparison with a fresh
    // engine::Random of the same seed.
    engine.random().Seed(seed);
    npc.damage->ApplyDamage(
        Hit{.amount = 1000, .direction = {0, 0, 1}, .from = {0, 1, 0}, .byPlayer = true});
    // Kept so that a test can look at the body's children after the kill.
    last = npc;
    engine.StepFrame();
    return engine.prefs().GetInt("Dollars", 0) - before;
  }
  Engine engine;
  ZombieWaveController* waves = nullptr;
  Npc last;
};

TEST_F(ZombieSceneTest, PayIsTheSeededDrawOfTenToNineteenOrFiftyToNinetyNineForTheBoss) {
  struct Case {
    const char* templateName;
    std::uint64_t seed;
    // Here high is exclusive, as Range takes it: 10 and 20 pay 10 to 19.
    int low, high;
  } cases[] = {{"npc/Zombie", 1, 10, 20}, {"npc/Zombie", 7, 10, 20}, {"npc/Zombie", 42, 10, 20},
               {"npc/Boss", 1, 50, 100},  {"npc/Boss", 7, 50, 100},  {"npc/Boss", 42, 50, 100}};
  for (const Case& c : cases) {
    engine::Random expected(c.seed);
    int want = expected.Range(c.low, c.high);
    EXPECT_EQ(KillWithSeed(c.templateName, c.seed), want) << c.templateName << " " << c.seed;
  }
}

TEST_F(ZombieSceneTest, BothBoundsOfEachRangeArePaidAndNothingBeyond) {
  struct Case {
    const char* templateName;
    int low, high;  // inclusive
  } cases[] = {{"npc/Zombie", 10, 19}, {"npc/Boss", 50, 99}};
  for (const Case& c : cases) {
    // Seeds that draw each bound first, found with the same generator the game uses.
    std::uint64_t lowSeed = 0, highSeed = 0;
    // Seeds start at 1 because 0 in lowSeed or highSeed means that none has been found yet. The
    // search ends as soon as both bounds have a seed.
    for (std::uint64_t seed = 1; seed < 5000 && (!lowSeed || !highSeed); ++seed) {
      // The bounds in this table are inclusive, hence the + 1: 19 becomes Range(10, 20).
      int draw = engine::Random(seed).Range(c.low, c.high + 1);
      if (draw == c.low && !lowSeed) lowSeed = seed;
      if (draw == c.high && !highSeed) highSeed = seed;
    }
    ASSERT_TRUE(lowSeed && highSeed);
    EXPECT_EQ(KillWithSeed(c.templateName, lowSeed), c.low);
    EXPECT_EQ(KillWithSeed(c.templateName, highSeed), c.high);
    // A std::set is sorted, so its first and last elements are the smallest and largest of the
    // sixty pays.
    std::set<int> paid;
    for (std::uint64_t seed = 100; seed < 160; ++seed)
      paid.insert(KillWithSeed(c.templateName, seed));
    EXPECT_GE(*paid.begin(), c.low);
    EXPECT_LE(*paid.rbegin(), c.high);
  }
}

TEST_F(ZombieSceneTest, TheCashLabelIsChildOneShowingTheAmount) {
  int paid = KillWithSeed("npc/Zombie", 3);
  engine::Transform* label = last.root->transform().ChildAt(1);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->object().name, "CashLabel");
  EXPECT_TRUE(label->object().selfShown());
  EXPECT_EQ(label->object().GetInChildren<engine::UiText>(true)->text, std::to_string(paid));
}

TEST_F(ZombieSceneTest, ATemplateWithoutChildOneStillPaysAndSaysSo) {
  int paid = KillWithSeed("npc/Guard", 5);  // its child 1 has no label; cash is still paid
  EXPECT_EQ(paid, engine::Random(5).Range(10, 20));
  Npc bare;
  bare.root = &engine.CreateObject("Bare");
  bare.damage = &bare.root->Add<CharacterDamage>();
  engine.random().Seed(9);
  bare.damage->ApplyDamage(Hit{.amount = 500, .byPlayer = true});
  EXPECT_TRUE(engine.log().Contains("has no cash label"));
  // The guard's pay is already in the balance, so the bare object's draw is added to it.
  EXPECT_EQ(engine.prefs().GetInt("Dollars", 0), paid + engine::Random(9).Range(10, 20));
}

TEST_F(ZombieSceneTest, ACompanionInTheZombieSceneStillPays) {
  Npc wolf = MakeNpc(engine, "npc/Zombie", nullptr, {0, 0, 5});
  wolf.damage->isFriendlyWolf = true;
  engine.random().Seed(11);
  wolf.damage->ApplyDamage(Hit{.amount = 1000, .byPlayer = true});
  EXPECT_EQ(engine.prefs().GetInt("Dollars", 0), engine::Random(11).Range(10, 20));
}

TEST_F(ZombieSceneTest, OnlyTheRagdollDeathTellsTheWaveControllerItsIdentity) {
  KillWithSeed("npc/Zombie", 1);
  KillWithSeed("npc/Boss", 1);
  KillWithSeed("npc/Guard", 1);  // replacement body: never told
  // Comparing the whole list checks the order of the deaths as well as the guard's absence.
  EXPECT_EQ(ReportedDeaths(engine), (std::vector<std::string>{"Zombie", "Boss"}));
}

using CampaignPayTest = CampaignNpcTest;

TEST_F(CampaignPayTest, ZombiesModeInAnotherSceneReportsALevelKillAndPaysNothing) {
  engine.prefs().SetString("gameMode", "Zombies");
  int before = Dollars();
  Npc npc = Spawn("npc/Zombie");
  npc.damage->ApplyDamage(Hit{.amount = 1000,
                              .direction = {0, 0, 1},
                              .from = PlayerPosition(),
                              .attacker = PlayerTransform(),
                              .byPlayer = true});
  EXPECT_EQ(level->enemiesKilled, 1);
  EXPECT_EQ(Dollars(), before);
  // The zombie template does have a label as child 1, so its staying hidden shows that the cash
  // path was not taken.
  EXPECT_FALSE(npc.root->transform().ChildAt(1)->object().selfShown());
}

TEST_F(CampaignPayTest, ACompanionReportsNoKill) {
  Npc wolf = Spawn("npc/Guard");
  wolf.damage->isFriendlyWolf = true;
  wolf.damage->ApplyDamage(Hit{
      .amount = 1000, .from = PlayerPosition(), .attacker = PlayerTransform(), .byPlayer = true});
  // Without this check a companion that survived the hit would also leave the kill count at 0.
  EXPECT_TRUE(wolf.damage->dead());
  EXPECT_EQ(level->enemiesKilled, 0);
}

}  // namespace
}  // namespace qm::game::testing

// The zombie arena as the main menu's zombie mode starts it (assets/scenes/GamePlayZombies.json),
// stepped headless: its waves, the boss, the movement profiles, and the mystery chests bought
// through the HUD's open-chest button.
#include <gtest/gtest.h>

#include <map>

#include "enemies/NpcAI.h"
#include "enemies/NpcSpawner.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/fx/ParticleSource.h"
#include "engine/platform/AdUnitSdk.h"
#include "engine/platform/PlacementVideoSdk.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehaviour.h"
#include "session/InfoBubble.h"
#include "session/LootBoxController.h"
#include "session/LootBoxScreen.h"
#include "session/MysteryChest.h"
#include "session/ZombieWaveController.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

// Drives the arena through the wave controller. Start leaves the scene loaded but not yet stepped,
// so a test can put in its own waves, and the first frame then starts them. The inherited level
// pointer stays null here, so zombies are killed with KillAllAlive and not with KillEnemies.
class ZombieModeTest : public SessionTest {
 protected:
  void Start(int dollars = 300) {
    StartUp();
    // Written after the persistent objects are up and before the arena loads, so the session opens
    // with this balance.
    engine.prefs().SetInt("Dollars", dollars);
    ASSERT_TRUE(StartZombieLevel(engine, 1));
    gc = GameController::instance.get();
    ASSERT_NE(gc, nullptr);
    ui = gc->ui.get();
    waves = ZombieWaveController::instance.get();
    ASSERT_NE(waves, nullptr);
  }
  // Authored waves replaced before the controller starts (it starts on the first frame).
  void SetWaves(std::vector<EnemyWaveInfo> list) { waves->enemyWaves = std::move(list); }
  static EnemyWaveInfo Wave(int index, int enemies, float start, float pause, bool boss = false) {
    EnemyWaveInfo w;
    w.waveIndex = index;
    w.waveEnemies = enemies;
    w.waveStartTime = start;
    // Equal bounds leave the random pause no room, so spawns come at a known interval. The boss
    // template is not set here; a boss wave's test has to add it.
    w.minGenrateRate = w.maxGenrateRate = pause;
    w.isBossEnemyAvailable = boss;
    return w;
  }
  // Searches by brain, so a damage body without an NpcAI is not counted. A boss is included like
  // any zombie.
  std::vector<CharacterDamage*> Alive() {
    std::vector<CharacterDamage*> alive;
    for (NpcAI* brain : engine.FindAll<NpcAI>())
      if (auto* body = brain->Get<CharacterDamage>(); body && !body->dead()) alive.push_back(body);
    return alive;
  }
  // Adds up all the spawners, because a test can't know which of them a zombie will come from.
  int Spawned() {
    int n = 0;
    for (const Ref<NpcSpawner>& s : waves->spawners)
      n += s->spawnedNpcAmt;
    return n;
  }
  // The player's rifle kills every zombie standing; each ragdoll death reports to the waves.
  int KillAllAlive() {
    // The list is taken before the first hit, so anything a death brings in, such as the boss, is
    // spared until the next call. The returned number is how many were hit.
    std::vector<CharacterDamage*> alive = Alive();
    for (CharacterDamage* body : alive)
      body->ApplyDamage(Hit{.amount = 1000,
                            .direction = {0, 0, 1},
                            .from = gc->fpsPlayer->transform().position(),
                            .attacker = &gc->fpsPlayer->transform(),
                            .byPlayer = true});
    engine.StepFrame();
    return static_cast<int>(alive.size());
  }
  // Checks before each step, so a condition that already holds costs no game time, and checks once
  // more after the last step. A limit of 0.3 s allows about 18 frames.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      if (done()) return true;
      engine.StepFrame();
    }
    return done();
  }
  std::string WaveText() { return Text(waves->txt_WaveIndex); }

  ZombieWaveController* waves = nullptr;
};

TEST_F(ZombieModeTest, ThreeWavesOfFiveShowTheirNumbersAndTheFifteenthDeathCompletesTheMission) {
  Start();
  SetWaves({Wave(0, 5, 3, 0.5f), Wave(1, 5, 3, 0.5f), Wave(2, 5, 3, 0.5f)});
  engine.StepFrame();
  int killed = 0;
  for (const char* number : {"1", "2", "3"}) {
    // The wave is due at 3 s: at 2.9 s its number must not be up yet, and the 0.3 s window that
    // follows spans the due time.
    engine.StepSeconds(2.9);
    EXPECT_NE(WaveText(), number) << "before the wave's start time";
    ASSERT_TRUE(StepUntil([&] { return WaveText() == number; }, 0.3)) << number;
    EXPECT_TRUE(waves->txt_WaveIndex->object().shownInScene());
    int wave = 0;
    // Zombies are killed as they appear, half a second apart. Three seconds without a new one ends
    // the loop, and the count below then fails instead of the test hanging.
    while (wave < 5 && StepUntil([&] { return !Alive().empty(); }, 3))
      wave += KillAllAlive();
    EXPECT_EQ(wave, 5) << "wave " << number;
    killed += wave;
  }
  EXPECT_EQ(killed, 15);
  EXPECT_TRUE(waves->finished());
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
  // The completion panel comes 5 s after the last death: not yet at 4.9 s, up at 5.1 s.
  engine.StepSeconds(4.9);
  EXPECT_FALSE(Shown(ui->missionCompleteParent));
  engine.StepSeconds(0.2);
  EXPECT_TRUE(Shown(ui->missionCompleteParent));
  EXPECT_TRUE(Shown(ui->enemiesLevelCompleteUI));
  EXPECT_EQ(analytics.events(),
            (std::vector<std::string>{"begin zombie_lv_1", "completed zombie_lv_1"}));
  // Deaths after the last wave change nothing.
  waves->EnemyDie("Zombie");
  waves->EnemyDie("Boss");
  // With the waves used up there is no current wave, so currentWave() gives null and code that
  // calls it has to allow for that.
  EXPECT_EQ(waves->currentWave(), nullptr);
  EXPECT_EQ(analytics.Count("completed zombie_lv_1"), 1);
}

TEST_F(ZombieModeTest, EqualPauseBoundsOfTwoSecondsSpawnExactlyTwoSecondsApart) {
  Start();
  SetWaves({Wave(0, 4, 1, 2)});
  engine.StepFrame();
  std::vector<double> times;
  // Takes one time per spawn. Two spawns in the same frame would record the same time twice and
  // fail the spacing check below. The 5 s limit exceeds both the 1 s start and the 2 s pause.
  while (times.size() < 4 &&
         StepUntil([&] { return Spawned() > static_cast<int>(times.size()); }, 5))
    times.push_back(engine.clock().time());
  ASSERT_EQ(times.size(), 4u);
  // Spawns fall on frames, so a gap may be off by a frame; one and a half frames, 0.025 s, are
  // allowed.
  for (std::size_t i = 1; i < times.size(); ++i)
    EXPECT_NEAR(times[i] - times[i - 1], 2.0, 1.5 / 60) << i;
}

TEST_F(ZombieModeTest, ABossWaveBringsTheBossAtTheFifthOrdinaryDeathAndOnlyTheBossEndsIt) {
  Start();
  EnemyWaveInfo boss = Wave(0, 5, 1, 0.2f, true);
  boss.bossEnemy = engine.templates().Get("npc/Boss");
  // The ordinary second wave gives the boss's death somewhere to advance to, which makes the step
  // of currentWaveIndex from 0 to 1 visible.
  SetWaves({boss, Wave(1, 5, 1, 0.2f)});
  engine.StepFrame();
  int killed = 0;
  // Stops at five ordinary deaths. The boss arrives because of the fifth, too late for that call's
  // list, so it is still standing afterwards.
  while (killed < 5 && StepUntil([&] { return !Alive().empty(); }, 3))
    killed += KillAllAlive();
  ASSERT_EQ(killed, 5);
  // The flag changes in the controller's own wave list once the boss is called, so it can't be
  // used later to tell whether the wave had a boss.
  EXPECT_FALSE(waves->enemyWaves[0].isBossEnemyAvailable) << "the record itself is cleared";
  std::vector<CharacterDamage*> alive = Alive();
  ASSERT_EQ(alive.size(), 1u) << "the boss alone";
  EXPECT_EQ(alive.front()->object().name, "Boss");
  EXPECT_EQ(waves->currentWaveIndex, 0);
  waves->EnemyDie("Zombie");  // a stray ordinary death does not end a boss wave
  EXPECT_EQ(waves->currentWaveIndex, 0);
  KillAllAlive();
  EXPECT_EQ(waves->currentWaveIndex, 1);
  // The kill count starts again from zero, so the five deaths before the boss do not count toward
  // the next wave.
  EXPECT_EQ(waves->enemiesKilledCount, 0);
}

TEST_F(ZombieModeTest,
       OverFifteenHundredSeededSpawnsTheProfilesComeFortyThirtyThreeAndTwentySevenPercent) {
  Start();
  SetWaves({Wave(0, 1, 1000, 1)});  // a wave whose own spawning never comes
  engine.StepFrame();
  // Seeded after the first frame, so that start-up draws do not shift the sequence. The fixed seed
  // also keeps the shares the same from run to run.
  engine.random().Seed(2024);
  // A zombie's profile is recognised by its run speed, which works as long as the three profiles
  // have different speeds. The size check below guards that.
  std::map<float, int> bySpeed;
  for (int i = 0; i < 1500; ++i) {
    waves->GenerateEnemy();
    for (const Ref<NpcSpawner>& spawner : waves->spawners) {
      for (const Ref<NpcAI>& brain : spawner->Npcs) {
        bySpeed[brain->runSpeed] += 1;
        // Removed at once, so that 1500 zombies do not pile up in the arena. The spawner's list is
        // cleared too, or the next round would meet the destroyed ones again.
        engine.DestroyNow(brain->object());
      }
      spawner->Npcs.clear();
    }
  }
  ASSERT_EQ(bySpeed.size(), 3u);
  // Weights of 6, 5 and 4 in 15 make about 600, 500 and 400 of the 1500 spawns. The tolerance of
  // 0.035 is some 52 spawns either way.
  const float share[] = {6.0f / 15, 5.0f / 15, 4.0f / 15};
  int i = 0;
  for (const ZombieWaveController* w = waves; const EnemyControllerProfile& p : w->controllers) {
    // Just the first three profiles take part in the draw, so further ones in the list are not
    // compared.
    if (i == 3) break;
    EXPECT_NEAR(bySpeed[p.speed] / 1500.0, share[i], 0.035) << "profile " << i;
    ++i;
  }
}

// A scene without spawners, without templates or with fewer than three profiles spawns nothing.
class BrokenWavesTest : public ZombieModeTest, public ::testing::WithParamInterface<int> {};

TEST_P(BrokenWavesTest, SpawnsNothingAndSaysSo) {
  Start();
  // The scene is spoiled before the first frame, because the controller starts then and must find
  // the fault by itself.
  switch (GetParam()) {
    case 0:
      waves->spawners.clear();
      break;
    case 1:
      waves->enemies.clear();
      break;
    default:
      waves->controllers.resize(2);
      break;
  }
  SetWaves({Wave(0, 3, 0.5f, 0.2f)});
  // Long enough for the whole wave had it worked: three zombies from 0.5 s on, 0.2 s apart, would
  // be out by about 0.9 s.
  engine.StepSeconds(3);
  // Looks through the whole scene as well as the spawners' counters, since with the spawners
  // cleared Spawned() is 0 whatever happens.
  EXPECT_EQ(Alive().size(), 0u);
  EXPECT_EQ(Spawned(), 0);
  EXPECT_TRUE(engine.log().Contains("nothing will spawn", "waves"));
}

INSTANTIATE_TEST_SUITE_P(NoSpawnersNoTemplatesTwoProfiles, BrokenWavesTest,
                         ::testing::Values(0, 1, 2));

// ---- mystery chests ----------------------------------------------------------------------

class MysteryChestTest : public ZombieModeTest {
 protected:
  void StartAt(const char* chestName, int dollars) {
    Start(dollars);
    SetWaves({});  // no zombies in the way
    SceneObject* found = engine.FindByPath(std::string("Arenas/Arena1/") + chestName);
    ASSERT_NE(found, nullptr) << chestName;
    chest = found->Get<MysteryChest>();
    ASSERT_NE(chest, nullptr);
    // Puts the player right at the chest, one metre up, and the 0.2 s lets the chest notice and
    // make its offer.
    gc->mainPlayer->transform().SetPosition(chest->transform().position() + glm::vec3(0, 1, 0));
    engine.StepSeconds(0.2);
  }
  bool ButtonShown() { return gc->btn_OpenChestBox->object().shownInScene(); }
  // Clicks the button directly instead of through a finger, so this does not prove that the button
  // is on screen; ButtonShown does.
  void TapOpen() {
    gc->btn_OpenChestBox->Click();
    engine.StepFrame();
  }
  MysteryChest* chest = nullptr;
};

TEST_F(MysteryChestTest, StandingAtTheChestOffersItWithItsPrice) {
  StartAt("FarChest", 300);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(Text(gc->txt_ChestPrice), "Open Mystery Box \n[cost: 500]");
  // Far from the chests. Leaving must take back both the button and the price text.
  gc->mainPlayer->transform().SetPosition({0, 1, 30});
  engine.StepSeconds(0.2);
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(Text(gc->txt_ChestPrice), "");
}

TEST_F(MysteryChestTest, TooFewDollarsKeepTheMoneyAndShowTheNoticeForThreeSeconds) {
  StartAt("FarChest", 300);
  TapOpen();
  EXPECT_EQ(Dollars(), 300);
  // A refused purchase also withdraws the offer, while the notice stays for 3 s: up at 2.9 s and
  // gone at 3.1 s.
  EXPECT_FALSE(ButtonShown());
  EXPECT_TRUE(Shown(gc->notCash));
  EXPECT_FALSE(chest->spinning());
  engine.StepSeconds(2.9);
  EXPECT_TRUE(Shown(gc->notCash));
  engine.StepSeconds(0.2);
  EXPECT_FALSE(Shown(gc->notCash));
}

TEST_F(MysteryChestTest, PayingThePriceSpinsAndGivesTheWeaponShownLastIntoTheHand) {
  StartAt("FarChest", 500);
  for (std::uint64_t seed : {1u, 5u, 9u, 23u}) {
    SCOPED_TRACE(seed);
    engine.prefs().SetInt("Dollars", 500);
    // The four rounds share one scene. After a purchase the chest has to be left and approached
    // again before it makes a new offer.
    gc->mainPlayer->transform().SetPosition({0, 1, 30});
    engine.StepSeconds(0.2);
    gc->mainPlayer->transform().SetPosition(chest->transform().position() + glm::vec3(0, 1, 0));
    engine.StepSeconds(0.2);
    ASSERT_TRUE(ButtonShown());
    // Seeded directly before the purchase, so each round's spin follows from its own seed.
    engine.random().Seed(seed);
    TapOpen();
    EXPECT_EQ(Dollars(), 0);
    EXPECT_EQ(Text(gc->txt_CashInhand), "0");
    EXPECT_TRUE(chest->spinning());
    int shows = 0;
    const ChestWeapon* lastShown = nullptr;
    // Holds each model's state in the previous frame, so that a model counts when it turns visible
    // and not once for every frame it stays up. The last one counted is the prize.
    std::vector<bool> was(chest->availableWeapons.size(), false);
    while (chest->spinning()) {
      for (std::size_t i = 0; i < chest->availableWeapons.size(); ++i) {
        bool now = chest->availableWeapons[i].weaponMesh->selfShown();
        if (now && !was[i]) {
          ++shows;
          lastShown = &chest->availableWeapons[i];
        }
        was[i] = now;
      }
      // The full list also holds weapons this chest may not give, and their models must stay
      // hidden during the whole spin.
      for (const ChestWeapon& w : chest->weapons) {
        EXPECT_TRUE(w.isAvailable || !w.weaponMesh->selfShown()) << "never offered";
      }
      engine.StepFrame();
    }
    ASSERT_NE(lastShown, nullptr);
    EXPECT_GE(shows, 10);
    EXPECT_LE(shows, 22);
    EXPECT_FALSE(lastShown->weaponMesh->selfShown()) << "the prize's model is put away";
    ASSERT_NE(chest->weaponComponent, nullptr);
    EXPECT_TRUE(chest->weaponComponent->haveWeapon);
    // weaponIndex counts from 1 while weaponOrder counts from 0, so a weapon with index 3 is entry
    // 2.
    EXPECT_EQ(
        &chest->weaponComponent->object(),
        gc->playerWeapons->weaponOrder[static_cast<std::size_t>(lastShown->weaponIndex - 1)].get());
    // Gives the player time to change weapons before the one in hand is compared with the prize.
    engine.StepSeconds(2);
    EXPECT_EQ(gc->playerWeapons->CurrentWeaponBehaviorComponent.get(),
              chest->weaponComponent.get());
  }
}

TEST_F(MysteryChestTest, ASpinningChestIsNotOfferedAgainAndLeavingAndComingBackOffersItAfter) {
  StartAt("NearChest", 1000);
  TapOpen();
  EXPECT_EQ(Dollars(), 700);
  gc->mainPlayer->transform().SetPosition({0, 1, 30});
  engine.StepSeconds(0.2);
  gc->mainPlayer->transform().SetPosition(chest->transform().position() + glm::vec3(0, 1, 0));
  engine.StepSeconds(0.2);
  EXPECT_FALSE(ButtonShown()) << "still spinning";
  // Outlasts the spin. The player is standing at the chest when it ends, so the test walks away
  // and back to make a fresh approach.
  engine.StepSeconds(5);
  ASSERT_FALSE(chest->spinning());
  gc->mainPlayer->transform().SetPosition({0, 1, 30});
  engine.StepSeconds(0.2);
  gc->mainPlayer->transform().SetPosition(chest->transform().position() + glm::vec3(0, 1, 0));
  engine.StepSeconds(0.2);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(Text(gc->txt_ChestPrice), "Open Mystery Box \n[cost: 300]");
}

// ---- loot boxes --------------------------------------------------------------------------

class LootBoxTest : public ZombieModeTest {
 protected:
  void Begin(int dollars = 300) {
    Start(dollars);
    // No zombies, so nothing hurts the player and upsets the health and money checks. This must
    // come before the frame below, which starts both the waves and the boxes.
    SetWaves({});
    screen = engine.FindFirst<LootBoxScreen>(true);
    ASSERT_NE(screen, nullptr);
    engine.StepFrame();
  }
  LootBoxController* Box(const char* name) {
    SceneObject* found = engine.FindByPath(std::string("Arenas/Arena1/") + name);
    return found ? found->Get<LootBoxController>() : nullptr;
  }
  void WalkTo(LootBoxController* box) {
    gc->mainPlayer->transform().SetPosition(box->transform().position() + glm::vec3(0, 1, 0));
    engine.StepSeconds(0.2);
  }
  void WalkAway() {
    gc->mainPlayer->transform().SetPosition({0, 1, 30});
    engine.StepSeconds(0.2);
  }
  // Hides the fixture's finger-based Tap. It insists that the button is on screen, so a test can't
  // skip a panel by pressing a button on a hidden one.
  void Tap(const Ref<engine::UiButton>& button) {
    ASSERT_TRUE(button && button->object().shownInScene()) << "not on screen";
    button->Click();
    engine.StepFrame();
  }
  // Open, watch a video to its end, and collect.
  void OpenWatchCollect() {
    // The order matters: each button is on screen only after the step before it, and Tap fails
    // otherwise.
    Tap(screen->btn_OpenBox);
    Tap(screen->btn_WatchVideo);
    engine.StepSeconds(4);  // the video plays 3 s
    Tap(screen->btn_CollectReward);
  }
  bool OpenShown() { return screen->btn_OpenBox->object().shownInScene(); }
  // A copy of an authored box, started (its gift drawn) at x metres along the arena's south.
  LootBoxController* CopyOf(const char* name, float x) {
    SceneObject* copy =
        engine.CreateCopy(Box(name)->object(), &Box(name)->object().transform().parent()->object(),
                          {x, 0, -30}, glm::quat(1, 0, 0, 0));
    // The copy starts in this frame and draws its gift then, so a test that wants a certain draw
    // must seed before calling.
    engine.StepFrame();
    return copy->Get<LootBoxController>();
  }
  LootBoxScreen* screen = nullptr;
};

TEST_F(LootBoxTest, TheCurrencyGiftIsFixedAtTheStartWithinItsLimits) {
  Begin();
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    engine.random().Seed(seed);
    LootBoxController* box = CopyOf("CashBox", 20);
    // The upper limit of 200 is itself excluded from the draw, so 199 is the largest gift.
    EXPECT_GE(box->giftValue, 100);
    EXPECT_LE(box->giftValue, 199);
    EXPECT_EQ(box->giftKey, "Dollars");
  }
}

TEST_F(LootBoxTest, AFinishedVideoOpensTheCollectPanelAndTheGiftPaysOnce) {
  Begin();
  LootBoxController* box = Box("CashBox");
  // Read before the box is opened, because the amount was settled at its start and must be exactly
  // what is paid.
  const int gift = box->giftValue;
  WalkTo(box);
  EXPECT_TRUE(OpenShown());
  Tap(screen->btn_OpenBox);
  EXPECT_TRUE(Shown(screen->pnl_WatchVideo));
  EXPECT_FALSE(OpenShown());
  Tap(screen->btn_WatchVideo);
  EXPECT_FALSE(Shown(screen->pnl_CollectReward)) << "not before the video ends";
  engine.StepSeconds(4);
  EXPECT_TRUE(Shown(screen->pnl_CollectReward));
  EXPECT_FALSE(Shown(screen->pnl_WatchVideo));
  EXPECT_EQ(screen->img_Prize->sprite, box->spr_gift);
  Tap(screen->btn_CollectReward);
  EXPECT_EQ(Dollars(), 300 + gift);
  EXPECT_EQ(Text(gc->txt_CashInhand), std::to_string(300 + gift));
  EXPECT_TRUE(box->GetBoxStatus());
  EXPECT_FALSE(box->GetInChildren<engine::ParticleSource>(true)->object().selfShown());
  EXPECT_FALSE(screen->object().selfShown());
  screen->btn_CollectReward->Click();  // a stale tap pays nothing more
  WalkAway();
  WalkTo(box);
  EXPECT_FALSE(OpenShown()) << "an opened box is not offered again";
  EXPECT_EQ(Dollars(), 300 + gift);
}

TEST_F(LootBoxTest, NoVideoReadyShowsTheNoticeAndNothingComesBack) {
  // Both networks are shut off, as either could supply the video, and before Begin, so that
  // start-up does not leave one loaded.
  engine.Service<engine::AdUnitSdk>().SetLoadsHang(engine::AdFormat::RewardVideo, true);
  engine.Service<engine::PlacementVideoSdk>().SetReady("rewardedVideo", false);
  Begin();
  WalkTo(Box("CashBox"));
  Tap(screen->btn_OpenBox);
  Tap(screen->btn_WatchVideo);
  ASSERT_NE(InfoBubble::Instance, nullptr);
  EXPECT_EQ(Text(InfoBubble::Instance->m_Text), "VIDEO IS NOT READY!");
  engine.StepSeconds(5);
  EXPECT_TRUE(Shown(screen->pnl_WatchVideo)) << "the watch panel stays";
  EXPECT_FALSE(Shown(screen->pnl_CollectReward));
  EXPECT_EQ(Dollars(), 300);
}

TEST_F(LootBoxTest, ASkippedVideoGivesNothingAndCancelClosesTheScreen) {
  engine.Service<engine::AdUnitSdk>().SetShowScript(engine::AdFormat::RewardVideo,
                                                    engine::AdShowScript::Skip);
  Begin();
  WalkTo(Box("CashBox"));
  Tap(screen->btn_OpenBox);
  Tap(screen->btn_WatchVideo);
  engine.StepSeconds(4);
  EXPECT_FALSE(Shown(screen->pnl_CollectReward));
  // A skipped video leaves the offer open, so the player can still cancel.
  EXPECT_TRUE(Shown(screen->pnl_WatchVideo));
  Tap(screen->btn_Cancel);
  EXPECT_FALSE(screen->object().selfShown());
  EXPECT_EQ(Dollars(), 300);
}

TEST_F(LootBoxTest, HealthBelowFullHealsToAtMostAHundredAndAtFullPaysDollars) {
  struct Case {
    float hitPoints;
    float healed;
    int dollars;
  } cases[] = {{85, 100, 300}, {60, 90, 300}, {100, 100, 330}};
  Begin();
  float x = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hitPoints);
    engine.prefs().SetInt("Dollars", 300);
    // A new box for each case, since an opened one is not offered again, set 10 m apart at 30, 40
    // and 50.
    LootBoxController* box = CopyOf("HealthBox", x += 10);
    ASSERT_EQ(box->giftValue, 30);
    gc->_fpsPlayer->hitPoints = c.hitPoints;
    WalkTo(box);
    OpenWatchCollect();
    EXPECT_FLOAT_EQ(gc->_fpsPlayer->hitPoints, c.healed);
    EXPECT_EQ(Dollars(), c.dollars);
    engine.StepSeconds(11);  // the next video loads 10 s after the last one closed
  }
}

TEST_F(LootBoxTest, ASecondBoxWorksAfterTheFirstAndLeavingMidwayPaysOnlyOnce) {
  Begin();
  LootBoxController* cash = Box("CashBox");
  LootBoxController* health = Box("HealthBox");
  // Full health turns the second box's gift into 30 Dollars, so both payments show up in the one
  // balance.
  gc->_fpsPlayer->hitPoints = 100;
  // Open the first, leave before watching, come back, open again: one payment.
  WalkTo(cash);
  Tap(screen->btn_OpenBox);
  // Cancelling does not use up the box: it still counts as unopened and is offered on the next
  // approach.
  Tap(screen->btn_Cancel);
  WalkAway();
  WalkTo(cash);
  OpenWatchCollect();
  EXPECT_EQ(Dollars(), 300 + cash->giftValue);
  engine.StepSeconds(11);  // the next video loads 10 s after the last one closed
  WalkTo(health);
  OpenWatchCollect();
  EXPECT_EQ(Dollars(), 300 + cash->giftValue + 30);
  EXPECT_TRUE(cash->GetBoxStatus());
  EXPECT_TRUE(health->GetBoxStatus());
}

TEST_F(LootBoxTest, AVideoFinishedAfterThePlayerLeftShowsNoCollectPanel) {
  Begin();
  WalkTo(Box("CashBox"));
  Tap(screen->btn_OpenBox);
  Tap(screen->btn_WatchVideo);
  // The player leaves while the 3 s video is still running, so its end finds no box to open the
  // collect panel for, and no money is paid.
  WalkAway();
  engine.StepSeconds(4);
  EXPECT_FALSE(Shown(screen->pnl_CollectReward));
  EXPECT_EQ(Dollars(), 300);
}

}  // namespace
}  // namespace qm::game::testing

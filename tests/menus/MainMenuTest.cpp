// The main menu on the real MainMenu scene, reached through the start-up screen and driven by
// taps on its buttons: its panels, the zombies gate, starting a level, the Dollars, the
// settings, the exit dialog and the store links.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/SoundSource.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/fx/ParticleSource.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "menus/MenuScenes.h"
#include "tests/menus/MenuFixture.h"

namespace qm::game::testing {
namespace {

class MainMenuTest : public MenuTest {
 protected:
  // The menu without the welcome popup over it.
  void ShowMenuRewardTaken() {
    Launch();
    engine.prefs().SetInt("StartCashAwarded", 1);
    ShowMainMenuAgain();
  }
  void ShowMainMenuAgain() {
    Tap("Canvas/PlayButton");
    // StepUntil gives up quietly after 5 s; the null check on menu below is what reports a scene
    // that did not come up.
    StepUntil([&] { return engine.scenes().activeName() == "MainMenu"; }, 5);
    engine.StepFrame();
    menu = engine.FindFirst<MainMenuController>(true);
    store = engine.FindFirst<WeaponStoreManager>(true);
    ASSERT_NE(menu, nullptr);
    engine.StepSeconds(MainMenuController::MENU_DELAY);
  }
  std::set<std::string> ShownPanels() {
    // Shown() is also false for a path that finds nothing, so a renamed panel would count as
    // hidden: keep these names in step with the scene. Comparing the whole set makes an extra open
    // panel fail as well as a missing one.
    std::set<std::string> shown;
    for (const char* panel :
         {"MainMenu", "TopBar", "ModeSelect", "LevelSelect", "Store", "Settings", "ExitDialog"})
      if (Shown(std::string("Canvas/") + panel)) shown.insert(panel);
    return shown;
  }
};

TEST_F(MainMenuTest, TheMenuComesTwoSecondsAfterTheSceneIsUp) {
  OpenMainMenu();
  EXPECT_EQ(ShownPanels(), std::set<std::string>{});
  // 1.9 s stops just short of MENU_DELAY and the next 0.1 s reaches it, so the two checks enclose
  // the moment the menu appears.
  engine.StepSeconds(1.9);
  EXPECT_EQ(ShownPanels(), std::set<std::string>{});
  engine.StepSeconds(0.1);
  EXPECT_EQ(ShownPanels(), (std::set<std::string>{"MainMenu", "TopBar"}));
  EXPECT_TRUE(Shown("Canvas/TopBar/Rate"));
  EXPECT_TRUE(Shown("Canvas/TopBar/More"));
}

TEST_F(MainMenuTest, EveryPanelLeadsWhereItsButtonsSay) {
  ShowMenuRewardTaken();
  using Panels = std::set<std::string>;
  const Panels menuShown{"MainMenu", "TopBar"};
  // A null tap only waits. Tap() has already run two frames, so 0 seconds expects the change along
  // with the click, while 0.2 gives the menu time to return: after the mode choice's Back, no
  // panel at all is shown until then.
  struct Step {
    const char* tap;
    double thenSeconds;
    Panels shown;
  };
  const Step steps[] = {
      {"Canvas/MainMenu/Play", 0, {"ModeSelect"}},
      {"Canvas/ModeSelect/Back", 0, {}},
      {nullptr, 0.2, menuShown},
      {"Canvas/MainMenu/Play", 0, {"ModeSelect"}},
      {"Canvas/ModeSelect/Campaign", 0, {"LevelSelect"}},
      {"Canvas/LevelSelect/Back", 0.2, menuShown},
      {"Canvas/MainMenu/Play", 0, {"ModeSelect"}},
      {"Canvas/ModeSelect/Campaign", 0, {"LevelSelect"}},
      {"Canvas/LevelSelect/Next", 0, {"Store"}},
      {"Canvas/Store/TopBar1/Back", 0, {"LevelSelect"}},
      {"Canvas/LevelSelect/Back", 0.2, menuShown},
      {"Canvas/TopBar/Settings", 0, {"Settings"}},
      {"Canvas/Settings/Back", 0, menuShown},
      {"Canvas/TopBar/Exit", 0, {"MainMenu", "TopBar", "ExitDialog"}},
      {"Canvas/ExitDialog/No", 0, menuShown},
  };
  // The rows form one walk: each tap needs a button on a panel that the row before left open, so a
  // row can't be moved or removed alone.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tap ? step.tap : "(wait)");
    if (step.tap) Tap(step.tap);
    engine.StepSeconds(step.thenSeconds);
    EXPECT_EQ(ShownPanels(), step.shown);
  }
  EXPECT_EQ(engine.prefs().GetString("gameMode", ""), "Campaign");
  EXPECT_FALSE(engine.Service<engine::Platform>().quitRequested());

  // With no mode stored ("null"), leaving the store goes back to the level selection.
  Tap("Canvas/MainMenu/Play");
  Tap("Canvas/ModeSelect/Campaign");
  Tap("Canvas/LevelSelect/Next");
  // Erased once the store is open, because the tap on Campaign has just stored the mode again.
  engine.prefs().Erase("gameMode");
  Tap("Canvas/Store/TopBar1/Back");
  // Longer than the 0.2 s in which the menu returns elsewhere, so a late switch to the main menu
  // would show up here.
  engine.StepSeconds(0.3);
  EXPECT_EQ(ShownPanels(), Panels{"LevelSelect"});
  EXPECT_TRUE(Shown("Canvas/Background"));
}

TEST_F(MainMenuTest, LockedZombiesOnlyClickUntilFiveLevelsAreCleared) {
  Launch();
  engine.prefs().SetInt("StartCashAwarded", 1);
  // One short of the five that open the mode; the next test uses exactly 5, so together they pin
  // the limit.
  engine.prefs().SetInt("LevelsCleared", 4);
  ShowMainMenuAgain();
  Tap("Canvas/MainMenu/Play");
  EXPECT_TRUE(Shown("Canvas/ModeSelect/Zombies/Locked"));
  auto* click = Find("Canvas")->Get<engine::SoundSource>();  // the first: the click sound
  // Silenced first, so that a click still sounding from the Play tap can't pass for the one
  // expected from the locked entry.
  click->Stop();
  Tap("Canvas/ModeSelect/Zombies");
  EXPECT_TRUE(click->playing());
  EXPECT_EQ(ShownPanels(), std::set<std::string>{"ModeSelect"});
  EXPECT_FALSE(engine.prefs().Has("gameMode"));
}

TEST_F(MainMenuTest, AtFiveClearedLevelsZombiesOpenTheStoreWhoseBackLeadsToTheMenu) {
  Launch();
  engine.prefs().SetInt("StartCashAwarded", 1);
  engine.prefs().SetInt("LevelsCleared", 5);
  ShowMainMenuAgain();
  Tap("Canvas/MainMenu/Play");
  EXPECT_FALSE(Shown("Canvas/ModeSelect/Zombies/Locked"));
  Tap("Canvas/ModeSelect/Zombies");
  // Unlike the campaign, zombies skip the level selection and hide the shared background, which
  // has to be back once the menu returns.
  EXPECT_EQ(ShownPanels(), std::set<std::string>{"Store"});
  EXPECT_EQ(engine.prefs().GetString("gameMode", ""), "Zombies");
  EXPECT_FALSE(Shown("Canvas/Background"));
  Tap("Canvas/Store/TopBar1/Back");
  engine.StepSeconds(0.2);
  EXPECT_EQ(ShownPanels(), (std::set<std::string>{"MainMenu", "TopBar"}));
  EXPECT_TRUE(Shown("Canvas/Background"));
}

TEST_F(MainMenuTest, StartLoadsTheCampaignLevelAFrameLaterAndReportsOneMissionBegin) {
  ShowMenuRewardTaken();
  Tap("Canvas/MainMenu/Play");
  Tap("Canvas/ModeSelect/Campaign");
  Tap("Canvas/LevelSelect/Level1");
  EXPECT_EQ(Globals::currentLevelNumber, 1);
  Tap("Canvas/LevelSelect/Next");
  engine.prefs().SetInt("LevelsCleared", 5);  // level 3 is open to a player who cleared it
  // Replaces the 1 chosen by the tap above, so the "normal_lv_3" below shows that the number is
  // read at the start and not kept from the level button.
  Globals::currentLevelNumber = 3;
  ASSERT_TRUE(engine::InputInjection::TapUi(engine, "Canvas/Store/MainPage/Start"));
  engine.StepFrames(2);  // the click: loading screen, then the load one frame later
  EXPECT_TRUE(Shown("Canvas/Loading"));
  EXPECT_EQ(menu->levelLoad(), nullptr);
  // Falls in the gap between the click and the load. One mission begin in the list below proves
  // that the second call started nothing of its own.
  menu->nextFromGunSelection();  // a second tap on start in the same moment
  engine.StepFrame();
  ASSERT_NE(menu->levelLoad(), nullptr);
  EXPECT_EQ(menu->levelLoad()->sceneName, "GamePlay");
  EXPECT_EQ(MissionBegins(), std::vector<std::string>{"normal_lv_3"});
  StepUntil([&] { return engine.scenes().activeName() == "GamePlay"; }, 2);
  EXPECT_EQ(engine.scenes().activeName(), "GamePlay");
  // Counted again after the scene change, since the arrival in the level must not report a second
  // begin.
  EXPECT_EQ(MissionBegins().size(), 1u);
}

TEST_F(MainMenuTest, StartInZombieModeLoadsTheZombieSceneWithTheLastCurrentLevel) {
  Launch();
  engine.prefs().SetInt("StartCashAwarded", 1);
  engine.prefs().SetInt("LevelsCleared", 5);
  ShowMainMenuAgain();
  // Set once the menu is up, and the way through the zombies entry opens no level selection that
  // would choose another level.
  Globals::currentLevelNumber = 3;
  Tap("Canvas/MainMenu/Play");
  Tap("Canvas/ModeSelect/Zombies");
  Tap("Canvas/Store/MainPage/Start");
  engine.StepFrame();
  // The expectation follows the scene list of the build under test: with the zombie scene the load
  // must start, without it the start must be undone and logged.
  if (engine.scenes().IndexOf(ZOMBIES_SCENE) >= 0) {
    ASSERT_NE(menu->levelLoad(), nullptr);
    EXPECT_EQ(menu->levelLoad()->sceneName, ZOMBIES_SCENE);
    EXPECT_EQ(MissionBegins(), std::vector<std::string>{"zombie_lv_3"});
  } else {
    // Without the zombie scene nothing begins, and the store comes back for another choice.
    EXPECT_TRUE(MissionBegins().empty());
    EXPECT_FALSE(Shown("Canvas/Loading"));
    EXPECT_TRUE(engine.log().Contains("GamePlayZombies cannot be loaded"));
  }
}

TEST_F(MainMenuTest, TheWelcomeRewardPaysThreeHundredHalfASecondAfterTheTapOnce) {
  ShowMainMenu();
  EXPECT_FALSE(Shown("Canvas/Welcome"));
  engine.StepSeconds(1);
  ASSERT_TRUE(Shown("Canvas/Welcome"));
  Tap("Canvas/Welcome/Take");
  EXPECT_FALSE(Shown("Canvas/Welcome"));
  // The popup is already hidden, so the repeated tap is made as a direct call to its handler.
  menu->takeStartCashOnClick();  // a second tap in the same frame
  engine.StepSeconds(0.4);
  EXPECT_EQ(Dollars(), 300);
  EXPECT_EQ(engine.prefs().GetInt("StartCashAwarded", 0), 0) << "taken once the coins land";
  engine.StepSeconds(0.1);
  // 300 at the start plus one reward of 300; a second payment from the repeated call would make it
  // 900.
  EXPECT_EQ(Dollars(), 600);
  EXPECT_EQ(engine.prefs().GetInt("StartCashAwarded", 0), 1);
  EXPECT_EQ(Text("Canvas/TopBar/Dollars"), "600");
  engine.StepSeconds(2);
  EXPECT_EQ(Dollars(), 600);

  // Shown again, the menu offers it no more.
  Tap("Canvas/MainMenu/Play");
  Tap("Canvas/ModeSelect/Back");
  // The popup came within 1 s of the menu the first time, so 2 s is enough to see that it stays
  // away.
  engine.StepSeconds(2);
  EXPECT_TRUE(Shown("Canvas/MainMenu"));
  EXPECT_FALSE(Shown("Canvas/Welcome"));
}

TEST_F(MainMenuTest, RewardMessagesAddDollarsAtOnceOrWithCoinsHalfASecondLater) {
  ShowMenuRewardTaken();
  EXPECT_EQ(Find("Canvas")->Broadcast("SetDollars", 300), 1);
  EXPECT_EQ(Dollars(), 600);
  EXPECT_EQ(Text("Canvas/TopBar/Dollars"), "600");
  auto* coins = Find("Canvas/CoinBurst")->Get<engine::ParticleSource>();
  EXPECT_EQ(coins->liveCount(), 0) << "no coins for a plain addition";

  menu->addRewardAfterWatchingAd();
  // The reward is due at 0.5 s: at 0.45 the balance is still 600, and at 0.55 it has grown by 100
  // to 700.
  engine.StepSeconds(0.45);
  EXPECT_EQ(Dollars(), 600);
  engine.StepSeconds(0.1);
  EXPECT_EQ(Dollars(), 700);
  // The store is closed here, yet its counter must already be right for when it opens.
  EXPECT_EQ(Text("Canvas/Store/TopBar1/Dollars"), "700");
  EXPECT_EQ(coins->liveCount(), 15);
  EXPECT_LT(Find("Canvas/TopBar/Coins")->transform().localScale().x, 1) << "the counter pops";
  engine.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(Find("Canvas/TopBar/Coins")->transform().localScale().x, 1);
}

TEST_F(MainMenuTest, SettingsSoundExitAndLinksDoWhatTheirButtonsSay) {
  Launch();
  engine.prefs().SetFloat("Sensitivity", 0.8f);
  // Neither 0 nor 1, to show that just 1 counts as on: the volume is expected to be 0 with this
  // value.
  engine.prefs().SetInt("Sound", 7);
  engine.prefs().SetInt("StartCashAwarded", 1);
  ShowMainMenuAgain();

  Tap("Canvas/TopBar/Settings");
  auto* slider = Find("Canvas/Settings/Slider")->Get<engine::UiSlider>();
  EXPECT_FLOAT_EQ(slider->value, 0.8f);
  // A tap sets the value by its position: halfway between the ends is (0.1 + 1) / 2 = 0.55, stored
  // without any confirmation.
  Tap("Canvas/Settings/Slider");  // the middle of a 0.1 .. 1 slider
  EXPECT_NEAR(engine.prefs().GetFloat("Sensitivity", 0), 0.55f, 0.01f);
  Tap("Canvas/Settings/Back");
  EXPECT_EQ(InterstitialsAsked(), 1);
  engine.StepSeconds(1);
  Tap("Canvas/TopBar/Exit");
  EXPECT_EQ(InterstitialsAsked(), 2) << "one per opening";

  // Any stored value but 1 turns the sound on; the next tap turns it off.
  Tap("Canvas/ExitDialog/No");
  auto& mixer = engine.Service<engine::VoiceMixer>();
  EXPECT_EQ(mixer.listenerVolume(), 0);
  Tap("Canvas/TopBar/Sound");
  // The default passed to GetInt is the wrong answer both here and after the next tap, so a key
  // that was not written fails the check.
  EXPECT_EQ(engine.prefs().GetInt("Sound", 0), 1);
  EXPECT_EQ(mixer.listenerVolume(), 1);
  EXPECT_EQ(Find("Canvas/TopBar/Sound")->Get<engine::UiImage>()->sprite, menu->soundsOn);
  Tap("Canvas/TopBar/Sound");
  EXPECT_EQ(engine.prefs().GetInt("Sound", 1), 0);
  EXPECT_EQ(mixer.listenerVolume(), 0);

  auto& platform = engine.Service<engine::Platform>();
  Tap("Canvas/TopBar/Rate");
  Tap("Canvas/TopBar/More");
  EXPECT_EQ(platform.openedUrls(),
            (std::vector<std::string>{"market://details?id=com.orvanta.quellmarkfen",
                                      "market://developer?id=brennoval"}));
  // The same key that accepting the rate-us popup stores, and which keeps that prompt from asking.
  EXPECT_EQ(engine.prefs().GetInt("rate_us", 0), 1);

  // Quitting comes last, after the checks that need the menu running.
  Tap("Canvas/TopBar/Exit");
  Tap("Canvas/ExitDialog/Yes");
  EXPECT_TRUE(platform.quitRequested());
}

}  // namespace
}  // namespace qm::game::testing

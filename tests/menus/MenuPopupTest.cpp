// The main menu's yes/no popup and its economy screens on the real main menu, driven by taps:
// the automatic rate-us prompt over the launches, the presets' texts and actions, the lock
// notice of the zombies mode, and the no-cash panel's rewarded video.
#include <gtest/gtest.h>

#include "engine/platform/AdUnitSdk.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "menus/NoCashPanel.h"
#include "session/InfoBubble.h"
#include "tests/menus/MenuFixture.h"

namespace qm::game::testing {
namespace {

// Checks the yes/no popup and the no-cash panel on the real main menu, mostly through taps.
// LaunchCounted() imitates one run of the game with a given launch count, and ShowMenuAgain() then
// repeats the showing at which the rate-us prompt may appear; the presets are opened by direct
// calls on the popup. NoCashPanelTest reaches its panel by buying without money and follows the
// rewarded video from the tap to the payment. Preferences have to be stored between Launch() and
// the tap on Play, before the menu scene loads.
class MenuPopupTest : public MenuTest {
 protected:
  // A launch of the game with this many launches counted before, up to the menu on screen.
  void LaunchCounted(int launchesBefore, int rated = 0) {
    // The counter is static and outlives a scene load, so a test that launches several times has
    // to clear it for the launch to be counted again.
    MainMenuPopup::sCounter = 0;  // a new run of the game
    Launch();
    engine.prefs().SetInt("StartCashAwarded", 1);
    engine.prefs().SetInt("_game_counter_", launchesBefore);
    // Written even when 0, so that a rating from an earlier case in the same test does not carry
    // over.
    engine.prefs().SetInt("rate_us", rated);
    Tap("Canvas/PlayButton");
    StepUntil([&] { return engine.scenes().activeName() == "MainMenu"; }, 5);
    engine.StepSeconds(MainMenuController::MENU_DELAY + 0.1);
    // Looked up after each launch, because the menu scene is loaded anew and a pointer from the
    // previous launch belongs to the old one.
    popup = engine.FindFirst<MainMenuPopup>(true);
    ASSERT_NE(popup, nullptr);
  }
  // Leaves the menu for the mode choice and comes back: the popup is shown again with it.
  void ShowMenuAgain() {
    Tap("Canvas/MainMenu/Play");
    Tap("Canvas/ModeSelect/Back");
    // The menu is back about 0.2 s after Back; the rest is margin, so that DialogOpen() is asked
    // with the menu on screen.
    engine.StepSeconds(0.3);
  }
  bool DialogOpen() { return popup->Dialog && popup->Dialog->shownInScene(); }
  std::string Heading() { return popup->headingText->text; }
  std::string Message() { return popup->instructionText->text; }
  // Read from the object at each use, since a preset renames the popup's object to its heading and
  // a fixed path could stop matching.
  std::string DialogPath() { return popup->Dialog->Path(); }

  MainMenuPopup* popup = nullptr;
};

TEST_F(MenuPopupTest, RateUsAsksOnlyFromTheSixthLaunchOnAboutEveryOtherShowingCountingOnce) {
  struct Case {
    int launchesBefore;
    int rated;
    bool mayAsk;
  };
  // The counts lie on both sides of the limit: 4 before makes this the fifth launch, which stays
  // quiet, and 5 before makes it the sixth, which may ask. The last case is late enough but
  // already rated.
  for (const Case c : {Case{0, 0, false}, Case{4, 0, false}, Case{5, 0, true}, Case{9, 0, true},
                       Case{9, 1, false}}) {
    SCOPED_TRACE(::testing::Message() << "launch " << c.launchesBefore + 1 << " rated " << c.rated);
    LaunchCounted(c.launchesBefore, c.rated);
    EXPECT_FALSE(DialogOpen()) << "the first showing's prompt is closed by the start step";
    int asked = 0;
    for (int showing = 0; showing < 20; ++showing) {
      ShowMenuAgain();
      if (DialogOpen()) {
        ++asked;
        EXPECT_EQ(Heading(), "Rate Us");
        Tap(DialogPath() + "/No");
        EXPECT_FALSE(DialogOpen());
      }
    }
    if (c.mayAsk) {
      // About every other showing means some 10 of 20; accepting 4 to 16 leaves room for an uneven
      // run and still catches a prompt that comes at nearly every showing or hardly at all.
      EXPECT_GT(asked, 3);
      EXPECT_LT(asked, 17);
    } else {
      EXPECT_EQ(asked, 0);
    }
    // The 20 showings add a single launch, as 5 becomes 6, and once the game is rated the count
    // stands still: 9 stays 9.
    EXPECT_EQ(engine.prefs().GetInt("_game_counter_", 0),
              c.rated ? c.launchesBefore : c.launchesBefore + 1);
    EXPECT_EQ(engine.prefs().GetInt("rate_us", 0), c.rated) << "\"No\" stores nothing";
  }
}

TEST_F(MenuPopupTest, AcceptingTheRateUsPromptOpensTheStorePageAndItNeverAsksAgain) {
  LaunchCounted(9);
  // The tenth launch may ask, but not at each showing, so the menu is shown until the prompt
  // comes.
  do
    ShowMenuAgain();
  while (!DialogOpen());
  EXPECT_EQ(Message(), " Share your valuable feedback with us ?");
  EXPECT_EQ(popup->positiveActions(), 1);
  EXPECT_EQ(popup->negativeActions(), 1);
  Tap(DialogPath() + "/Yes");
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(engine.prefs().GetInt("rate_us", 0), 1);
  // Ten showings, because a single quiet one would prove little when the prompt skips about half
  // of them anyway.
  for (int showing = 0; showing < 10; ++showing) {
    ShowMenuAgain();
    EXPECT_FALSE(DialogOpen());
  }
}

TEST_F(MenuPopupTest, PresetsShowTheirTextsAndLeaveEachButtonOneAction) {
  LaunchCounted(0);
  // The presets as plain functions: g++ 12's vptr check of a call through a member-function
  // pointer, on an object reached through a fixture member, reads a register it never set.
  struct Case {
    void (*open)(MainMenuPopup&);
    const char* heading;
    const char* message;
    const char* yes;
  };
  const Case cases[] = {
      {[](MainMenuPopup& p) { p.Rateus(); }, "Rate Us", " Share your valuable feedback with us ?",
       "Yes"},
      {[](MainMenuPopup& p) { p.PrivcyPolicy(); }, "Privacy Policy",
       "Do you want to review our Privcy Policy ?", "Yes"},
      {[](MainMenuPopup& p) { p.MoreGames(); }, "More Games",
       "Do you want to try more games from our store ?", "Yes"},
      {[](MainMenuPopup& p) { p.WatchVideo(); }, "Watch Ad",
       "Watch ad to get extra cash to Unlock all levels and characters ?", "Yes"},
      {[](MainMenuPopup& p) { p.ZombiesMode(); }, "Sorry",
       "This mode is locked! \n You have to complete atleast 5 levels of Survival mode to unlock "
       "this mode. ",
       "OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    // Opened twice in a row without closing, so that actions left by the first opening would be
    // counted as 2 below.
    for (int twice = 0; twice < 2; ++twice)
      c.open(*popup);
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(popup->object().name, c.heading);
    EXPECT_EQ(Heading(), c.heading);
    EXPECT_EQ(Message(), c.message);
    // Text() reads a label on a hidden button too, so this checks the wording and not whether Yes
    // is offered; the next test does that.
    EXPECT_EQ(Text(DialogPath() + "/Yes"), c.yes);
    EXPECT_EQ(Text(DialogPath() + "/No"), "No");
    EXPECT_EQ(popup->positiveActions(), 1);
    EXPECT_EQ(popup->negativeActions(), 1);
    Tap(DialogPath() + "/No");
    EXPECT_FALSE(DialogOpen());
  }
  // Kept out of the table because it takes the action for Yes from its caller; the stored marker
  // shows that the tap ran it.
  popup->Exit([&] { engine.prefs().SetInt("quit asked", 1); });
  EXPECT_EQ(Message(), " Sure! you want to quit ?");
  Tap(DialogPath() + "/Yes");
  EXPECT_EQ(engine.prefs().GetInt("quit asked", 0), 1);
  EXPECT_FALSE(DialogOpen());
  popup->ResetPopup();
  EXPECT_EQ(popup->positiveActions(), 0);
  EXPECT_EQ(popup->negativeActions(), 0);
}

TEST_F(MenuPopupTest, TheLockedZombiesEntryExplainsTheLockWithOnlyNoAndTheNextPresetOffersYes) {
  LaunchCounted(0);
  // No cleared levels are stored, so the mode is locked.
  Tap("Canvas/MainMenu/Play");
  Tap("Canvas/ModeSelect/Zombies");
  ASSERT_TRUE(DialogOpen());
  EXPECT_EQ(Heading(), "Sorry");
  EXPECT_FALSE(Shown(DialogPath() + "/Yes"));
  EXPECT_TRUE(Shown(DialogPath() + "/No"));
  EXPECT_TRUE(Shown("Canvas/ModeSelect")) << "the store does not open";
  Tap(DialogPath() + "/No");
  EXPECT_FALSE(DialogOpen());
  // Opened on the same dialog right after the lock notice, to show that the hidden Yes button is
  // brought back.
  popup->MoreGames();
  EXPECT_TRUE(Shown(DialogPath() + "/Yes"));
}

class NoCashPanelTest : public MenuTest {
 protected:
  static constexpr std::string_view PANEL = "Canvas/Store/NoCash";
  void OpenNoCash() {
    Launch();
    engine.prefs().SetInt("StartCashAwarded", 1);
    // An explicit 0, because a new game has 300 in the menu, which is just what the grenades cost;
    // the purchase would then succeed and the panel stay closed.
    engine.prefs().SetInt("Dollars", 0);
    Tap("Canvas/PlayButton");
    StepUntil([&] { return engine.scenes().activeName() == "MainMenu"; }, 5);
    engine.StepSeconds(MainMenuController::MENU_DELAY + 0.1);
    Tap("Canvas/MainMenu/Play");
    Tap("Canvas/ModeSelect/Campaign");
    Tap("Canvas/LevelSelect/Next");
    Tap("Canvas/Store/MainPage/BuyGrenade");
    ASSERT_TRUE(Shown(PANEL));
  }
  std::string Panel(std::string_view child) {
    return std::string(PANEL) + "/" + std::string(child);
  }
  // Counts the first network's rewarded videos; those of the other one are counted under their own
  // name where a test needs them.
  int VideosShown() { return engine.Service<engine::AdUnitSdk>().Count("show reward video"); }
};

TEST_F(NoCashPanelTest, AFinishedVideoPaysThreeHundredOnceAndTheStoreSellsWithIt) {
  OpenNoCash();
  Tap(Panel("WatchVideo"));
  EXPECT_EQ(Dollars(), 0) << "paid when the video ends";
  engine.StepSeconds(5);
  EXPECT_EQ(Dollars(), 300);
  EXPECT_EQ(Text("Canvas/TopBar/Dollars"), "300");
  EXPECT_TRUE(Shown(PANEL)) << "the panel stays open";
  // Waits as long again, so that a second payment for the same video would have time to arrive.
  engine.StepSeconds(5);
  EXPECT_EQ(Dollars(), 300);
  Tap(Panel("Back"));
  EXPECT_FALSE(Shown(PANEL));
  Tap("Canvas/Store/MainPage/BuyGrenade");
  // The whole reward is spent: 300 - 300 = 0.
  EXPECT_EQ(Dollars(), 0);
  EXPECT_EQ(engine.prefs().GetInt("Grenades", 0), 6);
}

TEST_F(NoCashPanelTest, ASkippedVideoPaysNothingAndNoneReadyOnlyShowsTheNotice) {
  OpenNoCash();
  engine.Service<engine::AdUnitSdk>().SetShowScript(engine::AdFormat::RewardVideo,
                                                    engine::AdShowScript::Skip);
  Tap(Panel("WatchVideo"));
  engine.StepSeconds(5);
  EXPECT_EQ(Dollars(), 0);
  // A skipped video still counts as shown, so the count has to stay at 1 after the next tap.
  EXPECT_EQ(VideosShown(), 1);
  // The next video loads 10 s after the last one closed, and the other network has none.
  engine.Service<engine::PlacementVideoSdk>().SetReady("rewardedVideo", false);
  Tap(Panel("WatchVideo"));
  EXPECT_EQ(VideosShown(), 1);
  EXPECT_EQ(engine.Service<engine::PlacementVideoSdk>().Count("show rewardedVideo"), 0);
  // Ends the test here if the bubble or its text is absent, since the next line reads through
  // both.
  ASSERT_TRUE(InfoBubble::Instance && InfoBubble::Instance->m_Text);
  EXPECT_EQ(InfoBubble::Instance->m_Text->text, "VIDEO IS NOT READY!");
  EXPECT_EQ(Dollars(), 0);
}

TEST_F(NoCashPanelTest, ReopenedThreeTimesItsVideoButtonStillAsksForOneVideo) {
  OpenNoCash();
  // With the first opening that makes four; if each added its own action to the button, the tap
  // would ask for up to four videos.
  for (int i = 0; i < 3; ++i) {
    Tap(Panel("Back"));
    EXPECT_FALSE(Shown(PANEL));
    Tap("Canvas/Store/MainPage/BuyGrenade");
    EXPECT_TRUE(Shown(PANEL));
  }
  Tap(Panel("WatchVideo"));
  EXPECT_EQ(VideosShown(), 1);
  engine.StepSeconds(5);
  EXPECT_EQ(Dollars(), 300);
}

TEST_F(NoCashPanelTest, ThePanelFadesInToItsDesignEachTimeAlsoWhenClosedMidway) {
  OpenNoCash();
  auto* image = Find(PANEL)->Get<engine::UiImage>();
  EXPECT_LT(image->alpha(), 0.2f) << "it starts faint";
  // Long enough for the fade to be under way but not over, so the panel closes at an alpha between
  // faint and full.
  engine.StepSeconds(0.5);
  Tap(Panel("Back"));  // closed in mid-fade
  Tap("Canvas/Store/MainPage/BuyGrenade");
  engine.StepSeconds(1.2);
  EXPECT_EQ(image->alpha(), 1) << "its designed alpha, not the faint one it was left at";
  EXPECT_EQ(Find(std::string(PANEL) + "/Message")->Get<engine::UiText>()->alpha(), 1)
      << "only the panel's own image fades";
}

}  // namespace
}  // namespace qm::game::testing

// The older loadout popup and its gun carousel on the real main menu: the first opening, the
// grenade and flashbang sales, the weak-gun warning, the carousel's slide and card fades, and
// buying and choosing guns, with gun indices outside the cards.
#include <gtest/gtest.h>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "menus/GunSelector.h"
#include "menus/GunSelectorItem.h"
#include "menus/WeaponsMainPopup.h"
#include "tests/menus/MenuFixture.h"

namespace qm::game::testing {
namespace {

// Drives the loadout popup and its gun carousel inside the main menu scene, mostly by taps, and
// checks the result in the stored prefs, the texts and which objects are shown. OpenPopup stores
// the balance and the level before it shows the popup, and OpenCarousel goes on from there to the
// cards. These helpers also fill the popup and selector pointers, so ShownIcon needs popup and
// CardAlpha and Card need selector. Tests that loop over cases load "Startup" at the end of each
// round and fetch the popup again in the next, while the prefs carry over between rounds.
constexpr std::string_view POPUP = "Canvas/Loadout";
constexpr std::string_view CAROUSEL = "Canvas/GunCarousel";

class OlderLoadoutTest : public MenuTest {
 protected:
  // The menu on screen with these Dollars, then the loadout popup opened.
  void OpenPopup(int dollars, int level = 1) {
    ShowMainMenu();
    // The balance and the level are in place before the popup is shown, so its opening already
    // works with the values of the case.
    engine.prefs().SetInt("Dollars", dollars);
    Globals::currentLevelNumber = level;
    Find(POPUP)->SetShown(true);
    engine.StepFrame();
    popup = engine.FindFirst<WeaponsMainPopup>(true);
    ASSERT_NE(popup, nullptr);
  }
  void OpenCarousel(int dollars) {
    OpenPopup(dollars);
    Tap(std::string(POPUP) + "/Guns");
    ASSERT_TRUE(Shown(CAROUSEL));
    selector = engine.FindFirst<GunSelector>(true);
  }
  std::string At(std::string_view base, std::string_view child) {
    return std::string(base) + "/" + std::string(child);
  }
  // Gives the first of the four icons that is switched on, or -1 when none is. Icon 0 stands for
  // no valid gun and gun i has icon i + 1, so gun 0 gives 1.
  int ShownIcon() {
    for (int i = 0; i < 4; ++i)
      if (popup->gunsIcons[i]->selfShown()) return i;
    return -1;
  }
  float CardAlpha(int card) { return selector->weapons[card]->Get<engine::UiImage>()->alpha(); }
  // Builds the path from the name of the card's own object, so a test names a card by its index
  // and not by its name in the scene.
  std::string Card(int card, std::string_view child) {
    return At(CAROUSEL,
              "Cards/" + selector->weapons[card]->object().name + "/" + std::string(child));
  }

  WeaponsMainPopup* popup = nullptr;
  GunSelector* selector = nullptr;
};

TEST_F(OlderLoadoutTest, TheFirstOpeningChoosesTheFirstGunAndTrimsOnlyTheFirstRunGrenades) {
  // Two counts tell the trim apart from a plain reset: 5 drops to 3, while 8 stays 8.
  for (const int grenades : {5, 8}) {
    SCOPED_TRACE(grenades);
    ShowMainMenu();
    engine.prefs().SetInt("Grenades", grenades);
    Find(POPUP)->SetShown(true);
    engine.StepFrame();
    popup = engine.FindFirst<WeaponsMainPopup>(true);
    EXPECT_EQ(engine.prefs().GetInt("SelectedGunIndex", -1), 0);
    EXPECT_EQ(engine.prefs().GetInt("Grenades", 0), grenades == 5 ? 3 : 8);
    EXPECT_EQ(Text(At(POPUP, "Grenades/GrenadeCount")), grenades == 5 ? "3" : "8");
    EXPECT_EQ(ShownIcon(), 1);
    EXPECT_TRUE(popup->startButton->IsInteractable());
    Find(POPUP)->SetShown(false);
    // The same 5 that was trimmed above must now survive, which shows that the trim hangs on the
    // first run and not on the number alone.
    engine.prefs().SetInt("Grenades", 5);
    Find(POPUP)->SetShown(true);  // a later opening keeps the count
    EXPECT_EQ(engine.prefs().GetInt("Grenades", 0), 5);
    // The prefs outlast the scene change, so the first-run key has to go or the second round would
    // count as a later opening.
    engine.prefs().Erase("FirstTime");
    engine.scenes().Load("Startup");
  }
}

TEST_F(OlderLoadoutTest, GrenadesAndFlashbangsCostSixHundredAndTooFewOpensTheNoCashPanel) {
  struct Case {
    const char* button;
    const char* key;
    const char* count;
    int dollars;
    bool sold;
  };
  // 600 is the exact price and 599 is one short: 600 - 600 leaves 0, while 599 stays as it was.
  for (const Case c : {Case{"BuyGrenade", "Grenades", "GrenadeCount", 600, true},
                       Case{"BuyFlashbang", "Flashbang", "FlashbangCount", 600, true},
                       Case{"BuyGrenade", "Grenades", "GrenadeCount", 599, false},
                       Case{"BuyFlashbang", "Flashbang", "FlashbangCount", 599, false}}) {
    SCOPED_TRACE(::testing::Message() << c.button << " with " << c.dollars);
    OpenPopup(c.dollars);
    // Read after the popup has opened, because the first opening can itself change the grenade
    // count.
    const int before = engine.prefs().GetInt(c.key, 0);
    Tap(At(POPUP, std::string("Grenades/") + c.button));
    EXPECT_EQ(engine.prefs().GetInt(c.key, 0), before + (c.sold ? 1 : 0));
    EXPECT_EQ(Dollars(), c.sold ? 0 : 599);
    EXPECT_EQ(Text(At(POPUP, std::string("Grenades/") + c.count)),
              std::to_string(before + (c.sold ? 1 : 0)));
    EXPECT_EQ(Shown(At(POPUP, "NoCash")), !c.sold);
    if (!c.sold) {
      Tap(At(POPUP, "NoCash/Back"));
      EXPECT_FALSE(Shown(At(POPUP, "NoCash")));
    }
    engine.scenes().Load("Startup");
  }
}

TEST_F(OlderLoadoutTest, TheWarningShowsForAGunTooWeakForTheLevel) {
  struct Case {
    int level;
    int gun;
    bool warned;
  };
  // Gun 0 is enough through level 2 and gun 1 through level 8, so each pair of cases sits on both
  // sides of a limit. A missing index and the index 9 both warn even at level 1.
  for (const Case c : {Case{2, 0, false}, Case{3, 0, true}, Case{3, 1, false}, Case{8, 1, false},
                       Case{9, 1, true}, Case{9, 2, false}, Case{1, -1, true}, Case{1, 9, true}}) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " gun " << c.gun);
    ShowMainMenu();
    // Marks the first run as over; a first opening would store gun 0 in place of the case's index.
    engine.prefs().SetInt("FirstTime", 0);
    // -1 stands for no stored choice. The key must be erased because the round before left its own
    // index there.
    if (c.gun == -1)
      engine.prefs().Erase("SelectedGunIndex");
    else
      engine.prefs().SetInt("SelectedGunIndex", c.gun);
    Globals::currentLevelNumber = c.level;
    Find(POPUP)->SetShown(true);
    popup = engine.FindFirst<WeaponsMainPopup>(true);
    // No frame is stepped after the popup is shown: the warning, the button and the icon must be
    // right as soon as it opens.
    EXPECT_EQ(Shown(At(POPUP, "Warning")), c.warned);
    const bool chosen = c.gun >= 0 && c.gun < 3;
    EXPECT_EQ(popup->startButton->IsInteractable(), chosen);
    EXPECT_EQ(ShownIcon(), chosen ? c.gun + 1 : 0);
    engine.scenes().Load("Startup");
  }
}

TEST_F(OlderLoadoutTest, TheCarouselSlidesOneCardPerTapWithAnOvershootAndNeverLeavesItsCards) {
  OpenCarousel(300);
  EXPECT_EQ(engine.prefs().GetInt("Gun0Bought", 0), 1) << "the first gun is given";
  Transform& column = Find(At(CAROUSEL, "Cards"))->transform();
  EXPECT_FALSE(selector->previosGunBtn->IsInteractable());
  Tap(At(CAROUSEL, "Next"));
  // The end position can't reveal an overshoot, so the highest point is collected frame by frame
  // during the slide.
  float highest = 0;
  for (double t = 0; t < 0.5; t += 1.0 / 60) {
    engine.StepFrame();
    highest = std::max(highest, column.localPosition().y);
  }
  EXPECT_GT(highest, 230) << "the ease overshoots";
  // Each card is 230 further up the column, with x and z unchanged. The comparison is exact, so
  // the ease has to end on the target itself and not just near it.
  EXPECT_EQ(column.localPosition(), glm::vec3(-183, 230, -170));
  EXPECT_EQ(selector->currentGunIndex, 1);

  selector->nextGunOnClick();  // two taps within one frame
  selector->nextGunOnClick();
  engine.StepSeconds(0.5);
  // Starting from card 1, the two calls together end on card 2 at 2 * 230 = 460; a second full
  // step would have given 690.
  EXPECT_EQ(selector->currentGunIndex, 2);
  EXPECT_EQ(column.localPosition(), glm::vec3(-183, 460, -170));
  EXPECT_FALSE(selector->nextGunBtn->IsInteractable());
  Tap(At(CAROUSEL, "Previous"));
  engine.StepSeconds(0.5);
  EXPECT_EQ(column.localPosition(), glm::vec3(-183, 230, -170));
}

TEST_F(OlderLoadoutTest, TheCentredCardFadesUpAndTheOthersDownAtOneAlphaPerSecond) {
  OpenCarousel(300);
  engine.StepSeconds(1);
  EXPECT_FLOAT_EQ(CardAlpha(0), 0.9f);
  EXPECT_FLOAT_EQ(CardAlpha(1), 0.5f);
  Tap(At(CAROUSEL, "Next"));
  engine.StepSeconds(0.2);
  // After 0.2 s at one alpha per second the rising card is at 0.5 + 0.2 and the falling one at 0.9
  // - 0.2, so both are near 0.7. The tolerance covers about two frames.
  EXPECT_NEAR(CardAlpha(1), 0.7f, 0.04f);
  EXPECT_NEAR(CardAlpha(0), 0.7f, 0.04f);
  EXPECT_FLOAT_EQ(CardAlpha(2), 0.5f) << "a card that stays aside does not flash up";
  engine.StepSeconds(0.3);
  // The whole way from 0.5 to 0.9 takes 0.4 s, so after 0.5 s both cards must have stopped at
  // their limits.
  EXPECT_FLOAT_EQ(CardAlpha(1), 0.9f);
  EXPECT_FLOAT_EQ(CardAlpha(0), 0.5f);
}

TEST_F(OlderLoadoutTest, TheCardPriceNeedsMoreThanItsPriceTheBuyButtonExactlyIt) {
  OpenCarousel(1500);
  // With exactly 1500 this call is refused, since it wants more than the price. The Buy button
  // below takes the same 1500 and leaves 0.
  selector->purchaseWeapon(1);
  EXPECT_EQ(engine.prefs().GetInt("Gun1Bought", 0), 0);
  EXPECT_EQ(Dollars(), 1500);
  Tap(At(CAROUSEL, "Next"));
  engine.StepSeconds(0.5);  // the card slides into place
  Tap(Card(1, "Buy"));
  EXPECT_EQ(engine.prefs().GetInt("Gun1Bought", 0), 1);
  EXPECT_EQ(engine.prefs().GetInt("SelectedGunIndex", -1), 1);
  EXPECT_EQ(Dollars(), 0);
  EXPECT_EQ(Text("Canvas/TopBar/Dollars"), "0");
  EXPECT_FALSE(Shown(Card(1, "Buy")));
  EXPECT_TRUE(Shown(Card(1, "Selected")));
  EXPECT_TRUE(Shown(Card(0, "Select"))) << "the other owned gun can be chosen again";
  EXPECT_FALSE(Shown(Card(0, "Selected")));

  Tap(At(CAROUSEL, "Previous"));
  engine.StepSeconds(0.5);
  Tap(Card(0, "Select"));
  EXPECT_EQ(engine.prefs().GetInt("SelectedGunIndex", -1), 0);
  EXPECT_TRUE(Shown(Card(1, "Select")));
  Tap(At(CAROUSEL, "Done"));
  EXPECT_TRUE(Shown(POPUP));
  EXPECT_EQ(ShownIcon(), 1);

  // Indices outside the cards or prices change nothing.
  engine.prefs().SetInt("Dollars", 99999);
  // The large balance makes sure that the bad index, and not a lack of money, is what stops these
  // calls.
  selector->selectWeapon(7);
  selector->purchaseWeapon(3);
  selector->PurchaseGun(-1);
  selector->GunPurchased(5);
  EXPECT_EQ(Dollars(), 99999);
  EXPECT_EQ(engine.prefs().GetInt("SelectedGunIndex", -1), 0);
}

}  // namespace
}  // namespace qm::game::testing

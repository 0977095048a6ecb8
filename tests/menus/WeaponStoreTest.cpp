// The weapon store of the real main menu, opened through the campaign's level selection and
// driven by taps: the first visit, buying and choosing weapons, browsing the classes, the
// grenades and the check of the items' names.
#include <gtest/gtest.h>

#include "engine/fx/ParticleSource.h"
#include "engine/platform/AdUnitSdk.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "menus/WeaponStoreItem.h"
#include "tests/menus/MenuFixture.h"

namespace qm::game::testing {
namespace {

// Walks a player's way into the weapon store, from the start-up scene through play, campaign and
// level selection, and then buys, browses and chooses by taps. OpenStore must come first, since it
// sets the balance and the store pointer; OpenSelection then leads to the page that TapInfo, Offer
// and SelectPressable work on. Results are read from the screen and from the prefs, where a
// purchase is kept under the weapon's own name and the equipped weapon as its index. The last test
// goes straight to the main menu instead, because it has to change items before the store starts.
constexpr std::string_view INFO = "Canvas/Store/SelectionPage/Info/";

class WeaponStoreTest : public MenuTest {
 protected:
  void OpenStore(int dollars = 300) {
    Launch();
    // Both keys are written before play is tapped, so the main menu already finds them when it
    // loads.
    engine.prefs().SetInt("StartCashAwarded", 1);
    engine.prefs().SetInt("Dollars", dollars);
    Tap("Canvas/PlayButton");
    StepUntil([&] { return engine.scenes().activeName() == "MainMenu"; }, 5);
    // The menu has its own delay after loading; the extra 0.1 s makes sure it is over before the
    // first tap.
    engine.StepSeconds(MainMenuController::MENU_DELAY + 0.1);
    // The store is still hidden at this point, so the search has to include hidden objects.
    store = engine.FindFirst<WeaponStoreManager>(true);
    ASSERT_NE(store, nullptr);
    Tap("Canvas/MainMenu/Play");
    Tap("Canvas/ModeSelect/Campaign");
    Tap("Canvas/LevelSelect/Next");
    ASSERT_TRUE(Shown("Canvas/Store/MainPage/ChangeWeapon"));
  }
  void OpenSelection() { Tap("Canvas/Store/MainPage/ChangeWeapon"); }
  void TapInfo(std::string_view button) { Tap(std::string(INFO) + std::string(button)); }

  // What the select button offers for the item on display: "Equipped", "Select" or the price.
  std::string Offer() {
    const std::string select = std::string(INFO) + "Select";
    if (Shown(select + "/Btn_BuyWeapon")) return Text(select + "/Btn_BuyWeapon/txt_WeaponPrice");
    return Text(select + "/Text");
  }
  bool SelectPressable() {
    return Find(std::string(INFO) + "Select")->Get<engine::UiButton>()->IsInteractable();
  }
  std::string ItemOnDisplay() {
    // Without an item on display this gives a readable placeholder, so a failed comparison prints
    // it and no null pointer is followed.
    return store->currentWeapon ? store->currentWeapon->weaponName : "<none>";
  }
};

TEST_F(WeaponStoreTest, AFreshInstallOpensOnTheAssaultRiflesWithTheFirstRunWeaponsEquipped) {
  OpenStore();
  OpenSelection();
  EXPECT_TRUE(Shown("Canvas/Store/SelectionPage/AssaultItems"));
  EXPECT_FALSE(Shown("Canvas/Store/SelectionPage/SniperItems"));
  EXPECT_EQ(ItemOnDisplay(), "M4 Carbine");
  EXPECT_EQ(store->currentWeapon->weaponIndex, 6);
  EXPECT_EQ(Text(std::string(INFO) + "Name"), "M4 CARBINE");
  EXPECT_EQ(Text(std::string(INFO) + "Damage"), "45%");
  EXPECT_EQ(Offer(), "Equipped");
  // The equipped item can't be chosen again, so its button is off.
  EXPECT_FALSE(SelectPressable());

  Tap("Canvas/Store/SelectionPage/Secondary");
  EXPECT_EQ(ItemOnDisplay(), "Pistol");
  EXPECT_EQ(store->currentWeapon->weaponIndex, 1);
  EXPECT_EQ(Offer(), "Equipped");
  EXPECT_EQ(engine.prefs().GetString("weaponType", ""), "SecondaryWeapon");
}

TEST_F(WeaponStoreTest, BuyingAtExactlyTheBalanceLeavesNothingAndEquipsTooFewOpensTheNoCashPanel) {
  OpenStore(300);
  OpenSelection();
  TapInfo("Next");
  EXPECT_EQ(ItemOnDisplay(), "AK Rifle");
  EXPECT_EQ(Offer(), "300");
  TapInfo("Select");
  EXPECT_EQ(Dollars(), 0);
  // The item's name serves as the key of its purchase record, which is why the names have to be
  // unique. The index 5 in playerWeapon is what marks the AK Rifle as equipped.
  EXPECT_EQ(engine.prefs().GetString("AK Rifle", ""), "Purchased");
  EXPECT_EQ(engine.prefs().GetInt("playerWeapon", 0), 5);
  EXPECT_EQ(Text("Canvas/TopBar/Dollars"), "0");
  EXPECT_EQ(Find("Canvas/CoinBurst")->Get<engine::ParticleSource>()->liveCount(), 15);

  // Equipped, Select and the price, item by item.
  struct Row {
    const char* item;
    const char* offer;
  };
  const Row rows[] = {{"Bullpup", "900"}, {"M4 Carbine", "Select"}, {"AK Rifle", "Equipped"}};
  // Starts from the AK Rifle, so the first Next shows the Bullpup and the second wraps round to
  // the M4 Carbine. That one is owned but no longer equipped and so offers "Select".
  for (const Row& row : rows) {
    TapInfo("Next");
    EXPECT_EQ(ItemOnDisplay(), row.item);
    EXPECT_EQ(Offer(), row.offer) << row.item;
  }
  // Two steps back from the AK Rifle, past the M4 Carbine, reach the Bullpup, whose 900 can't be
  // paid from a balance of 0.
  TapInfo("Previous");
  TapInfo("Previous");
  EXPECT_EQ(ItemOnDisplay(), "Bullpup");
  TapInfo("Select");
  EXPECT_TRUE(Shown("Canvas/Store/NoCash"));
  EXPECT_EQ(Dollars(), 0);
  // A refused purchase must leave no record behind, or the item would count as owned.
  EXPECT_FALSE(engine.prefs().Has("Bullpup"));
  EXPECT_EQ(engine.prefs().GetInt("playerWeapon", 0), 5);

  // A weapon already owned is chosen again without paying (the no-cash panel's own close comes
  // with the panel).
  Find("Canvas/Store/NoCash")->SetShown(false);
  // Next wraps from the Bullpup to the M4 Carbine, whose index is 6.
  TapInfo("Next");
  TapInfo("Select");
  EXPECT_EQ(engine.prefs().GetInt("playerWeapon", 0), 6);
  EXPECT_EQ(Offer(), "Equipped");
}

TEST_F(WeaponStoreTest, BrowsingWrapsAroundThreeItemsAndASwitchedClassStartsAtItsFirst) {
  OpenStore();
  OpenSelection();
  ASSERT_EQ(store->currentlySelectedWeapons.size(), 3u);
  // Going back from the first of the three items lands on the last one.
  TapInfo("Previous");
  EXPECT_EQ(ItemOnDisplay(), "Bullpup");
  TapInfo("Next");
  EXPECT_EQ(ItemOnDisplay(), "M4 Carbine");
  TapInfo("Next");
  EXPECT_EQ(ItemOnDisplay(), "AK Rifle");

  Tap("Canvas/Store/SelectionPage/PrimaryPanel/Sniper");
  EXPECT_EQ(ItemOnDisplay(), "Marksman Rifle");
  EXPECT_TRUE(Shown("Canvas/Store/SelectionPage/SniperItems/MarksmanRifle"));
  EXPECT_FALSE(Shown("Canvas/Store/SelectionPage/AssaultItems"));
  EXPECT_TRUE(Shown("Canvas/Store/SelectionPage/PrimaryPanel/Sniper/Highlight"));
  TapInfo("Next");
  EXPECT_EQ(ItemOnDisplay(), "Heavy Sniper");
  EXPECT_EQ(engine.prefs().GetString("primaryWeapon", ""), "Sniper");

  // Back on the main page the picture is the chosen primary weapon's.
  Tap("Canvas/Store/TopBar2/Back");
  EXPECT_TRUE(Shown("Canvas/Store/TopBar1"));
  // Looking through the sniper rifles equipped nothing, so the picture is still number 6, the M4
  // Carbine's index, although the stored class is now "Sniper".
  EXPECT_EQ(store->img_SelectedWeapon->sprite, store->weaponSprites[6]);
}

TEST_F(WeaponStoreTest, GrenadesCostThreeHundredOrComeThreeForAFinishedVideo) {
  OpenStore(300);
  EXPECT_EQ(Text("Canvas/Store/MainPage/Grenades"), "X 5");
  Tap("Canvas/Store/MainPage/BuyGrenade");
  EXPECT_EQ(Text("Canvas/Store/MainPage/Grenades"), "X 6");
  EXPECT_EQ(Dollars(), 0);
  // The first purchase used up all 300, so this one is refused and the count stays at 6.
  Tap("Canvas/Store/MainPage/BuyGrenade");
  EXPECT_TRUE(Shown("Canvas/Store/NoCash"));
  EXPECT_EQ(engine.prefs().GetInt("Grenades", 0), 6);
  Find("Canvas/Store/NoCash")->SetShown(false);

  Tap("Canvas/Store/MainPage/WatchVideo");
  EXPECT_EQ(Text("Canvas/Store/MainPage/Grenades"), "X 6") << "paid when the video ends";
  engine.StepSeconds(5);
  // The finished video adds three: 6 + 3 = 9.
  EXPECT_EQ(Text("Canvas/Store/MainPage/Grenades"), "X 9");

  // The next video will be skipped before its end, which must bring no grenades.
  engine.Service<engine::AdUnitSdk>().SetShowScript(engine::AdFormat::RewardVideo,
                                                    engine::AdShowScript::Skip);
  engine.StepSeconds(11);  // the next video loads 10 s after the last one closed
  Tap("Canvas/Store/MainPage/WatchVideo");
  engine.StepSeconds(5);
  EXPECT_EQ(engine.prefs().GetInt("Grenades", 0), 9);
  // Two videos were really shown, so the unchanged 9 comes from the skip and not from a video that
  // failed to open.
  EXPECT_EQ(engine.Service<engine::AdUnitSdk>().Count("show reward video"), 2);
}

TEST_F(WeaponStoreTest, AnItemNamedLikeAnotherOrLikeAStoredKeyCannotBeBought) {
  Launch();
  engine.prefs().SetInt("Dollars", 5000);
  ASSERT_TRUE(engine.scenes().Load("MainMenu"));  // its objects are up, not yet started
  // This local pointer hides the fixture's store, which OpenStore would have set. ItemOnDisplay
  // reads the fixture's one, so it is not used in this test.
  auto* store = engine.FindFirst<WeaponStoreManager>(true);
  ASSERT_NE(store, nullptr);
  WeaponStoreItem* ak = store->weapons.primaryWeapon.assaultWeapons[1].get();
  WeaponStoreItem* bullpup = store->weapons.primaryWeapon.assaultWeapons[2].get();
  // A purchase writes "Purchased" under the item's name, so with this name it would land on the
  // key that holds the balance.
  ak->weaponName = "Dollars";
  // Sharing a name means sharing a purchase record: owning the M4 Carbine would make the Bullpup
  // count as owned too.
  bullpup->weaponName = "M4 Carbine";
  Find("Canvas/Store")->SetShown(true);  // the store starts when it is first shown
  engine.StepFrame();
  EXPECT_FALSE(store->HasUsableName(*ak));
  EXPECT_FALSE(store->HasUsableName(*bullpup));
  // Of two items with the same name, the first in the list stays usable and only the later one is
  // barred.
  EXPECT_TRUE(store->HasUsableName(*store->weapons.primaryWeapon.assaultWeapons[0]));
  // One entry for each barred item; the three checks just above must not add any.
  EXPECT_EQ(engine.log().Count("cannot be bought"), 2);

  store->OnTapToChangeWeapon();
  store->OnNextWeapon();
  ASSERT_EQ(store->currentWeapon.get(), ak);
  store->OnSelectWeapon();
  EXPECT_EQ(engine.prefs().GetInt("Dollars", 0), 5000) << "the balance is not overwritten";
  // The refused item must not be equipped either, so the index stays at the M4 Carbine's 6.
  EXPECT_EQ(engine.prefs().GetInt("playerWeapon", 0), 6);
}

}  // namespace
}  // namespace qm::game::testing

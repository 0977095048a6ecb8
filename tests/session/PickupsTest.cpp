// Taking things with the use button in the supply depot: the rack's rifle, ammunition,
// grenades, health, the radar, food and drink, the weapon spawn point; what a press too long,
// a full reserve, full health or a full inventory do instead.
#include <gtest/gtest.h>

#include "engine/ui/MinimapMarker.h"
#include "player/HealthPickup.h"
#include "tests/session/DepotFixture.h"

namespace qm::game::testing {
namespace {

// The test never turns the player: the fixture's starting view already has the rifle ahead, so
// five frames are enough for the HUD to show it.
TEST_F(DepotTest, TheRackRifleShowsTheUseButtonAndATapTakesItTheFrameAfterRelease) {
  engine.StepFrames(5);
  EXPECT_TRUE(Shown(gc->useBtn));
  EXPECT_EQ(UseIcon(), "iconWeapon");
  EXPECT_EQ(player->pickupTex, "reticlePickup");
  ASSERT_FALSE(Weapon(RIFLE)->haveWeapon);
  // Read before the tap because the check below is a difference: the stored count must grow by
  // exactly one clip, whatever the preferences held at the start.
  const int storedAmmo = engine.prefs().GetInt("AKRifleAmmo", 0);

  UseFor(0.2);
  // The two frames are stepped one at a time so the state between release and pickup can be
  // checked. The other tests step both at once.
  engine.StepFrame();
  EXPECT_FALSE(Gone("RackRifle")) << "the release is seen first";
  engine.StepFrame();
  EXPECT_TRUE(Gone("RackRifle"));
  EXPECT_TRUE(Weapon(RIFLE)->haveWeapon);
  EXPECT_EQ(engine.prefs().GetString("AKRifleOwned", ""), "equipped");
  EXPECT_EQ(engine.prefs().GetInt("playerWeapon", 0), RIFLE);
  EXPECT_EQ(engine.prefs().GetInt("AKRifleAmmo", 0), storedAmmo + Weapon(RIFLE)->bulletsPerClip);
  engine.StepSeconds(1.5);
  EXPECT_EQ(weapons->currentWeapon, RIFLE) << "in the hands";
  EXPECT_EQ(Plays("pickup"), 1);
  EXPECT_FALSE(Shown(gc->useBtn)) << "nothing left to use ahead";
}

TEST_F(DepotTest, APressOfHalfASecondTakesNothing) {
  engine.StepFrames(5);
  // Half a second is already too long, while the taps of 0.1 and 0.2 s in the other tests count.
  // The ten frames afterwards are far more than the two a pickup needs, so a rifle still on the
  // rack was refused and not merely late.
  UseFor(0.5);
  engine.StepFrames(10);
  EXPECT_FALSE(Gone("RackRifle"));
  EXPECT_FALSE(Weapon(RIFLE)->haveWeapon);
}

TEST_F(DepotTest, WithTenWeaponsCarriedTheHeldOneIsDroppedBeforeTheRifleIsTaken) {
  // Nine numbers, with weapon 1 counted in below, make the ten. The rifle must stay out of this
  // list, or there would be nothing to swap for.
  for (int number : {2, 3, 4, 6, 7, 8, 9, 12, 13})
    Weapon(number)->haveWeapon = true;
  Weapon(1)->addsToTotalWeaps = true;  // the pistol counts too: ten carried
  // The weapon in the hands is the one given up, so a known one is selected first and given time
  // to come up. The checks below rely on it being number 6.
  weapons->StartRoutine(weapons->SelectWeapon(6, false, false), "SelectWeapon");
  engine.StepSeconds(1.5);
  // The flags were written directly, so the total is recounted by hand before the frames in which
  // the reticle changes to the swap picture.
  weapons->UpdateTotalWeapons();
  engine.StepFrames(2);
  ASSERT_EQ(weapons->totalWeapons, weapons->maxWeapons);
  ASSERT_EQ(weapons->currentWeapon, 6);
  EXPECT_EQ(player->pickupTex, "reticleSwap");

  UseFor(0.2);
  engine.StepFrames(2);
  EXPECT_FALSE(Weapon(6)->haveWeapon) << "the held carbine went first";
  EXPECT_TRUE(Weapon(RIFLE)->haveWeapon);
  engine.StepSeconds(1.5);
  EXPECT_EQ(weapons->currentWeapon, RIFLE);
  // One out and one in: 10 - 1 + 1 leaves the inventory exactly full.
  weapons->UpdateTotalWeapons();
  EXPECT_EQ(weapons->totalWeapons, weapons->maxWeapons);
}

TEST_F(DepotTest, UncarriedGrenadesAreCarriedAndSelectedByTheirCrate) {
  // Taken away first, so the crate has to give the weapon itself as well as its 2 grenades.
  Weapon(GRENADES)->haveWeapon = false;
  LookAt("Grenades");
  EXPECT_EQ(UseIcon(), "btnGrenade");
  const int before = Weapon(GRENADES)->ammo;
  UseFor(0.1);
  engine.StepFrames(2);
  EXPECT_TRUE(Gone("Grenades"));
  EXPECT_TRUE(Weapon(GRENADES)->haveWeapon);
  EXPECT_EQ(Weapon(GRENADES)->ammo, before + 2);
  engine.StepSeconds(1.5);
  EXPECT_EQ(weapons->currentWeapon, GRENADES);
}

TEST_F(DepotTest, AFullReserveLeavesTheAmmunitionWithItsFullSound) {
  WeaponBehaviour* rifle = Weapon(RIFLE);
  rifle->ammo = rifle->maxAmmo;
  LookAt("RifleAmmo");
  EXPECT_EQ(UseIcon(), "iconAmmo");
  UseFor(0.1);
  engine.StepFrames(2);
  EXPECT_FALSE(Gone("RifleAmmo"));
  EXPECT_EQ(Plays("pickupFull"), 1);
}

TEST_F(DepotTest, AtFullHealthTheHealthPackStaysWithItsFullSoundAndBelowItHeals) {
  player->hitPoints = player->maximumHitPoints;
  LookAt("HealthPack");
  EXPECT_EQ(UseIcon(), "iconRadar");
  UseFor(0.1);
  engine.StepFrames(2);
  EXPECT_FALSE(Gone("HealthPack"));
  EXPECT_EQ(Plays("pickupFull"), 1);

  player->hitPoints = 100;
  // The player still faces the pack that was refused, so no new look is needed. With room to heal,
  // the same press now gives 100 + 25 = 125.
  engine.StepFrames(2);
  UseFor(0.1);
  engine.StepFrames(2);
  EXPECT_TRUE(Gone("HealthPack"));
  EXPECT_FLOAT_EQ(player->hitPoints, 125);
}

TEST_F(DepotTest, TheRadarIsOwnedForGoodCompletesItsObjectiveAndSwitchesTheMarkersOn) {
  // Without this precondition the objective check after the pickup could pass without the radar
  // having done anything.
  ASSERT_FALSE(level->objectives[0].objectiveStatus);
  auto* marker = Depot("Guard")->Get<engine::MinimapMarker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->enabled()) << "no radar yet";
  LookAt("RadarUnit");
  UseFor(0.1);
  engine.StepFrames(2);
  EXPECT_EQ(engine.prefs().GetString("radar", ""), "equipped");
  EXPECT_TRUE(level->objectives[0].objectiveStatus);
  EXPECT_TRUE(Shown(gc->radar));
  EXPECT_TRUE(Gone("RadarUnit"));
  EXPECT_TRUE(marker->enabled()) << "the guard is on the map";
}

}  // namespace
}  // namespace qm::game::testing

// The player's own actions in the supply depot: automatic fire, commands to the following ally,
// the hit marker, slow motion, the ammunition text, eating and drinking, a hedge's rustle and
// the zombie mode's health packs taken by a look.
#include <gtest/gtest.h>

#include "common/NpcPlayerLink.h"
#include "enemies/NpcAI.h"
#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiText.h"
#include "player/CameraControl.h"
#include "player/InputControl.h"
#include "tests/session/DepotFixture.h"

namespace qm::game::testing {
namespace {

class PlayerActionsTest : public DepotTest {
 protected:
  // The player in the open east of the depot, looking north.
  void StandInTheOpen() { StandAndLookAt({3, 0.9f, -10}, {3, 1.79f, 0}); }
  // Looks the text up afresh on each call and gives null when the path finds no object, so a
  // caller has to check the result before using it.
  engine::UiText* AmmoTextShown() {
    SceneObject* text = engine.FindByPath("Canvas/HUD/WeaponAmmoText");
    return text ? text->Get<engine::UiText>() : nullptr;
  }
};

TEST_F(PlayerActionsTest, AutomaticFireHoldsTheTriggerOnACharacterInReachInPlainSightOnly) {
  StandInTheOpen();
  Turn(0, 10);  // over the wall, into the sky
  const Transform& eye = engine::Camera::Main(engine)->transform();
  SceneObject& target = engine.CreateObject("FarTarget");
  target.SetLayer(13);
  target.Add<engine::Collider>().size = {4, 4, 0.2f};  // its face 0.1 m before its middle
  // The distances bracket the reach. Measured to the target's near face, the rows lie at about
  // 998.9 m and 1000.9 m, so the trigger is held at the first and not at the second. The last row
  // repeats the 999 m position that fires under "NO", which leaves the preference as the only
  // difference.
  const struct {
    const char* manual;
    float distance;  // metres along the aim; 0: behind the north wall
    bool held;
  } rows[] = {{"NO", 999, true}, {"NO", 1001, false}, {"NO", 0, false}, {"YES", 999, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.manual) + " " + std::to_string(row.distance));
    engine.prefs().SetString("isManualShoot", row.manual);
    // Read anew for each row, while the player is pitched up. The target is placed along this
    // direction, so it is correct only if the previous row put the pitch back.
    glm::vec3 aim = player->WeaponBehaviorComponent->weaponLookDirection;
    glm::vec3 at = row.distance > 0
                       ? eye.position() + aim * row.distance
                       : glm::vec3(eye.position().x, eye.position().y, 20);  // past the wall
    target.transform().SetPosition(at);
    // Cleared before the frames run, so a true read afterwards was set by automatic fire in this
    // row and isn't left over from the row before.
    input->fireHold = false;
    // Levels the view, so the north wall stands between the eye and the target placed beyond it.
    if (row.distance == 0) Turn(0, -10);
    engine.StepFrames(2);
    EXPECT_EQ(input->fireHold, row.held);
    if (row.distance == 0) Turn(0, 10);
  }
  // Never in the third-person view.
  engine.prefs().SetString("isManualShoot", "NO");
  // 50 m is far inside the reach and in plain sight, so the view mode is the only reason left not
  // to fire.
  target.transform().SetPosition(eye.position() +
                                 player->WeaponBehaviorComponent->weaponLookDirection * 50.0f);
  player->CameraControlComponent->thirdPersonActive = true;
  // Starts as true to show that the trigger is actively let go in this view, not just left
  // unpulled.
  input->fireHold = true;
  engine.StepFrames(2);
  EXPECT_FALSE(input->fireHold);
  player->CameraControlComponent->thirdPersonActive = false;
  engine.prefs().SetString("isManualShoot", "YES");
  // With manual fire the trigger is the fire button's.
  input->fireHold = true;
  // The "YES" row above started from false and would also pass if the flag were cleared every
  // frame. Starting from true shows that the flag is left alone.
  engine.StepFrames(2);
  EXPECT_TRUE(input->fireHold);
}

TEST_F(PlayerActionsTest, TheAllyTakesOneCommandPerPressAndTheFollowersOneMoveEveryHalfSecond) {
  NpcAI* ally = Depot("Companion")->Get<NpcAI>();
  ASSERT_FALSE(ally->followPlayer);
  StandAndLookAt({-6.5f, 0.9f, -13}, Depot("Companion/Chest")->transform().position());
  EXPECT_EQ(player->pickupTex, "reticlePickup");
  // Two seconds cover several of the ally's half-second intervals, so a command repeated during
  // the hold would have switched followPlayer back and forth.
  UseFor(2);  // held: one command
  EXPECT_TRUE(ally->followPlayer);
  engine.StepSeconds(0.6);  // the ally takes a command every half second at most
  UseFor(0.1);
  EXPECT_FALSE(ally->followPlayer) << "a fresh press: stay";
  engine.StepSeconds(0.6);
  UseFor(0.1);
  ASSERT_TRUE(ally->followPlayer);

  // The floor far ahead, out of the use ray's reach: the followers go there. With nothing in
  // reach the HUD hides its use button, so the press is the button's own operations.
  StandAndLookAt({-6.5f, 0.9f, -13}, {8, 0, -4});
  EXPECT_FALSE(Shown(gc->useBtn));
  // One call takes four frames, about 0.07 s: two with the button down and two after it is let go.
  // Two calls in a row therefore fall well within the same half second.
  const auto useKey = [&] {
    gc->onUseBtnDown();
    engine.StepFrames(2);
    gc->onUseBtnUp();
    engine.StepFrames(2);
  };
  useKey();
  EXPECT_TRUE(ally->orderedMove);
  // Kept as the exact stamp of the first order. The equality below shows that the second press
  // didn't write it again, which orderedMove can't show because it is already true.
  const double commanded = player->moveCommandedTime;
  EXPECT_NEAR(commanded, engine.clock().time(), 0.1);
  useKey();
  EXPECT_EQ(player->moveCommandedTime, commanded) << "within half a second of the last";
  // The frames of the second press have passed as well, so the next press comes a little more than
  // half a second after the first order.
  engine.StepSeconds(0.5);
  useKey();
  EXPECT_GT(player->moveCommandedTime, commanded);
}

TEST_F(PlayerActionsTest, AHitShowsTheMarkerWithItsTickForAThirdOfASecond) {
  StandAndLookAt({-8.3f, 0.9f, -1}, Depot("Bottle")->transform().position());
  engine::UiImage* marker = player->hitmarkerUiImage.get();
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->enabled());
  ASSERT_TRUE(Press(Control("ShootButton")));
  Release(Control("ShootButton"));
  EXPECT_TRUE(marker->enabled()) << "the bottle took the shot";
  EXPECT_EQ(Plays("hitMarker"), 1);
  // The two waits bracket the third of a second: the marker is still on after 0.2 s and gone after
  // 0.35 s.
  engine.StepSeconds(0.2);
  EXPECT_TRUE(marker->enabled());
  engine.StepSeconds(0.15);
  EXPECT_FALSE(marker->enabled());
  // Counted again to show that hiding the marker plays no second tick.
  EXPECT_EQ(Plays("hitMarker"), 1);
}

TEST_F(PlayerActionsTest, TheReticleHidesWhileAimedAndComesBackAFifthOfASecondAfter) {
  engine::UiImage* reticle = player->crosshairUiImage.get();
  ASSERT_NE(reticle, nullptr);
  EXPECT_TRUE(reticle->enabled());
  ASSERT_TRUE(Tap(Control("ZoomButton")));
  engine.StepFrames(2);
  ASSERT_TRUE(player->zoomed);
  EXPECT_FALSE(reticle->enabled());
  engine.StepSeconds(0.5);  // a hold, not a tap: the aim ends when it lets go
  ASSERT_TRUE(Tap(Control("ZoomButton")));
  ASSERT_FALSE(player->zoomed);
  EXPECT_FALSE(reticle->enabled()) << "not at once";
  // A little more than the fifth of a second, so the check doesn't hang on a single frame.
  engine.StepSeconds(0.25);
  EXPECT_TRUE(reticle->enabled());
}

TEST_F(PlayerActionsTest, AKnifeCanBackstabTheGuardFromBehindOnly) {
  Weapon(3)->haveWeapon = true;
  // The knife has to be in the hands, not just carried, before the two positions are compared.
  weapons->StartRoutine(weapons->SelectWeapon(3, false, false), "SelectWeapon");
  engine.StepSeconds(1.5);
  const glm::vec3 chest = Depot("Guard/Chest")->transform().position();
  // North is +z, so a smaller z is behind the guard's back. Both positions are 1.5 m from his
  // chest, which leaves the side he is approached from as the only difference.
  StandAndLookAt({chest.x, 0.9f, chest.z - 1.5f}, chest);  // he looks north, away
  EXPECT_TRUE(player->canBackstab);
  StandAndLookAt({chest.x, 0.9f, chest.z + 1.5f}, chest);  // face to face
  EXPECT_FALSE(player->canBackstab);
}

TEST_F(PlayerActionsTest, SlowMotionEasesTheTimeScaleDownAndBackAndIgnoresASecondCall) {
  engine::Clock& clock = engine.clock();
  // Taken from the player's stored starting value because the clock's own step shrinks along with
  // the time scale.
  const float initialStep = player->initialFixedTime;
  const double start = clock.time();
  NpcPlayerLink::StartBulletTime(engine, 1);
  engine.StepFrame();
  EXPECT_NEAR(clock.timeScale(), 1 - 3.0f / 60, 1e-4f) << "3 per second of game time";
  EXPECT_EQ(Plays("slowmoIn"), 1);
  // The easing runs on game time, so each frame removes 3/60 of the current scale: 0.95 after one
  // frame, 0.9025 after two, and 0.35 reached after about 21. The 24 frames here are enough to
  // settle at the floor.
  engine.StepSeconds(0.4);
  EXPECT_NEAR(clock.timeScale(), 0.35f, 1e-4f);
  EXPECT_NEAR(clock.physicsStep(), initialStep * 0.35f, 1e-5f);
  NpcPlayerLink::StartBulletTime(engine, 5);  // ignored: the first one runs
  // One second of game time is about three of real time at 0.35.
  for (int frame = 0; frame < 600 && player->bulletTimeActive; ++frame)
    engine.StepFrame();
  // At a scale of 0.35, one second of game time takes about 171 frames, well within the loop's
  // 600. Five seconds would take about 857, so if the second call had replaced the first, the flag
  // would still be set here.
  EXPECT_FALSE(player->bulletTimeActive);
  EXPECT_NEAR(clock.time() - start, 1.05, 0.06) << "the first call's second, not the second's five";
  engine.StepSeconds(1);
  EXPECT_FLOAT_EQ(clock.timeScale(), 1);
  EXPECT_EQ(Plays("slowmoOut"), 1);

  // Slow motion is over, so the scale is drawn back to 1. A gap of 0.04 closes in one frame, while
  // the gap of 0.06 tried next closes only partly.
  clock.SetTimeScale(0.96f);
  engine.StepFrame();
  EXPECT_FLOAT_EQ(clock.timeScale(), 1) << "within 0.05 of 1: snaps";
  clock.SetTimeScale(0.94f);
  engine.StepFrame();
  EXPECT_LT(clock.timeScale(), 1) << "further: eases";
  EXPECT_GT(clock.timeScale(), 0.94f);
}

TEST_F(PlayerActionsTest, DeathEndsSlowMotion) {
  NpcPlayerLink::StartBulletTime(engine, 10);
  // Only half a second of the ten has passed, so the slow motion can't have run out by itself.
  engine.StepSeconds(0.5);
  ASSERT_TRUE(player->bulletTimeActive);
  player->ApplyDamage(1000, nullptr, false);
  // No frame is stepped after the damage: the flag has to be cleared within ApplyDamage itself,
  // not by a later update.
  EXPECT_FALSE(player->bulletTimeActive);
}

TEST_F(PlayerActionsTest, TheAmmunitionTextIsRedrawnOnlyWhenItsNumbersChange) {
  engine::UiText* text = AmmoTextShown();
  ASSERT_NE(text, nullptr);
  WeaponBehaviour* held = weapons->CurrentWeaponBehaviorComponent.get();
  EXPECT_EQ(text->text,
            "Ammo : " + std::to_string(held->bulletsLeft) + " / " + std::to_string(held->ammo));
  // A marker text the HUD would never write. Any redraw during the next half second would replace
  // it, even one with the same numbers.
  text->SetText("as drawn");
  engine.StepSeconds(0.5);
  EXPECT_EQ(text->text, "as drawn") << "nothing changed";
  StandAndLookAt({-8.3f, 0.9f, -1}, Depot("Bottle")->transform().position());
  ASSERT_TRUE(Press(Control("ShootButton")));
  Release(Control("ShootButton"));
  // The shot changed bulletsLeft, so the marker text must be gone. The expected string is built
  // from the weapon's values after the shot.
  EXPECT_EQ(text->text,
            "Ammo : " + std::to_string(held->bulletsLeft) + " / " + std::to_string(held->ammo));

  // Grenades have no clip: the reserve only.
  weapons->StartRoutine(weapons->SelectWeapon(GRENADES, false, false), "SelectWeapon");
  engine.StepSeconds(1.5);
  EXPECT_EQ(text->text, "Ammo : " + std::to_string(Weapon(GRENADES)->ammo));
}

TEST_F(PlayerActionsTest, FoodTakesOffWhatHungerThereIsAndHealsUpToTheMaximum) {
  player->usePlayerHunger = true;
  // UpdateHunger takes a change, not a new value. Subtracting the present hunger brings it to
  // exactly 10 from any start.
  player->UpdateHunger(10 - player->hungerPoints);
  player->hitPoints = 198;
  LookAt("Food");
  UseFor(0.1);
  engine.StepFrames(2);
  EXPECT_FLOAT_EQ(player->hungerPoints, 0) << "10, not the 15 it could take";
  EXPECT_FLOAT_EQ(player->hitPoints, 200) << "2, not 5";
  EXPECT_TRUE(Gone("Food"));
  EXPECT_EQ(Plays("eat"), 1);
}

TEST_F(PlayerActionsTest, WithHungerAndThirstOffFoodAndDrinkOnlyPlayTheirFullSound) {
  for (const char* item : {"Food", "Drink"}) {
    SCOPED_TRACE(item);
    // Both items share one test and one sound, so each is checked against the count just before it
    // and not against a fixed number.
    const int before = Plays("pickupFull");
    LookAt(item);
    UseFor(0.1);
    engine.StepFrames(2);
    EXPECT_FALSE(Gone(item));
    EXPECT_EQ(Plays("pickupFull"), before + 1);
  }
}

TEST_F(PlayerActionsTest, DrinkTakesOffThirst) {
  player->usePlayerThirst = true;
  // Unlike the hunger test, this doesn't correct for thirst already there. The 25 left over, 40
  // less 15, holds for a player who starts without any.
  player->UpdateThirst(40);
  LookAt("Drink");
  UseFor(0.1);
  engine.StepFrames(2);
  EXPECT_FLOAT_EQ(player->thirstPoints, 25);
  EXPECT_TRUE(Gone("Drink"));
}

TEST_F(PlayerActionsTest, TheHedgeRustlesOnceASecondAtMost) {
  const auto walkThrough = [&] {
    // One walk is a jump between two places with three frames at each, 0.1 s in all, so the second
    // walk falls well within the second that follows the first rustle.
    gc->fpsPlayer->transform().SetPosition({5, 0.9f, -4});
    engine.StepFrames(3);
    gc->fpsPlayer->transform().SetPosition({5, 0.9f, -2});
    engine.StepFrames(3);
  };
  walkThrough();
  EXPECT_EQ(Plays("rustle"), 1);
  walkThrough();
  EXPECT_EQ(Plays("rustle"), 1) << "within the second";
  engine.StepSeconds(1);
  walkThrough();
  EXPECT_EQ(Plays("rustle"), 2);
}

TEST_F(PlayerActionsTest,
       InTheZombieModeAHealthPackIsTakenByALookAndAtFullHealthSoundsOncePerLook) {
  // Set before the player turns to the pack, so that the first look already counts under this
  // mode. No use button is pressed anywhere in this test.
  engine.prefs().SetString("gameMode", "Zombies");
  player->hitPoints = player->maximumHitPoints;
  LookAt("HealthPack");
  // About sixty frames of looking without a break: a sound played per frame would show up as a
  // count far above 1.
  engine.StepSeconds(1);
  EXPECT_EQ(Plays("pickupFull"), 1) << "once for the look, not every frame";
  EXPECT_FALSE(Gone("HealthPack"));
  Turn(30, 0);
  Turn(-30, 0);
  EXPECT_EQ(Plays("pickupFull"), 2) << "a new look";
  player->hitPoints = 100;
  // The look in progress has already been answered with the full sound. Turning away and back
  // makes a new one, which finds the player at 100 and heals to 125.
  Turn(30, 0);
  Turn(-30, 0);
  EXPECT_TRUE(Gone("HealthPack"));
  EXPECT_FLOAT_EQ(player->hitPoints, 125);
}

}  // namespace
}  // namespace qm::game::testing

// The player's input record: the dead-zone mapping of the polled axes, the movement keys, the
// HUD widgets it owns, and the scripted walk along the navigation mesh.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/PlayerMotor.h"
#include "session/LevelController.h"
#include "tests/player/PlayerRig.h"

namespace qm::game::testing {
namespace {

TEST(InputDeadzoneTest, AxesInsideTheDeadZoneReadZeroAndTheRestIsRescaledToStartAtZero) {
  struct Case {
    glm::vec2 axes, expected;
  };
  const Case cases[] = {
      {{0.2f, 0}, {0, 0}},       // inside
      {{0.25f, 0}, {0, 0}},      // exactly on the edge: kept, length 0
      {{0.625f, 0}, {0.5f, 0}},  // halfway through the usable range
      {{1, 0}, {1, 0}},          // full deflection
      {{0, -1}, {0, -1}},
      {{0.6f, 0.8f}, {0.6f, 0.8f}},  // a full diagonal keeps its direction
      {{0.3f, 0.4f}, {0.6f * 1 / 3.0f, 0.8f * 1 / 3.0f}},
  };
  for (const Case& c : cases) {
    glm::vec2 got = InputControl::ApplyDeadzone(c.axes, 0.25f);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.axes.x << "," << c.axes.y;
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.axes.x << "," << c.axes.y;
  }
}

class InputControlTest : public PlayerRigTest {
 protected:
  void SetUp() override { Load(); }
};

TEST_F(InputControlTest, PolledGamepadAxesPassTheDeadZone) {
  fingers().SetVirtualAxis("Joystick Move X", 0.625f);
  fingers().SetVirtualAxis("Joystick Look Y", 0.1f);
  engine.StepFrame();
  EXPECT_NEAR(input->moveInput.x, 0.5f, 1e-5f);
  EXPECT_EQ(input->lookInput, glm::vec2(0, 0));
}

TEST_F(InputControlTest, OpposingMovementKeysCancelOut) {
  struct Case {
    bool left, right, forward, back;
    float x, y;
  };
  const Case cases[] = {{true, true, true, true, 0, 0},
                        {true, false, false, true, -1, -1},
                        {false, true, true, false, 1, 1}};
  for (const Case& c : cases) {
    input->leftHold = c.left;
    input->rightHold = c.right;
    input->forwardHold = c.forward;
    input->backHold = c.back;
    engine.StepFrame();
    EXPECT_EQ(input->moveXButton, c.x);
    EXPECT_EQ(input->moveYButton, c.y);
  }
}

// The reload request lasts a fifth of a second however short the tap, and as long as a longer
// hold.
TEST_F(InputControlTest, AReloadRequestLastsAtLeastAFifthOfASecond) {
  struct Case {
    int heldFrames;  // before Reload(false)
    int upFrames;    // frames the request is up in all
  };
  const Case cases[] = {{0, 12}, {5, 12}, {30, 30}};
  for (const Case& c : cases) {
    input->Reload(true);
    engine.StepFrames(c.heldFrames);
    input->Reload(false);
    int up = c.heldFrames;
    while (input->reloadPress && up < 100) {
      engine.StepFrame();
      ++up;
    }
    EXPECT_EQ(up, c.upFrames) << "held " << c.heldFrames << " frames";
  }
}

TEST_F(InputControlTest, FireModeSwitchHidesTheFireButtonWhileAutomatic) {
  input->WeaponOperateState(true);
  EXPECT_TRUE(input->AutoShoot);
  EXPECT_FALSE(engine.FindByName("Fire", true)->selfShown());
  input->StopFire();
  EXPECT_FALSE(Globals::canShoot);
  input->WeaponOperateState(false);
  EXPECT_TRUE(engine.FindByName("Fire")->selfShown());
  input->StopFire();
  EXPECT_FALSE(input->CanShoot);
}

TEST_F(InputControlTest, MagazineTextAndFillWithAnEmptyClipFillingNothing) {
  auto* text = engine.FindByName("AmmoText")->Get<engine::UiText>();
  auto* fill = engine.FindByName("AmmoFill")->Get<engine::UiImage>();
  input->setBulletInfo(30, 12);
  EXPECT_EQ(text->text, "12/30");
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.4f);
  input->setBulletInfo(0, 0);
  EXPECT_EQ(text->text, "0/0");
  EXPECT_FLOAT_EQ(fill->fillAmount, 0);
}

TEST_F(InputControlTest, ScriptedWalkRunsToThePointAndAlertsTheEnemiesOnceOnArrival) {
  auto* agent = player->Get<engine::NavAgent>();
  auto* motor = player->Get<PlayerMotor>();
  auto* level = engine.FindFirst<LevelController>();
  ASSERT_TRUE(agent && motor && level);
  EXPECT_FALSE(agent->drivesPosition);
  EXPECT_FALSE(agent->drivesRotation);
  Transform& target = engine.FindByName("WalkTarget")->transform();
  input->zoomHold = true;
  input->MoveToNextPos(&target);
  EXPECT_TRUE(input->changePoint);
  EXPECT_TRUE(agent->enabled());
  EXPECT_FALSE(input->zoomHold);
  engine.StepFrames(10);
  // The target is straight ahead (+Z): run forward, look allowed.
  EXPECT_TRUE(input->sprintHold);
  EXPECT_TRUE(motor->sprintActive);
  EXPECT_GT(input->moveY, 0.5f);
  EXPECT_NEAR(input->moveX, 0, 0.1f);
  EXPECT_TRUE(look->canMouseLook);
  input->MoveToNextPos(&target);  // the same point again: ignored
  // The motor would carry the player; here the test does. 1.2 m short keeps walking.
  player->transform().SetPosition({0, 0, 6.8f});
  engine.StepFrames(3);
  EXPECT_TRUE(input->changePoint);
  EXPECT_FALSE(level->IsRoutineRunning("waitToAlert"));
  player->transform().SetPosition({0, 0, 7.3f});
  engine.StepFrames(3);
  EXPECT_FALSE(input->changePoint);
  EXPECT_FALSE(input->sprintHold);
  EXPECT_FALSE(motor->sprintActive);
  EXPECT_EQ(input->moveX, 0);
  EXPECT_EQ(input->moveY, 0);
  EXPECT_FALSE(agent->enabled());
  EXPECT_EQ(level->RunningRoutineCount(), 1);  // AlertEnemies ran once
  engine.StepFrames(10);
  EXPECT_EQ(level->RunningRoutineCount(), 1);
}

TEST_F(InputControlTest, RestartingPlayerHasFireHeldOffAndNoWalk) {
  player->restarting = true;
  input->MoveToNextPos(&engine.FindByName("WalkTarget")->transform());
  input->fireHold = true;
  engine.StepFrames(10);
  EXPECT_FALSE(input->fireHold);
  EXPECT_FALSE(input->sprintHold);
  EXPECT_TRUE(input->changePoint);  // waits until the player is back
}

}  // namespace
}  // namespace qm::game::testing

// Aiming down the sights: the aim state's toggle and hold, the field of view and the look speed.
#include "player/PlayerAim.h"
#include "player/SmoothLook.h"
#include "tests/player/WeaponRig.h"

namespace qm::game::testing {
namespace {

// Steps the aim state each frame, as the player character's frame does.
class AimStepper : public Component {
  QM_COMPONENT(AimStepper, Component)
 public:
  static constexpr int FRAME_PRIORITY = -5;
  PlayerAim aim;

 protected:
  void OnFrame() override {
    if (PlayerCharacter* p = Get<PlayerCharacter>()) aim.Update(*p);
  }
};

using SightsTest = WeaponRigTest;

struct PressCase {
  float seconds;
  bool aimedAfterRelease;
};

TEST_F(SightsTest, ATapTogglesTheAimAndALongPressAimsOnlyWhileHeld) {
  Load();
  Hold(6);
  AimStepper& stepper = player->object().Add<AimStepper>();
  const PressCase cases[] = {{0.3f, true}, {0.5f, false}};
  for (const PressCase& c : cases) {
    player->zoomed = false;
    engine.StepFrames(2);
    input->zoomHold = true;
    engine.StepSeconds(c.seconds);
    EXPECT_TRUE(player->zoomed) << c.seconds;
    input->zoomHold = false;
    engine.StepFrames(2);
    EXPECT_EQ(player->zoomed, c.aimedAfterRelease) << c.seconds << " s press";
  }
  EXPECT_FLOAT_EQ(stepper.aim.zoomDelay, 0.4f);
}

TEST(SightsAim, ZoomModesGiveTheirHoldDelays) {
  EXPECT_FLOAT_EQ(PlayerAim::ZoomDelayFor(0), 0);
  EXPECT_FLOAT_EQ(PlayerAim::ZoomDelayFor(1), 999);
  EXPECT_FLOAT_EQ(PlayerAim::ZoomDelayFor(2), 0.4f);
}

TEST_F(SightsTest, AimingNarrowsTheViewToTheWeaponsZoomAndBack) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  ASSERT_FLOAT_EQ(rifle->zoomFOV, 55);
  EXPECT_NEAR(camera->fieldOfView, 75, 0.01f);
  player->zoomed = true;
  engine.StepSeconds(0.05);
  EXPECT_LT(camera->fieldOfView, 75);
  EXPECT_GT(camera->fieldOfView, 55);
  engine.StepSeconds(1);
  EXPECT_NEAR(camera->fieldOfView, 55, 0.01f);
  player->zoomed = false;
  engine.StepSeconds(1.5);
  EXPECT_NEAR(camera->fieldOfView, 75, 0.01f);
}

TEST_F(SightsTest, AimingScalesTheLookSpeedByTheWeaponsZoomSensitivity) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  SmoothLook& look = camera->object().Add<SmoothLook>();
  look.sensitivity = 4;
  rifle->zoomSensitivity = 0.3f;
  player->zoomed = true;
  engine.StepFrames(2);
  EXPECT_NEAR(look.sensitivityAmt, 1.2f, 1e-5f);
  player->zoomed = false;
  engine.StepFrames(2);
  EXPECT_FLOAT_EQ(look.sensitivityAmt, 4);
}

TEST_F(SightsTest, NoAimWhileReloading) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->bulletsLeft = 5;
  input->reloadPress = true;
  engine.StepFrame();
  input->reloadPress = false;
  ASSERT_TRUE(sights->reloading);
  player->zoomed = true;
  engine.StepSeconds(0.5);
  EXPECT_FALSE(sights->Aimed());
  EXPECT_NEAR(camera->fieldOfView, 75, 0.01f);
}

TEST_F(SightsTest, AReloadLeavesTheAim) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  player->zoomed = true;
  rifle->bulletsLeft = 5;
  input->reloadPress = true;
  engine.StepFrame();
  EXPECT_FALSE(player->zoomed);
}

}  // namespace
}  // namespace qm::game::testing

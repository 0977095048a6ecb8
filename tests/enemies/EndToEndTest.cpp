// The main road on the session's gameplay scene: the player's rifle rounds kill every NPC of
// the kill-all level through their damage entries, the mission completes and pays.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothLook.h"
#include "player/TouchLookPad.h"
#include "tests/enemies/NpcFixture.h"

namespace qm::game::testing {
namespace {

using EndToEndTest = CampaignNpcTest;

TEST_F(EndToEndTest, RifleKillsOfEveryNpcCompleteTheKillAllLevelAndPay) {
  gc->startMissionOnClick();
  engine.StepFrame();
  int before = Dollars();
  std::vector<CharacterDamage*> npcs = level->object().GetAllInChildren<CharacterDamage>();
  ASSERT_EQ(static_cast<int>(npcs.size()), level->totalEnemiesCount);
  // Three rounds of 35 each, 0.1 s apart: the third kills.
  for (CharacterDamage* npc : npcs) {
    for (int round = 0; round < 3; ++round) {
      engine.StepFrames(6);
      glm::vec3 from = PlayerPosition();
      npc->ApplyDamage(Hit{.amount = 35,
                           .direction = npc->transform().position() - from,
                           .from = from,
                           .attacker = PlayerTransform(),
                           .byPlayer = true});
    }
    EXPECT_TRUE(npc->dead());
  }
  EXPECT_EQ(level->enemiesKilled, 12);
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
  engine.StepSeconds(4.9);
  EXPECT_EQ(Dollars(), before);
  engine.StepSeconds(0.2);
  // 12 kills × 100, no head shots, half of the full health, the level's 500.
  EXPECT_EQ(Dollars(), before + 1200 + 50 + 500);
}

// The short yard level (root 7: three soldiers, reward 300) played as a player plays it: the
// briefing's start button, the first-run rifle in the hands, the view turned onto each soldier
// (low, for the kick) and the HUD's fire button held by a finger until the soldier falls.
class YardLevelTest : public SessionTest {
 protected:
  static constexpr int FINGER = 3;
  static constexpr int YARD_LEVEL = 7;
  static constexpr double MAX_HOLD_SECONDS = 8;  // two clips and their reloads at most

  void SetUp() override {
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    StartLevel(YARD_LEVEL);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->object().name, "Level7");
    look = engine.FindFirst<SmoothLook>();
    pad = engine.FindFirst<TouchLookPad>(true);  // on the HUD, hidden until the start
    input = gc->fpsPlayer->Get<InputControl>();
    ASSERT_TRUE(look && pad && input && gc->playerWeapons && gc->shootBtn);
  }

  // Turns the view so the camera looks at the point, as a drag on the look pad would leave it:
  // the look angles set and the look let on (the pad's flag) while the view eases onto them.
  void LookAt(glm::vec3 point) {
    engine::Camera* camera = engine::Camera::Main(engine);
    ASSERT_NE(camera, nullptr);
    glm::vec3 d = point - camera->transform().position();
    look->rotationX = glm::degrees(std::atan2(d.x, d.z));
    look->rotationY = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    pad->canMouseLook = true;
    engine.StepSeconds(0.5);
    pad->canMouseLook = false;
    engine.StepFrame();
  }

  // Holds a finger on the HUD's fire button until the NPC is dead or the hold runs out.
  void HoldFireUntilDead(const CharacterDamage& npc) {
    glm::vec2 button = gc->shootBtn->Get<engine::UiRect>()->ScreenRect().center();
    engine::Input& fingers = engine.Service<engine::Input>();
    fingers.FingerDown(FINGER, button);
    for (double held = 0; held < MAX_HOLD_SECONDS && !npc.dead(); held += 1.0 / 60)
      engine.StepFrame();
    fingers.FingerUp(FINGER);
    engine.StepFrames(2);
  }

  SmoothLook* look = nullptr;
  TouchLookPad* pad = nullptr;
  InputControl* input = nullptr;
};

TEST_F(YardLevelTest, TheRifleOnTheFireButtonKillsTheThreeSoldiersAndTheMissionPays) {
  gc->startMissionOnClick();
  engine.StepSeconds(2.5);  // past the level's first 2 s, the rifle raised
  ASSERT_TRUE(Shown(ui->hudParent));
  WeaponBehaviour* rifle = gc->playerWeapons->CurrentWeaponBehaviorComponent.get();
  ASSERT_NE(rifle, nullptr);
  EXPECT_EQ(rifle->weaponNumber, 6);  // the first-run primary
  const int before = Dollars();
  const int fullClip = rifle->bulletsLeft;

  std::vector<CharacterDamage*> npcs = level->object().GetAllInChildren<CharacterDamage>();
  ASSERT_EQ(static_cast<int>(npcs.size()), 3);
  for (CharacterDamage* npc : npcs) {
    // The soldier's belt: the held fire's kick walks the rounds up into his chest.
    LookAt(npc->transform().position() + glm::vec3(0, 0.9f, 0));  // the soldier's chest
    EXPECT_FALSE(input->fireHold);
    HoldFireUntilDead(*npc);
    EXPECT_TRUE(npc->dead()) << npc->object().Path();
    EXPECT_FALSE(input->fireHold) << "lifting the finger stops the fire";
  }
  EXPECT_LT(rifle->bulletsLeft + rifle->ammo, fullClip + 150) << "rounds were spent";
  EXPECT_EQ(level->enemiesKilled, 3);
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
  EXPECT_FALSE(Shown(gc->controlsUI));
  engine.StepSeconds(5.1);
  // 3 kills × 100, 50 per head shot, half the health left, the level's 300.
  EXPECT_EQ(Dollars(), before + 300 + 50 * gc->headShots + gc->playerHP / 2 + 300);
  EXPECT_EQ(gc->playerHP, 100);
  EXPECT_EQ(analytics.Count("completed normal_lv_7"), 1);
}

}  // namespace
}  // namespace qm::game::testing

// The level buttons of the real main menu, from the stored progress: cleared, next and locked
// levels, the chosen level enlarged, and the pulse on the level selection's next button.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "menus/LevelButton.h"
#include "tests/menus/MenuFixture.h"

namespace qm::game::testing {
namespace {

class LevelButtonTest : public MenuTest, public ::testing::WithParamInterface<int> {
 protected:
  void OpenLevelSelection(int cleared) {
    Launch();
    engine.prefs().SetInt("StartCashAwarded", 1);
    engine.prefs().SetInt("LevelsCleared", cleared);
    Tap("Canvas/PlayButton");
    StepUntil([&] { return engine.scenes().activeName() == "MainMenu"; }, 5);
    engine.StepSeconds(MainMenuController::MENU_DELAY + 0.1);
    Tap("Canvas/MainMenu/Play");
    Tap("Canvas/ModeSelect/Campaign");
  }
  std::string Level(int n) { return "Canvas/LevelSelect/Level" + std::to_string(n); }
  LevelButton& Button(int n) { return *Find(Level(n))->Get<LevelButton>(); }
  float Scale(int n) { return Find(Level(n))->transform().localScale().x; }
  // The levels that have a button: one per level root of the gameplay scene.
  std::vector<int> Numbers() {
    std::vector<int> numbers;
    MainMenuController* menu = engine.FindFirst<MainMenuController>(true);
    for (const Ref<LevelButton>& button : menu->levelBtns)
      if (button) numbers.push_back(button->levelNumber);
    return numbers;
  }
};

TEST_P(LevelButtonTest, ClearedLevelsAreOpenTheNextIsCurrentAndTheRestAreLocked) {
  const int cleared = GetParam();
  Globals::currentLevelNumber = 9;  // whatever the last visit left
  OpenLevelSelection(cleared);
  ASSERT_GE(Numbers().size(), 7u);
  EXPECT_EQ(Numbers().front(), 1);
  EXPECT_EQ(Globals::currentLevelNumber, cleared + 1) << "the next level is chosen by default";
  for (const int n : Numbers()) {
    SCOPED_TRACE(n);
    LevelButton& button = Button(n);
    const bool locked = n > cleared + 1;
    EXPECT_FLOAT_EQ(Scale(n), LevelButton::NORMAL_SCALE);
    EXPECT_EQ(button.Get<engine::UiButton>()->IsInteractable(), !locked);
    EXPECT_EQ(Shown(Level(n) + "/SimpleCircle/lock"), locked);
    EXPECT_EQ(Shown(Level(n) + "/Number"), !locked);
    if (!locked) {
      EXPECT_EQ(Text(Level(n) + "/Number"), std::to_string(n));
    }
    const std::string& sprite = button.btn_sprite->sprite;
    if (locked) {
      EXPECT_EQ(sprite, button.lockedLevel);
    } else if (n == cleared + 1) {
      EXPECT_EQ(sprite, button.unlockedLevel);
    } else {
      EXPECT_NE(sprite, button.unlockedLevel) << "a cleared level keeps the scene's look";
      EXPECT_NE(sprite, button.lockedLevel);
    }
  }

  // A tap on an open level makes it current and enlarges it alone; a locked one does nothing.
  Tap(Level(1));
  EXPECT_EQ(Globals::currentLevelNumber, 1);
  for (const int n : Numbers())
    EXPECT_FLOAT_EQ(Scale(n), n == 1 ? LevelButton::CHOSEN_SCALE : LevelButton::NORMAL_SCALE) << n;
  Tap(Level(cleared + 2));
  EXPECT_EQ(Globals::currentLevelNumber, 1);
  EXPECT_FLOAT_EQ(Scale(cleared + 2), LevelButton::NORMAL_SCALE);
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelButtonTest, ::testing::Values(0, 3));

TEST_F(LevelButtonTest, TheCampaignsTwentyLevelsAllOpenOnceTwentyAreCleared) {
  OpenLevelSelection(20);
  std::vector<int> expected(20);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(Numbers(), expected);
  for (const int n : Numbers()) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(Button(n).Get<engine::UiButton>()->IsInteractable());
    EXPECT_FALSE(Shown(Level(n) + "/SimpleCircle/lock"));
    EXPECT_EQ(Text(Level(n) + "/Number"), std::to_string(n));
  }
}

TEST_F(LevelButtonTest, WhenEveryLevelIsClearedTheCurrentLevelStaysAsItWas) {
  Globals::currentLevelNumber = 4;
  OpenLevelSelection(100);
  EXPECT_EQ(Globals::currentLevelNumber, 4);
}

TEST_F(LevelButtonTest, TheNextButtonPulsesOnceInAboutPointNineThreeSeconds) {
  OpenLevelSelection(0);
  auto* glow = Find("Canvas/LevelSelect/Next/Glow")->Get<engine::UiImage>();
  const engine::Color colour = glow->color;
  StepUntil([&] { return glow->alpha() == 1; }, 2);
  StepUntil([&] { return glow->alpha() < 1; }, 2);
  const double start = engine.clock().time() - 1.0 / 60;
  StepUntil([&] { return glow->alpha() == 0.3f; }, 2);
  StepUntil([&] { return glow->alpha() == 1; }, 2);
  // 0.7 down and 0.7 up at 1.5 a second, give or take a frame at each end for rounding.
  EXPECT_NEAR(engine.clock().time() - start, 1.4 / 1.5, 2.5 / 60);
  EXPECT_EQ(glow->color.r, colour.r);
  EXPECT_EQ(glow->color.g, colour.g);

  Find("Canvas/LevelSelect")->SetShown(false);  // stopped where it is
  engine.StepFrames(3);
  const float held = glow->alpha();
  engine.StepSeconds(0.5);
  EXPECT_EQ(glow->alpha(), held);
}

}  // namespace
}  // namespace qm::game::testing

// The small scripts of the menu scenes: the title screen's start, the intro's record, the time
// scale put back, the wide-screen layout of the main menu and the formation picker's host.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/render/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "menus/FormationGUIHost.h"
#include "menus/TitleScreen.h"
#include "tests/menus/MenuFixture.h"

namespace qm::game::testing {
namespace {

using MenuSceneScriptsTest = MenuTest;

// The start button's tap: its click comes inside a frame, as every button's does, so the title
// scene is replaced at the frame's end and not in the middle of the call.
class StartTap : public Component {
  QM_COMPONENT(StartTap, Component)
 public:
  bool* coverShownInTheFrame = nullptr;

 protected:
  void OnFrame() override {
    Get<TitleScreen>()->startGameOnClick();
    *coverShownInTheFrame = Get<TitleScreen>()->loadingScreen->selfShown();
  }
};

TEST_F(MenuSceneScriptsTest, TheTitleScreensStartShowsItsCoverAndLoadsTheMainMenu) {
  SceneObject& title = engine.CreateObject("Title");
  SceneObject& cover = engine.CreateObject("Cover");
  cover.SetShown(false);
  auto& screen = title.Add<TitleScreen>();
  screen.loadingScreen = &cover;
  engine.StepFrame();
  bool coverShown = false;
  title.Add<StartTap>().coverShownInTheFrame = &coverShown;
  const Ref<SceneObject> titleLeft(&title);
  engine.StepFrame();
  EXPECT_TRUE(coverShown);
  EXPECT_FALSE(titleLeft) << "the title scene is gone";
  EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
}

// The main menu scene's own start: intro recorded, normal speed, and its layout by screen shape.
TEST_F(MenuSceneScriptsTest, TheMainMenuStartsAtNormalSpeedRecordsItsIntroAndFitsWideScreens) {
  struct Case {
    int width, height;
    bool wide;
  };
  for (const Case c : {Case{2400, 1080, true}, Case{1920, 1080, false}}) {
    SCOPED_TRACE(c.width);
    Engine run;
    run.Service<engine::Screen>().SetSize(c.width, c.height);
    run.clock().SetTimeScale(0);  // a pause left over from the gameplay scene
    ASSERT_TRUE(run.scenes().Load("MainMenu"));
    run.StepFrame();
    EXPECT_EQ(run.clock().timeScale(), 1);
    EXPECT_EQ(run.prefs().GetString("Animation", ""), "Played");
    EXPECT_TRUE(run.FindByPath("Canvas/Intro/Logo")->shownInScene());
    auto* background = run.FindByPath("Canvas/Background")->Get<engine::UiRect>();
    EXPECT_FLOAT_EQ(background->size.x, c.wide ? 1920 * 1.25f : 1920);
    EXPECT_FLOAT_EQ(background->size.y, 1080);
    EXPECT_FLOAT_EQ(run.FindByPath("Canvas")->Get<engine::UiCanvas>()->fitHeight,
                    c.wide ? 0.85f : 0);
  }
}

TEST_F(MenuSceneScriptsTest, TheFormationHostSetsItsPickerUpAndDrawsItOncePerGuiPass) {
  auto& host = engine.CreateObject("Formations").Add<FormationGUIHost>();
  EXPECT_FALSE(host.formationHandler().setUp());
  engine.StepFrames(3);
  EXPECT_TRUE(host.formationHandler().setUp());
  EXPECT_EQ(host.formationHandler().drawCount(), 3);
  auto& gui = engine.Service<engine::ImmediateGui>();
  EXPECT_TRUE(gui.Drew(engine::GuiCallKind::Box, "Formation"));
  gui.Click("Wedge");
  engine.StepFrame();
  EXPECT_EQ(host.formationHandler().chosen(), "Wedge");
  EXPECT_EQ(host.formationHandler().drawCount(), 4);
}

}  // namespace
}  // namespace qm::game::testing

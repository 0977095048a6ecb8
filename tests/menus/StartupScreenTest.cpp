// The start-up screen on the real start-up scene: the first-run defaults, the loading screen a
// second after play, its fill bar and the main menu replacing the start-up scene.
#include <gtest/gtest.h>

#include "engine/prefs/TempFolder.h"
#include "engine/ui/UiImage.h"
#include "menus/SceneLoader.h"
#include "tests/menus/MenuFixture.h"

namespace qm::game::testing {
namespace {

using StartupScreenTest = MenuTest;

TEST_F(StartupScreenTest, PlayWritesTheFirstRunKeysAtOnceAndTheLoadingScreenComesASecondLater) {
  Launch();
  EXPECT_FALSE(engine.prefs().Has("isfirsttime"));
  Tap("Canvas/PlayButton");
  EXPECT_EQ(engine.prefs().GetInt("isfirsttime", 0), 1);
  EXPECT_EQ(engine.prefs().GetString("isManualShoot", ""), "YES");
  const double played = engine.clock().time();

  StepUntil([&] { return engine.FindFirst<SceneLoader>() != nullptr; }, 3);
  SceneLoader* loader = engine.FindFirst<SceneLoader>();
  ASSERT_NE(loader, nullptr);
  EXPECT_NEAR(engine.clock().time() - played, 1.0, 1.5 / 60);
  EXPECT_EQ(loader->object().transform().parent(), &Find("Canvas")->transform())
      << "the loading screen sits on the start-up canvas";

  // Each frame the fill bar shows the progress the load had when the frame began; the frame
  // that sees the holding point lets the menu in at its end.
  auto* bar = loader->LoadingFiller.get();
  ASSERT_NE(bar, nullptr);
  float seen = 0;
  for (int frame = 0; frame < 10 && engine.scenes().activeName() == "Startup"; ++frame) {
    ASSERT_NE(loader->asynchOperation(), nullptr);
    seen = loader->asynchOperation()->progress;
    engine.StepFrame();
    if (engine.scenes().activeName() == "Startup") {
      EXPECT_FLOAT_EQ(bar->fillAmount, seen);
    }
  }
  EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
  EXPECT_GE(seen, SceneLoader::ACTIVATION_PROGRESS) << "activated only from the holding point";
  EXPECT_EQ(Find("Canvas/PlayButton"), nullptr) << "the start-up scene is gone";
}

TEST_F(StartupScreenTest, APlayerWhoChoseAutomaticFireKeepsItWhenPlayIsTappedOnALaterLaunch) {
  Launch();
  engine.prefs().SetInt("isfirsttime", 1);
  engine.prefs().SetString("isManualShoot", "NO");  // after the start-up's own objects ran
  Tap("Canvas/PlayButton");
  EXPECT_EQ(engine.prefs().GetString("isManualShoot", ""), "NO");
  EXPECT_EQ(engine.prefs().GetInt("isfirsttime", 0), 1);
}

TEST_F(StartupScreenTest, TwoTapsOnPlayMakeOneLoadingScreen) {
  Launch();
  Tap("Canvas/PlayButton");
  Tap("Canvas/PlayButton");
  StepUntil([&] { return engine.FindFirst<SceneLoader>() != nullptr; }, 3);
  EXPECT_EQ(engine.FindAll<SceneLoader>().size(), 1u);
  StepUntil([&] { return engine.scenes().activeName() == "MainMenu"; }, 3);
  EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
  EXPECT_EQ(engine.log().Count("play tapped again"), 1);
}

TEST(StartupLaunchesTest, TheFirstRunKeysAreOnDiskAndASecondLaunchWritesNeither) {
  engine::test::TempFolder folder;
  engine::EngineConfig config;
  config.dataDir = folder.path();
  {
    Engine first(config);
    ASSERT_TRUE(first.scenes().Load(STARTUP_SCENE));
    first.StepFrame();
    ASSERT_TRUE(engine::InputInjection::TapUi(first, "Canvas/PlayButton"));
    first.StepFrames(2);
    EXPECT_EQ(first.prefs().GetInt("isfirsttime", 0), 1);
  }
  Engine second(config);
  EXPECT_EQ(second.prefs().GetInt("isfirsttime", 0), 1) << "saved by the first launch";
  ASSERT_TRUE(second.scenes().Load(STARTUP_SCENE));
  second.StepFrame();
  second.prefs().SetString("isManualShoot", "NO");
  second.prefs().SetInt("isfirsttime", 7);  // a value only the first-run branch would replace
  ASSERT_TRUE(engine::InputInjection::TapUi(second, "Canvas/PlayButton"));
  second.StepFrames(2);
  EXPECT_EQ(second.prefs().GetInt("isfirsttime", 0), 7);
  EXPECT_EQ(second.prefs().GetString("isManualShoot", ""), "NO");
}

}  // namespace
}  // namespace qm::game::testing

// A health bar over a gunman of the yard, on the gameplay scene's HUD canvas: hidden at its
// owner's set-up call, shown by each hit, hidden by the timer of the first update of a series,
// kept off the screen while its enemy is behind the camera, and absent without the canvas.
#include "enemies/EnemyHealthBar.h"

#include "engine/core/TemplateLibrary.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "tests/enemies/HitScanFixture.h"

namespace qm::game::testing {
namespace {

class EnemyHealthBarTest : public HitScanTest {
 protected:
  // A bar on the stationary gunman, started.
  EnemyHealthBar& AddBar() {
    SceneObject& gunman = Enemy("Stationary").object();
    auto& bar = gunman.Add<EnemyHealthBar>();
    bar.healthPanel = engine.templates().Get("npc/EnemyHealthBar");
    engine.StepFrame();
    return bar;
  }
  static float Alpha(const EnemyHealthBar& bar) { return bar.CG ? bar.CG->alpha : -1; }
  // Seconds until the bar is hidden (alpha 0), stepping frame by frame; -1 if it never is.
  double SecondsUntilHidden(const EnemyHealthBar& bar, double maxSeconds) {
    const double start = Now();
    return StepUntil([&] { return Alpha(bar) <= 0; }, maxSeconds) ? Now() - start : -1;
  }
};

TEST_F(EnemyHealthBarTest, TheBarIsMadeOnTheMainCanvasFullAndHidden) {
  EnemyHealthBar& bar = AddBar();
  ASSERT_NE(bar.HP.get(), nullptr);
  EXPECT_EQ(bar.HP->name, "EnemyHealthBar");
  EXPECT_EQ(bar.HP->transform().parent(), &engine.FindByTag("MainCanvas")->transform());
  ASSERT_NE(bar.Bar.get(), nullptr) << "found as the image of the child \"Bar\"";
  EXPECT_EQ(bar.Bar->fillAmount, 1);
  EXPECT_EQ(Alpha(bar), 0);
}

TEST_F(EnemyHealthBarTest,
       TheSetUpCallKeepsItHiddenAndAHitOneAndAHalfSecondsLaterShowsItHalfASecond) {
  EnemyHealthBar& bar = AddBar();
  bar.updateBarValue(1);
  engine.StepFrame();
  EXPECT_EQ(Alpha(bar), 0);
  engine.StepSeconds(1.5);
  bar.updateBarValue(0.6f);
  EXPECT_EQ(Alpha(bar), 1);
  EXPECT_FLOAT_EQ(bar.Bar->fillAmount, 0.6f);
  EXPECT_NEAR(SecondsUntilHidden(bar, 1), 0.5, FRAME_SLACK);
}

TEST_F(EnemyHealthBarTest, HitsHalfASecondApartShowItAgainAndItHidesAtMostTwoSecondsAfterTheFirst) {
  EnemyHealthBar& bar = AddBar();
  bar.updateBarValue(1);    // the set-up call
  engine.StepSeconds(2.1);  // its timer has run out
  const double first = Now();
  bar.updateBarValue(0.8f);
  engine.StepSeconds(0.5);
  EXPECT_LT(Alpha(bar), 1) << "it fades";
  bar.updateBarValue(0.6f);
  EXPECT_EQ(Alpha(bar), 1);
  ASSERT_GE(SecondsUntilHidden(bar, 2), 0);
  EXPECT_LE(Now() - first, 2 + FRAME_SLACK);
}

TEST_F(EnemyHealthBarTest, TheBarStandsOverItsEnemyAndIsHiddenWhileTheEnemyIsBehindTheCamera) {
  EnemyHealthBar& bar = AddBar();
  engine::Camera* camera = engine::Camera::Main(engine);
  ASSERT_NE(camera, nullptr);
  engine.StepFrame();
  const glm::vec3 over = bar.transform().position() + glm::vec3(0, bar.healthPanelOffset, 0);
  const glm::vec3 screen = camera->WorldToScreen(over);
  ASSERT_GT(screen.z, 0);
  const glm::vec2 at = bar.HP->Get<engine::UiRect>()->PivotScreenPosition();
  EXPECT_NEAR(at.x, screen.x, 1);
  EXPECT_NEAR(at.y, screen.y, 1);
  EXPECT_TRUE(bar.HP->selfShown());

  PlacePlayer({0, 1, 32});  // past the gunman, still facing up the yard
  engine.StepSeconds(0.2);
  EXPECT_LT(camera->WorldToScreen(over).z, 0);
  EXPECT_FALSE(bar.HP->selfShown());
}

TEST_F(EnemyHealthBarTest, WithoutAMainCanvasTheEnemyHasNoBarAndNothingComplains) {
  engine.FindByTag("MainCanvas")->tag = "";
  engine.log().Clear();
  EnemyHealthBar& bar = AddBar();
  bar.updateBarValue(1);
  bar.updateBarValue(0.5f);
  engine.StepSeconds(3);
  EXPECT_EQ(bar.HP.get(), nullptr);
  for (const auto& line : engine.log().Lines())
    EXPECT_LT(line.level, engine::LogLevel::Warning) << line.message;
}

}  // namespace
}  // namespace qm::game::testing

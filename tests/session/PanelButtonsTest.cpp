// Every panel of every scene gives its buttons places of their own: two buttons of one panel on
// the same spot leave the player one of them (Replay and Double Reward once lay exactly under
// Home). And Home leads to the main menu.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

class PanelButtonsTest : public SessionTest {};

bool Overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(PanelButtonsTest, NoTwoButtonsOfOnePanelOverlapInAnyScene) {
  engine.Service<engine::Screen>().SetSize(1920, 1080);
  StartUp();
  const int scenes = engine.scenes().SceneCount();
  ASSERT_GT(scenes, 2);
  for (int index = 0; index < scenes; ++index) {
    const std::string scene = engine.scenes().NameAt(index);
    // The executable's demo scene has no panels, and its components live in app/.
    if (scene == "Demo") continue;
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine.scenes().Load(scene));
    engine.StepFrame();
    // Buttons by panel. Each panel is brought up as the game brings it up (it and its hidden
    // parents shown), so buttons that take turns on one spot (buy or select a gun) have taken
    // their turn; the buttons shown then must each have a place of their own.
    std::map<SceneObject*, std::vector<Ref<SceneObject>>> panels;
    engine.ForEachObject(
        [&](SceneObject& object) {
          if (!object.Get<engine::UiButton>() || !object.Get<engine::UiRect>() ||
              !object.transform().parent())
            return;
          panels[&object.transform().parent()->object()].push_back(&object);
        },
        /*includeInactive=*/true);
    int compared = 0;
    for (auto& [panel, buttons] : panels) {
      std::vector<SceneObject*> shownForTest;
      for (engine::Transform* t = &panel->transform(); t; t = t->parent()) {
        if (t->object().selfShown()) continue;
        t->object().SetShown(true);
        shownForTest.push_back(&t->object());
      }
      std::vector<SceneObject*> shown;
      for (const Ref<SceneObject>& button : buttons)
        if (button && button->shownInScene()) shown.push_back(button.get());
      for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
          ++compared;
          EXPECT_FALSE(Overlap(shown[i]->Get<engine::UiRect>()->ScreenRect(),
                               shown[j]->Get<engine::UiRect>()->ScreenRect()))
              << shown[i]->Path() << " and " << shown[j]->Path();
        }
      }
      for (auto it = shownForTest.rbegin(); it != shownForTest.rend(); ++it)
        (*it)->SetShown(false);
    }
    if (scene == "GamePlay") {
      EXPECT_GT(compared, 0) << "the gameplay panels were looked at";
    }
  }
}

TEST_F(PanelButtonsTest, HomeAfterAGameOverOrACompletedMissionLeadsToTheMainMenu) {
  for (const char* end : {"game over", "mission complete"}) {
    SCOPED_TRACE(end);
    StartLevel(1);
    if (std::string(end) == "game over") {
      gc->setGameOver();
    } else {
      KillEnemies(12);
    }
    engine.StepSeconds(6);
    SceneObject* home = engine.FindByName("HomeButton");
    ASSERT_NE(home, nullptr);
    home->Get<engine::UiButton>()->Click();
    engine.StepFrame();
    EXPECT_EQ(engine.scenes().activeName(), "MainMenu");
  }
}

}  // namespace
}  // namespace qm::game::testing

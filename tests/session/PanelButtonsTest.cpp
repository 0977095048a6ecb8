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
    // Buttons by panel; a button hidden in the file takes turns with another on its spot (a
    // sound on / off pair), so only those shown by the file are compared.
    std::map<SceneObject*, std::vector<SceneObject*>> panels;
    engine.ForEachObject(
        [&](SceneObject& object) {
          if (!object.Get<engine::UiButton>() || !object.Get<engine::UiRect>() ||
              !object.selfShown() || !object.transform().parent())
            return;
          panels[&object.transform().parent()->object()].push_back(&object);
        },
        /*includeInactive=*/true);
    int compared = 0;
    for (const auto& [panel, buttons] : panels) {
      for (std::size_t i = 0; i < buttons.size(); ++i) {
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
          ++compared;
          EXPECT_FALSE(Overlap(buttons[i]->Get<engine::UiRect>()->ScreenRect(),
                               buttons[j]->Get<engine::UiRect>()->ScreenRect()))
              << buttons[i]->Path() << " and " << buttons[j]->Path();
        }
      }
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

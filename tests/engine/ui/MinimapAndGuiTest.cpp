// The radar minimap's marker placement and the headless immediate-mode GUI.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/math/Rotation.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/MinimapMap.h"
#include "engine/ui/MinimapMarker.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"

namespace qm::engine::testing {
namespace {

// Sets up a player at (10, 0, 10), a map that follows it and an enemy whose marker drives an icon
// placed under the map. The pointers refer to objects that the engine owns, so they are valid only
// as long as this fixture's engine.
class MinimapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = &engine.CreateObject("Player");
    player->transform().SetPosition({10, 0, 10});
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.Add<UiCanvas>();
    SceneObject& mapObject = engine.CreateObject("Map", &canvas);
    mapObject.Add<UiRect>();
    map = &mapObject.Add<MinimapMap>();
    map->player = player;
    map->unitsPerMetre = 2;
    // The radius is in map units, not metres: at 2 units per metre the map reaches 50 m from the
    // player.
    map->radius = 100;
    SceneObject& iconObject = engine.CreateObject("EnemyIcon", &mapObject);
    icon = &iconObject.Add<UiRect>();
    enemy = &engine.CreateObject("Enemy");
    marker = &enemy->Add<MinimapMarker>();
    marker->iconRect = icon;
  }
  Engine engine;
  SceneObject* player = nullptr;
  SceneObject* enemy = nullptr;
  MinimapMap* map = nullptr;
  MinimapMarker* marker = nullptr;
  UiRect* icon = nullptr;
};

TEST_F(MinimapTest, MarkerShowsAtItsObjectsPositionRelativeToThePlayer) {
  struct Case {
    float playerYaw;
    bool rotate;
    glm::vec3 enemyAt;
    std::optional<glm::vec2> expected;
  };
  // The expected offset is the enemy's position minus the player's on x and z, turned by the yaw
  // if the map rotates, then times 2. In the first case z is 30 - 10 = 20 m, which gives 40 units
  // up.
  const Case cases[] = {
      {0, true, {10, 0, 30}, glm::vec2(0, 40)},    // 20 m ahead: up
      {0, true, {0, 5, 10}, glm::vec2(-20, 0)},    // 10 m left; height does not count
      {90, true, {30, 0, 10}, glm::vec2(0, 40)},   // facing +X, the enemy at +X is ahead
      {90, true, {10, 0, 30}, glm::vec2(-40, 0)},  // and +Z is then to the left
      {90, false, {10, 0, 30}, glm::vec2(0, 40)},  // a fixed map keeps +Z up
      {0, true, {10, 0, 70}, std::nullopt},        // 120 units away: off the map
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerYaw);
    player->transform().SetEulerAngles({0, c.playerYaw, 0});
    map->rotateWithPlayer = c.rotate;
    enemy->transform().SetPosition(c.enemyAt);
    // The frame step lets the map move or hide the icon. The position asked for directly has to
    // agree with what the icon then shows.
    engine.StepFrame();
    const auto at = map->MarkerPosition(*marker);
    // This has to stop the test on a mismatch, because the lines below dereference both optionals.
    ASSERT_EQ(at.has_value(), c.expected.has_value());
    EXPECT_EQ(icon->object().selfShown(), c.expected.has_value());
    if (!c.expected) {
      EXPECT_TRUE(map->shown().empty());
      continue;
    }
    EXPECT_NEAR(at->x, c.expected->x, 1e-3f);
    EXPECT_NEAR(at->y, c.expected->y, 1e-3f);
    ASSERT_EQ(map->shown().size(), 1u);
    EXPECT_NEAR(icon->offset.x, c.expected->x, 1e-3f);
    EXPECT_NEAR(icon->offset.y, c.expected->y, 1e-3f);
  }
  // This part relies on the last case above, which left the enemy 60 m ahead, 120 units out. With
  // clamping on, the marker is held at the radius of 100 instead of being dropped, so adding a
  // case after that one changes what is tested here.
  marker->clampToEdge = true;
  engine.StepFrame();
  bool edge = false;
  const auto rim = map->MarkerPosition(*marker, &edge);
  ASSERT_TRUE(rim.has_value());
  EXPECT_TRUE(edge);
  EXPECT_NEAR(rim->y, 100, 1e-3f);
}

TEST(MinimapSceneTest, MapAndMarkersFromASceneFilePlaceTheIcon) {
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadFile(QM_TEST_DATA_DIR "/ui/elements.json"));
  engine.StepFrame();
  MinimapMap* map = engine.FindFirst<MinimapMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->cameraHeight, 40);
  ASSERT_EQ(map->shown().size(), 1u);
  // 40 m ahead at 3 units per metre is past the 90-unit rim: held on it.
  EXPECT_EQ(map->shown()[0].position, glm::vec2(0, 90));
  EXPECT_TRUE(map->shown()[0].onEdge);
  EXPECT_EQ(engine.FindByPath("HUD/Radar/CrateIcon")->Get<UiRect>()->offset, glm::vec2(0, 90));
}

// Draws a box, a label and a button in each GUI pass. The order matters to the test, which reads
// the button as entry 2 of the frame.
class Panel : public Component {
  QM_COMPONENT(Panel, Component)
 public:
  int score = 0;
  int restarts = 0;

 protected:
  void OnImmediateGui() override {
    ImmediateGui& gui = engine().Service<ImmediateGui>();
    gui.Box("Debug");
    gui.Label("Score " + std::to_string(score));
    // The call both draws the button and reports the click, so a click can only be noticed in a
    // frame that draws the button.
    if (gui.Button("Restart")) ++restarts;
  }
};

TEST(ImmediateGuiTest, RecordsEachFrameAndAClickReturnsTrueTheNextFrameTheButtonIsDrawn) {
  Engine engine;
  Panel& panel = engine.CreateObject("Panel").Add<Panel>();
  ImmediateGui& gui = engine.Service<ImmediateGui>();
  engine.StepFrame();
  ASSERT_EQ(gui.lastFrame().size(), 3u);
  EXPECT_TRUE(gui.Drew(GuiCallKind::Label, "Score 0"));
  EXPECT_TRUE(gui.Drew(GuiCallKind::Button, "Restart"));
  panel.score = 5;
  // This only queues the click. The count rises when the next frame draws the button.
  gui.Click("Restart");
  engine.StepFrame();
  EXPECT_EQ(panel.restarts, 1);
  EXPECT_TRUE(gui.lastFrame()[2].clicked);
  EXPECT_TRUE(gui.Drew(GuiCallKind::Label, "Score 5"));
  engine.StepFrame();
  EXPECT_EQ(panel.restarts, 1);  // one click, one true
  // Hidden, the panel draws nothing, and a click waits for the button to be drawn again.
  panel.object().SetShown(false);
  gui.Click("Restart");
  engine.StepFrame();
  // A frame without GUI calls leaves an empty record, not the calls of the frame before.
  EXPECT_TRUE(gui.lastFrame().empty());
  // The frame that just passed did not use up the click, because nothing drew a button with that
  // text.
  EXPECT_TRUE(gui.clickPending("Restart"));
  panel.object().SetShown(true);
  engine.StepFrame();
  EXPECT_EQ(panel.restarts, 2);
}

}  // namespace
}  // namespace qm::engine::testing

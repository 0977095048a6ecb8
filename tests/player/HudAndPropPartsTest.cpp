// The small player-side parts around the HUD and the props: the help line, the frame counter,
// the turning prop, the camera animation's enemy events, the NPC group of the game type and the
// leaves that rustle.
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/core.h>

#include "engine/audio/SoundSource.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiText.h"
#include "player/CameraAnimEvents.h"
#include "player/FootstepSounds.h"
#include "player/FrameCounter.h"
#include "player/HelpText.h"
#include "player/LeafRustle.h"
#include "player/PlayerMotor.h"
#include "player/RotationTween.h"
#include "player/SandboxMenu.h"

namespace qm::game::testing {
namespace {

TEST(HelpTextTest, TheHelpLineStaysUntilThePlayerHasMovedAndFiveSecondsHavePassedThenFades) {
  Engine engine;
  SceneObject& player = engine.CreateObject("Player");
  player.tag = "Player";
  auto& motor = player.Add<PlayerMotor>();
  motor.SetEnabled(false);  // the test moves it
  SceneObject& line = engine.CreateObject("Help");
  auto& text = line.Add<engine::UiText>();
  line.Add<HelpText>();
  engine.StepFrame();
  EXPECT_EQ(text.text, "Press F1 for controls");
  // Six seconds is past the five-second limit, yet the line stays up: the time alone does not
  // start the fade while the motor's input is zero.
  engine.StepSeconds(6);
  EXPECT_TRUE(text.enabled()) << "not moved yet";
  // The waiting time is already over, so this input is the last condition missing. Half a second
  // later the alpha has dropped below 1 with the text still enabled; 1.1 s after the input the
  // text component is disabled.
  motor.inputY = 1;
  engine.StepSeconds(0.5);
  EXPECT_LT(text.color.a, 1) << "fading";
  EXPECT_TRUE(text.enabled());
  engine.StepSeconds(0.6);
  EXPECT_FALSE(text.enabled());
}

TEST(FrameCounterTest, CountsTheFramesOfHalfASecondOfRealTimeAndLabelsThemNearTheCorner) {
  // The frame rate goes in through the constructor, so the config must be filled before the engine
  // is built.
  engine::EngineConfig config;
  config.framesPerSecond = 30;
  Engine engine(config);
  engine.Service<engine::Screen>().SetSize(800, 600);
  auto& counter = engine.CreateObject("Fps").Add<FrameCounter>();
  // Long enough for two full half-second counts: at 30 frames a second each holds about 15 frames,
  // and 15 / 0.5 s gives 30.
  engine.StepSeconds(1.1);
  EXPECT_NEAR(counter.fps, 30, 1);
  EXPECT_EQ(counter.Text(), fmt::format("FPS: {:.2f}", counter.fps));
  EXPECT_TRUE(
      engine.Service<engine::ImmediateGui>().Drew(engine::GuiCallKind::Label, counter.Text()));
}

TEST(RotationTweenTest, APropTurnsItsDegreesEachDurationAboutItsOwnXAxisWithoutEnd) {
  Engine engine;
  SceneObject& dish = engine.CreateObject("Dish");
  dish.SetShown(false);  // set up before it is made, as a scene file does
  dish.transform().SetLocalEulerAngles({0, 90, 0});
  auto& turn = dish.Add<RotationTween>();
  turn.duration = 2;
  turn.rotation = 90;
  dish.SetShown(true);
  // 90 degrees in 2 s is 45 degrees a second. The starting yaw leaves the up axis vertical, so
  // after a turn of a degrees about the prop's own X axis up.y is cos(a): about 0.71 after 1 s.
  engine.StepSeconds(1);
  const glm::vec3 up = dish.transform().up();
  EXPECT_NEAR(up.y, std::cos(glm::radians(45.0f)), 0.05f) << "half of 90 degrees in 1 s";
  // Five seconds in all make 225 degrees, up.y about -0.71. A prop that stopped after one duration
  // would stand at 90 degrees and read 0.
  engine.StepSeconds(4);
  EXPECT_NEAR(dish.transform().up().y, std::cos(glm::radians(225.0f)), 0.05f) << "it keeps turning";
}

TEST(CameraAnimEventsTest, AKeyFrameBringsItsEnemyInAndAWrongNumberIsALine) {
  Engine engine;
  SceneObject& camera = engine.CreateObject("Camera");
  auto& events = camera.Add<CameraAnimEvents>();
  SceneObject& first = engine.CreateObject("First");
  SceneObject& second = engine.CreateObject("Second");
  first.SetShown(false);
  second.SetShown(false);
  events.Enemy = {&first, &second};
  // The number is a zero-based index into the list, so 1 shows the second enemy and leaves the
  // first hidden.
  events.ActiveEnemy1(1);
  EXPECT_TRUE(second.selfShown());
  EXPECT_FALSE(first.selfShown());
  // 2 equals the list's size, the first index past the end: it must end in a log line, not in a
  // list access.
  events.ActiveEnemy1(2);
  EXPECT_TRUE(engine.log().Contains("no enemy 2"));
}

TEST(SandboxMenuTest, OnlyTheGroupOfTheStoredGameTypeStays) {
  const struct {
    int groups;
    int gameType;
    // Two groups are left alone even though type 1 would be a valid index; with three groups, type
    // 7 matches none and all are hidden.
    int shown;  // -1: all left as they were; -2: none (no group for the type)
  } rows[] = {{3, 0, 0}, {4, 2, 2}, {3, 7, -2}, {2, 1, -1}};
  for (const auto& row : rows) {
    // Groups and type as one number name the failing row: 30, 42, 37 or 21.
    SCOPED_TRACE(row.groups * 10 + row.gameType);
    Engine engine;
    engine.prefs().SetInt("Game Type", row.gameType);
    SceneObject& menu = engine.CreateObject("Sandbox");
    auto& sandbox = menu.Add<SandboxMenu>();
    std::vector<SceneObject*> groups;
    for (int i = 0; i < row.groups; ++i) {
      groups.push_back(&engine.CreateObject("Group" + std::to_string(i)));
      sandbox.NpcGroups.push_back(groups.back());
    }
    // The groups are added after the component, so the choice has to happen in this first frame,
    // after which the menu disables itself.
    engine.StepFrame();
    for (int i = 0; i < row.groups; ++i)
      EXPECT_EQ(groups[static_cast<std::size_t>(i)]->selfShown(), row.shown == -1 || i == row.shown)
          << i;
    EXPECT_EQ(sandbox.npcGoupsNull, row.shown == -1);
    EXPECT_FALSE(sandbox.enabled());
  }
}

TEST(LeafRustleTest, TheLeavesPlayAFootstepRustleWhenThePlayerWalksIn) {
  Engine engine;
  engine.Service<engine::VoiceMixer>().clips().Add("leaves", 0.3);
  SceneObject& look = engine.CreateObject("Look");
  auto& steps = look.Add<FootstepSounds>();
  steps.foliageRustles = {"leaves"};
  steps.foliageRustleVol = 0.6f;
  SceneObject& bush = engine.CreateObject("Bush");
  auto& trigger = bush.Add<engine::Collider>();
  trigger.isTrigger = true;
  trigger.size = {2, 2, 2};
  bush.Add<LeafRustle>();
  engine.StepFrame();
  // The test adds no sound source and never links the bush to the footstep sounds: the leaves
  // provide the source themselves and take its volume, 0.6, from there.
  auto* source = bush.Get<engine::SoundSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->volume, 0.6f);
  EXPECT_FLOAT_EQ(source->maxDistance, 10);
  SceneObject& walker = engine.CreateObject("Walker");
  walker.SetLayer(11);
  walker.transform().SetPosition({0, 0, 5});
  // There is no floor here; without this the walker would fall while the frames run.
  walker.Add<engine::RigidBody>().gravityScale = 0;
  walker.Add<engine::Collider>();
  // The trigger reaches 1 m from its centre, so at 5 m the walker is first seen outside, and the
  // move to the origin counts as walking in.
  engine.StepFrames(2);
  walker.transform().SetPosition({0, 0, 0});
  engine.StepFrames(3);
  // Three frames inside give one sound: the rustle belongs to the entry, not to each frame of
  // contact.
  EXPECT_EQ(engine.Service<engine::VoiceMixer>().Played().size(), 1u);
}

}  // namespace
}  // namespace qm::game::testing

// The bomb and hostage levels played on foot: the player's capsule walks into the bomb, the
// plant zone and the hostage zone through the physics world (the input record's forward axis,
// the view's yaw), and a finger taps the HUD's buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "enemies/HostageLevelScript.h"
#include "engine/controls/InputInjection.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "player/InputControl.h"
#include "player/SmoothLook.h"
#include "player/TouchLookPad.h"
#include "session/CountdownTimer.h"
#include "tests/player/MotorRig.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

// Every text a label showed while shown, in order, sampled before and after the frame's
// components ran so that a text replaced within one frame is seen too.
class TextTrail : public engine::Component {
  QM_COMPONENT(TextTrail, engine::Component)
 public:
  static constexpr int FRAME_PRIORITY = -1000;
  Ref<engine::UiText> text;
  std::vector<std::string> seen;

 protected:
  void OnFrame() override { Sample(); }
  void OnLateFrame() override { Sample(); }

 private:
  void Sample() {
    if (!text || !text->object().shownInScene()) return;
    if (seen.empty() || seen.back() != text->text) seen.push_back(text->text);
  }
};

class OnFootTest : public SessionTest {
 protected:
  static constexpr double FRAME = 1.0 / 60;

  void Begin(int levelNumber) {
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    StartLevel(levelNumber);
    look = engine.FindFirst<SmoothLook>();
    pad = engine.FindFirst<TouchLookPad>(true);  // on the HUD, hidden until the start
    input = gc->fpsPlayer->Get<InputControl>();
    ASSERT_TRUE(look && pad && input);
    stick = &input->object().Add<TestStick>();
    // The briefing types itself out, then offers its start button.
    ASSERT_TRUE(StepUntil([&] { return Shown(ui->startMissionBtn); }, 10));
    Tap(*ui->startMissionBtn);
    ASSERT_TRUE(StepUntil([&] { return Shown(ui->hudParent); }, 2));
  }

  // Steps frames until the condition holds (checked after each frame); false if it never did.
  bool StepUntil(const std::function<bool()>& condition, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += FRAME) {
      if (condition()) return true;
      engine.StepFrame();
    }
    return condition();
  }

  glm::vec3 Player() const { return gc->fpsPlayer->transform().position(); }

  // Turns the view to the angles (degrees) over the coming frames, as a drag lets it: through
  // the look pad's flag while the HUD is up, straight on the view when it is not.
  void Face(float yaw, float pitch = 0) {
    look->rotationX = yaw;
    look->rotationY = pitch;
    pad->canMouseLook = true;
    look->allowAim(true);
  }
  void LetGoOfTheLook() {
    pad->canMouseLook = false;
    look->allowAim(false);
  }

  // Walks at the given forward axis, steering each frame onto the point (x, z), until the
  // condition holds or the time runs out; the stick and the look are let go at the end.
  bool WalkTowards(glm::vec2 point, const std::function<bool()>& until, double maxSeconds,
                   float forward = 1) {
    bool reached = false;
    for (double t = 0; t < maxSeconds && !(reached = until()); t += FRAME) {
      glm::vec3 p = Player();
      glm::vec2 d = point - glm::vec2(p.x, p.z);
      if (glm::length(d) > 0.05f) Face(glm::degrees(std::atan2(d.x, d.y)));
      stick->moveY = forward;
      engine.StepFrame();
    }
    stick->moveY = 0;
    LetGoOfTheLook();
    return reached;
  }
  bool WalkTo(glm::vec2 point, float within, double maxSeconds) {
    return WalkTowards(
        point,
        [&] {
          glm::vec3 p = Player();
          return glm::distance(glm::vec2(p.x, p.z), point) < within;
        },
        maxSeconds);
  }
  // One frame of a light push on the stick (just past its dead zone) and a few to stop: a few
  // centimetres forward.
  void Nudge() {
    stick->moveY = 0.3f;
    engine.StepFrame();
    stick->moveY = 0;
    engine.StepFrames(6);
  }
  // Lets the body come to rest after the stick is let go.
  void Settle() { engine.StepSeconds(0.5); }

  SmoothLook* look = nullptr;
  TouchLookPad* pad = nullptr;
  InputControl* input = nullptr;
  TestStick* stick = nullptr;
};

// ---- the bomb level ----------------------------------------------------------------------

class BombOnFootTest : public OnFootTest {
 protected:
  // The level from the briefing to the detonation: the bomb picked up and planted on foot,
  // then a walk away from it until the player stands `distance` metres from the planted bomb
  // (the distance the blast measures, from the player's centre), at rest.
  void PlantAndWalkAway(float distance) {
    Begin(5);
    engine::UiButton& button = *ui->bombBtn->Get<engine::UiButton>();
    EXPECT_FALSE(Shown(ui->bombBtn));
    // Into the bomb lying 3 m along x from the start.
    SceneObject& bomb = *engine.FindByPath("Levels/Level5/Bomb");
    glm::vec3 bombAt = bomb.transform().position();
    ASSERT_TRUE(WalkTowards(
        {bombAt.x, bombAt.z}, [&] { return !bomb.selfShown(); }, 3));
    EXPECT_TRUE(Shown(ui->bombBtn));
    EXPECT_FALSE(button.interactable);
    Tap(*ui->bombBtn);  // greyed: nothing
    EXPECT_FALSE(level->plantedBomb->selfShown());

    // Into the plant zone, out of it again, back in.
    SceneObject& zone = *engine.FindByPath("Levels/Level5/PlantZone");
    glm::vec3 zoneAt = zone.transform().position();
    ASSERT_TRUE(WalkTowards(
        {zoneAt.x, zoneAt.z}, [&] { return button.interactable; }, 10));
    ASSERT_TRUE(WalkTo({zoneAt.x, zoneAt.z}, 0.3f, 2));
    ASSERT_TRUE(WalkTowards(
        {zoneAt.x - 6, zoneAt.z}, [&] { return !button.interactable; }, 3));
    Settle();
    ASSERT_TRUE(WalkTowards(
        {zoneAt.x, zoneAt.z}, [&] { return button.interactable; }, 3));
    ASSERT_TRUE(WalkTo({zoneAt.x, zoneAt.z}, 0.3f, 2));
    Settle();

    TextTrail& trail = ui->timerObj->Add<TextTrail>();
    trail.text = ui->timerObj->Get<CountdownTimer>()->timerText;
    Tap(*ui->bombBtn);
    EXPECT_FALSE(ui->bombBtn->selfShown());
    EXPECT_FALSE(ui->hpParent->selfShown());
    ASSERT_TRUE(level->plantedBomb->selfShown());
    ASSERT_GE(trail.seen.size(), 2u);
    EXPECT_EQ(trail.seen[0], "15 sec");
    EXPECT_EQ(trail.seen[1], "14 sec  to move away from the bomb");

    // Away from the bomb, away from the guards beyond it: quickly, then creeping up to the mark.
    glm::vec3 planted = level->plantedBomb->transform().position();
    auto away = [&] { return glm::distance(Player(), planted); };
    glm::vec2 off{planted.x, planted.z - 20};
    ASSERT_TRUE(WalkTowards(
        off, [&] { return away() > distance - 0.6f; }, 4));
    Settle();
    for (int tap = 0; tap < 200 && away() < distance; ++tap)
      Nudge();
    Settle();
    reached = away();
    ASSERT_FALSE(level->bombParticles->selfShown()) << "the walk took too long";
    ASSERT_TRUE(StepUntil([&] { return level->bombParticles->selfShown(); }, 15));
    EXPECT_EQ(trail.seen.back(), "0 sec  to move away from the bomb");
  }
  float reached = 0;
};

// Where the walk stopped, against the 7 m the blast spares.
constexpr float MARK_TOLERANCE = 0.02f;

TEST_F(BombOnFootTest, PlayerWhoWalkedOnlySixPointNineMetresAwayDiesInTheBlast) {
  PlantAndWalkAway(6.9f);
  EXPECT_NEAR(reached, 6.9f, MARK_TOLERANCE);
  EXPECT_TRUE(gc->_fpsPlayer->dead());
  EXPECT_EQ(gc->result(), SessionResult::GameOver);
  EXPECT_EQ(level->enemiesKilled, 0);
  engine.StepSeconds(3);
  EXPECT_FALSE(Shown(ui->plantBombCompletedParent));
  EXPECT_EQ(LevelsCleared(), 0);
}

TEST_F(BombOnFootTest, PlayerWhoWalkedSevenMetresAwaySurvivesAndTheBlastKillsTheGuards) {
  PlantAndWalkAway(7.0f);
  EXPECT_NEAR(reached, 7.0f, MARK_TOLERANCE);
  EXPECT_GE(reached, 7.0f);
  EXPECT_FALSE(gc->_fpsPlayer->dead());
  EXPECT_EQ(level->enemiesKilled, 3);
  ExpectBombLevelClearedByTheBlast();
}

// ---- the hostage level -------------------------------------------------------------------

class HostageOnFootTest : public OnFootTest {
 protected:
  void SetUp() override {
    Begin(6);
    script = level->Get<HostageLevelScript>();
    ASSERT_NE(script, nullptr);
    zone = engine.FindByPath("Levels/Level6/HostageZone");
    ASSERT_NE(zone, nullptr);
  }

  static constexpr float KICK_DEGREES = 2;

  // Straight on from the start into the zone ahead; stops on the frame the molotov flies.
  void WalkIntoTheZone() {
    glm::vec3 at = zone->transform().position();
    ASSERT_TRUE(WalkTowards(
        {at.x, at.z}, [&] { return script->molotovFired; }, 8));
  }

  // Rounds at the middle pipe piece until it breaks or the time is up. The fire is held on the
  // input record, as any fire control sets it: from the molotov on, the HUD and its fire button
  // are hidden.
  void ShootThePipe(double seconds) {
    glm::vec3 d =
        script->breakablePipObjs[1]->transform().position() - look->transform().position();
    // A little under it: the kick of each round turns the view up by about 2 degrees.
    Face(glm::degrees(std::atan2(d.x, d.z)),
         glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))) - KICK_DEGREES);
    engine.StepSeconds(0.5);
    LetGoOfTheLook();
    engine.StepFrame();
    input->fireHold = true;
    StepUntil([&] { return !script->breakablePipObjs[0]->selfShown(); }, seconds);
    input->fireHold = false;
    engine.StepFrame();
  }

  // The stick held at the forward axis, no steering, until the condition holds.
  bool Hold(float forward, const std::function<bool()>& until, double maxSeconds) {
    stick->moveY = forward;
    bool reached = StepUntil(until, maxSeconds);
    stick->moveY = 0;
    return reached;
  }

  int FiresLit() const {
    int lit = 0;
    for (const auto& fire : script->fireObjs)
      lit += fire->selfShown();
    return lit;
  }

  HostageLevelScript* script = nullptr;
  SceneObject* zone = nullptr;
};

TEST_F(HostageOnFootTest, WalkingIntoTheZoneThrowsTheMolotovThenTheFiresThenHintAndCountdown) {
  engine.StepSeconds(2);  // the rifle comes up
  ShootThePipe(1);        // from the start, before the molotov: the rounds land, nothing breaks
  EXPECT_TRUE(engine.log().Contains("hitPipe ignored: the rescue is not under way"));
  EXPECT_TRUE(script->breakablePipObjs[0]->selfShown());
  EXPECT_FALSE(script->molotovFired);

  WalkIntoTheZone();
  EXPECT_TRUE(script->molotovObj->selfShown());
  EXPECT_EQ(FiresLit(), 0);
  engine.StepSeconds(1.5);
  EXPECT_EQ(FiresLit(), 1);
  engine.StepSeconds(0.2);
  EXPECT_EQ(FiresLit(), 2);
  engine.StepSeconds(0.4);
  EXPECT_EQ(FiresLit(), 4);
  EXPECT_FALSE(ui->timerObj->selfShown());
  engine.StepSeconds(0.2);
  EXPECT_TRUE(ui->timerObj->selfShown());
  EXPECT_TRUE(ui->hintMenuParent->selfShown());
  EXPECT_EQ(gc->result(), SessionResult::Running);
}

TEST_F(HostageOnFootTest, ShootingThePipeAfterTheHintCompletesTheLevelSixPointSevenSecondsLater) {
  WalkIntoTheZone();
  ASSERT_TRUE(StepUntil([&] { return ui->timerObj->selfShown(); }, 3));
  ShootThePipe(4);
  ASSERT_FALSE(script->breakablePipObjs[0]->selfShown()) << "no round broke the pipe";
  EXPECT_FALSE(ui->timerObj->selfShown());
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
  engine.StepSeconds(6.6);
  EXPECT_FALSE(Shown(ui->hostageLevelCompleteParent));
  EXPECT_EQ(FiresLit(), 0);
  engine.StepSeconds(0.2);
  EXPECT_TRUE(Shown(ui->hostageLevelCompleteParent));
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0);
  EXPECT_EQ(LevelsCleared(), 6);
  EXPECT_EQ(Dollars(), 300);
  EXPECT_EQ(InterstitialsAsked(), 0);
  EXPECT_EQ(analytics.events(), std::vector<std::string>{"begin normal_lv_6"});
}

TEST_F(HostageOnFootTest, TheHintAndItsConfirmBringTheHudBackAndTheFireButtonBreaksThePipe) {
  WalkIntoTheZone();
  ASSERT_TRUE(StepUntil([&] { return ui->timerObj->selfShown(); }, 3));
  ASSERT_FALSE(Shown(ui->hudParent));
  ASSERT_TRUE(engine::InputInjection::TapUi(engine, "Canvas/HintMenu/HintButton"));
  engine.StepFrames(2);
  EXPECT_TRUE(Shown(ui->hintDeatilObj));
  EXPECT_EQ(Text(ui->hintDetailText), level->hintText);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0);
  ASSERT_TRUE(engine::InputInjection::TapUi(engine, "Canvas/HintMenu/HintDetails/GotItButton"));
  engine.StepFrames(2);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1);
  EXPECT_FALSE(Shown(ui->hintMenuParent));
  ASSERT_TRUE(Shown(ui->hudParent));
  // Aimed at the pipe (a kick's worth under it), the fire button held until it breaks.
  glm::vec3 d = script->breakablePipObjs[1]->transform().position() - look->transform().position();
  Face(glm::degrees(std::atan2(d.x, d.z)),
       glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))) - KICK_DEGREES);
  engine.StepSeconds(0.5);
  LetGoOfTheLook();
  engine.StepFrame();
  ASSERT_TRUE(engine::InputInjection::PressUi(engine, "Canvas/HUD/Controls/ShootButton"));
  EXPECT_TRUE(StepUntil([&] { return !script->breakablePipObjs[0]->selfShown(); }, 4));
  engine::InputInjection::ReleaseUi(engine, "Canvas/HUD/Controls/ShootButton");
  engine.StepFrame();
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
}

// The touch controls are hidden from the molotov on, so the way out is the stick alone, as a
// gamepad or the keys would move the player: backwards out of the zone and forwards in again.
TEST_F(HostageOnFootTest,
       WalkingOutAndBackInThrowsNoSecondMolotovAndTheCountdownStillEndsTheLevel) {
  WalkIntoTheZone();
  const float zoneNear = zone->transform().position().z - 2;  // the box is 4 m deep
  ASSERT_TRUE(Hold(
      -1, [&] { return Player().z < zoneNear - 1; }, 4));
  Settle();
  ASSERT_TRUE(Hold(
      1, [&] { return engine.log().Contains("the molotov was already thrown"); }, 4));
  engine.StepSeconds(2.3 + 30.5);
  EXPECT_EQ(gc->result(), SessionResult::GameOver);
  EXPECT_TRUE(Shown(ui->gameOverParent));
  EXPECT_EQ(InterstitialsAsked(), 1);
  EXPECT_EQ(analytics.Count("failed normal_lv_6 none"), 1);
  EXPECT_EQ(Globals::levelsFailedOnTrot, 1);
}

}  // namespace
}  // namespace qm::game::testing

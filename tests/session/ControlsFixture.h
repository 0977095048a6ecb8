#pragma once
// A campaign level of the real gameplay scene played through its HUD: fingers on the controls
// by their paths (as an input script's taps and presses), the briefing's start button tapped,
// and the desktop's keys and mouse through the window's input glue.
#include <string>

#include "engine/controls/InputInjection.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/window/WindowInput.h"
#include "player/InputControl.h"
#include "player/PlayerCharacter.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {

class ControlsTest : public SessionTest {
 protected:
  static constexpr double BRIEFING_SECONDS = 4.5;  // until the start button has popped in

  // Level n with the given stored values written after the first-run defaults, then started
  // from its briefing with a tap (beforeStart runs while the briefing is up).
  template <class Prefs, class BeforeStart = void (*)()>
  void PlayLevel(
      int n, Prefs&& prefs, BeforeStart&& beforeStart = [] {}) {
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    StartUp();
    prefs();
    ASSERT_TRUE(StartCampaignLevel(engine, n));
    gc = GameController::instance.get();
    ASSERT_NE(gc, nullptr);
    ui = gc->ui.get();
    level = gc->level.get();
    input = gc->fpsPlayer->Get<InputControl>();
    ASSERT_NE(input, nullptr);
    beforeStart();
    engine.StepSeconds(BRIEFING_SECONDS);
    ASSERT_TRUE(Tap("Canvas/LevelStart/StartMissionButton"));
    engine.StepFrames(2);
    ASSERT_TRUE(Shown(ui->hudParent));
  }
  void PlayLevel(int n) {
    PlayLevel(n, [] {});
  }

  bool Tap(const std::string& path) {
    bool found = engine::InputInjection::TapUi(engine, path);
    engine.StepFrames(2);
    return found;
  }
  bool Press(const std::string& path) {
    bool found = engine::InputInjection::PressUi(engine, path);
    engine.StepFrames(2);
    return found;
  }
  bool Release(const std::string& path) {
    bool found = engine::InputInjection::ReleaseUi(engine, path);
    engine.StepFrames(2);
    return found;
  }
  static std::string Control(const std::string& name) { return "Canvas/HUD/Controls/" + name; }

  engine::WindowInput& desktop() { return engine.Service<engine::WindowInput>(); }
  void DesktopKey(engine::Key key, bool down) {
    desktop().KeyEvent(key, down);
    engine.StepFrames(3);
  }

  InputControl* input = nullptr;
};

}  // namespace qm::game::testing

#pragma once
// A small player rig stepped headless: the player (health, input record, look, camera, motor
// state, lean collider), the session controller, a level controller, a walkable floor, and a
// HUD with the look pad, the movement stick, the fire button, the health, hunger, thirst and
// ammunition texts, the pain overlay and the level fade (tests/data/player/player_rig.json).
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/VoiceMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "player/InputControl.h"
#include "player/PlayerCharacter.h"
#include "player/SmoothLook.h"
#include "session/GameController.h"
#include "session/Globals.h"
#include "session/TouchInputController.h"

namespace qm::game::testing {

inline constexpr const char* PLAYER_RIG = QM_TEST_DATA_DIR "/player/player_rig.json";

class PlayerRigTest : public ::testing::Test {
 protected:
  PlayerRigTest() { Globals::Reset(); }
  ~PlayerRigTest() override { Globals::Reset(); }

  // Loads the rig (after any preferences the test stores first) and runs its first frame.
  void Load() {
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    for (const char* clip : {"painLittle", "painBig", "painDrown", "die", "dieDrown", "block"})
      mixer().clips().Add(clip, 0.5);
    ASSERT_TRUE(engine.scenes().LoadFile(PLAYER_RIG));
    Bind();
    engine.StepFrame();
  }
  void Bind() {
    player = engine.FindFirst<PlayerCharacter>();
    input = engine.FindFirst<InputControl>();
    look = engine.FindFirst<SmoothLook>();
    glue = engine.FindFirst<TouchInputController>();
    gc = GameController::instance.get();
    ASSERT_TRUE(player && input && look && glue && gc);
  }

  engine::VoiceMixer& mixer() { return engine.Service<engine::VoiceMixer>(); }
  engine::Input& fingers() { return engine.Service<engine::Input>(); }
  // Clip names the player's sources started, in order.
  std::vector<std::string> Played() {
    std::vector<std::string> clips;
    for (const engine::PlayedSound& sound : mixer().Played())
      clips.push_back(sound.clip);
    return clips;
  }

  Engine engine;
  PlayerCharacter* player = nullptr;
  InputControl* input = nullptr;
  SmoothLook* look = nullptr;
  TouchInputController* glue = nullptr;
  GameController* gc = nullptr;
};

}  // namespace qm::game::testing

#pragma once
// The weapon rig, stepped headless: a player with its input record, sights and a (disabled, so
// tests set its state) motor, the main camera with the weapon rig of the game under it, an
// object pool, a floor and a recording target on layer 13 (an NPC body with a brain) 50 m
// ahead of the camera. Loading runs the rig past the level's first 2 s, with the weapons that
// tests hold marked carried first.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "enemies/CharacterDamage.h"
#include "enemies/NpcAI.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "player/InputControl.h"
#include "player/IronSights.h"
#include "player/ObjectPool.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehaviour.h"
#include "session/Globals.h"

namespace qm::game::testing {

class WeaponRigTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  WeaponRigTest() { Globals::Reset(); }
  ~WeaponRigTest() override { Globals::Reset(); }

  // Loads the rig, marks those weapon numbers carried and steps past the first settleSeconds.
  void Load(std::initializer_list<int> carried = {0, 1, 3, 6, 10, 11, 12},
            const char* file = "WeaponRig.json", double settleSeconds = 2.1) {
    engine::VoiceMixer& mixer = engine.Service<engine::VoiceMixer>();
    for (const char* clip : {"rifle_shot", "rifle_reload", "weapon_ready", "dry_click",
                             "pistol_shot", "shotgun_shot", "shotgun_shell", "shotgun_pump",
                             "shell_bounce1", "shell_bounce2", "grenade_pin", "weapon_switch"})
      mixer.clips().Add(clip, 0.3);
    // Manual fire, as every launch of the game stores it: the trigger is the tests' own.
    engine.prefs().SetString("isManualShoot", "YES");
    ASSERT_TRUE(engine.scenes().LoadFile(std::string(QM_TEST_DATA_DIR) + "/player/" + file));
    weapons = engine.FindFirst<PlayerWeapons>();
    ASSERT_NE(weapons, nullptr);
    for (int number : carried)
      if (WeaponBehaviour* w = weapons->WeaponAt(number)) w->haveWeapon = true;
    player = engine.FindFirst<PlayerCharacter>();
    input = engine.FindFirst<InputControl>();
    sights = engine.FindFirst<IronSights>();
    motor = engine.FindFirst<PlayerMotor>(true);
    SceneObject* targetObj = engine.FindByName("Target");
    ASSERT_NE(targetObj, nullptr);
    target = targetObj->Get<CharacterDamage>();
    camera = engine::Camera::Main(engine);
    ASSERT_TRUE(player && input && sights && target && camera);
    engine.StepSeconds(settleSeconds);
  }

  WeaponBehaviour* Held() const { return weapons->CurrentWeaponBehaviorComponent.get(); }

  // Switches to the weapon and waits until it is ready to fire.
  WeaponBehaviour* Hold(int number) {
    weapons->StartRoutine(weapons->SelectWeapon(number, false, false));
    engine.StepSeconds(1.5);
    return Held();
  }

  // One press of the fire button for one frame.
  void Tap() {
    input->fireHold = true;
    engine.StepFrame();
    input->fireHold = false;
    engine.StepFrames(2);
  }

  float Damage() const { return 100000 - target->hitPoints; }
  void MoveTarget(glm::vec3 position) { target->transform().SetPosition(position); }

  Engine engine;
  PlayerWeapons* weapons = nullptr;
  PlayerCharacter* player = nullptr;
  InputControl* input = nullptr;
  IronSights* sights = nullptr;
  PlayerMotor* motor = nullptr;
  CharacterDamage* target = nullptr;
  engine::Camera* camera = nullptr;
};

}  // namespace qm::game::testing

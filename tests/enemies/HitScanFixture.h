#pragma once
// The hit-scan yard (campaign level 11) of the real gameplay scene, stepped headless: a
// stationary, a strafing, a running and a hiding gunman and a stand-alone one, woken together
// by the range trigger a few steps ahead of the player's start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "enemies/EnemyBase.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyRunToPoints.h"
#include "enemies/EnemyStrafeMotion.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "player/PlayerCharacter.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {

class HitScanTest : public SessionTest {
 protected:
  static constexpr int YARD_LEVEL = 11;
  static constexpr double FRAME = 1.0 / 60;
  static constexpr float FRAME_SLACK = 0.05f;       // seconds: a delayed call lands on a frame
  inline static const glm::vec3 IN_RANGE{0, 1, 5};  // inside the range trigger

  void SetUp() override {
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    StartLevel(YARD_LEVEL);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->object().name, "Level11");
    gc->startMissionOnClick();
    engine.StepFrame();
  }

  SceneObject* Find(std::string_view name) {
    return engine.FindByPath("Levels/Level11/" + std::string(name));
  }
  EnemyBase& Enemy(std::string_view name) {
    SceneObject* object = Find(name);
    EXPECT_NE(object, nullptr) << name;
    EnemyBase* enemy = object ? object->Get<EnemyBase>() : nullptr;
    EXPECT_NE(enemy, nullptr) << name;
    return *enemy;
  }
  EnemyController& Standalone() { return *static_cast<EnemyController*>(&Enemy("Standalone")); }
  SceneObject& Part(std::string_view enemy, std::string_view part) {
    SceneObject* object = Find(std::string(enemy) + "/" + std::string(part));
    EXPECT_NE(object, nullptr) << part;
    return *object;
  }
  SceneObject& Flash(std::string_view enemy) { return Part(enemy, "bulletPoint/MuzzleFlash"); }

  // Only this enemy's shots can hit: the others shoot at nothing.
  void OnlyShooter(std::string_view name) {
    for (const char* other : {"Stationary", "Strafer", "Runner", "Hider", "Standalone"})
      if (other != name) Enemy(other).enemyShootLayerMask = 0;
  }

  float PlayerHealth() const { return gc->fpsPlayer->Get<PlayerCharacter>()->hitPoints; }
  void PlacePlayer(glm::vec3 centre) {
    gc->fpsPlayer->transform().SetPosition(centre);
    if (auto* body = gc->fpsPlayer->Get<engine::RigidBody>()) body->SetVelocity({0, 0, 0});
  }
  // The player steps into the range trigger: the level wakes its enemies.
  void WalkIntoRange() {
    PlacePlayer(IN_RANGE);
    ASSERT_TRUE(StepUntil([&] { return level->allEnemiesActive; }, 1)) << "the trigger never fired";
  }
  SceneObject& Wall(glm::vec3 centre, glm::vec3 size) {
    SceneObject& wall = engine.CreateObject("TestWall", &level->object());
    wall.transform().SetPosition(centre);
    wall.Add<engine::Collider>().SetSize(size);
    engine.StepFrame();
    return wall;
  }

  double Now() { return engine.clock().time(); }
  bool StepUntil(const std::function<bool()>& condition, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += FRAME) {
      if (condition()) return true;
      engine.StepFrame();
    }
    return condition();
  }
  // Steps for seconds, calling watch after every frame.
  void StepWatching(double seconds, const std::function<void()>& watch) {
    for (double t = 0; t < seconds; t += FRAME) {
      engine.StepFrame();
      watch();
    }
  }
  // Times (seconds after start) at which the enemy's muzzle flash came on within seconds.
  std::vector<double> FlashTimes(std::string_view enemy, double start, double seconds) {
    std::vector<double> times;
    SceneObject& flash = Flash(enemy);
    bool was = flash.selfShown();
    StepWatching(seconds, [&] {
      if (flash.selfShown() && !was) times.push_back(Now() - start);
      was = flash.selfShown();
    });
    return times;
  }
};

}  // namespace qm::game::testing

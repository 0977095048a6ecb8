#pragma once
// The depot level (campaign level 10) of the real gameplay scene, stepped headless: two guards
// in a corridor ahead of the player's start, a patroller walking round a wall, an ally the
// player commands, a guide led along move triggers, two NPCs of opposite sides behind an
// activation trigger, and a spawner of hunting zombies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "enemies/NpcAI.h"
#include "enemies/NpcAttack.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "player/PlayerCharacter.h"
#include "tests/player/MotorRig.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {

class Level10Test : public SessionTest {
 protected:
  static constexpr int DEPOT_LEVEL = 10;
  static constexpr double FRAME = 1.0 / 60;

  void SetUp() override {
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    StartLevel(DEPOT_LEVEL);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->object().name, "Level10");
    gc->startMissionOnClick();
    stick = &gc->fpsPlayer->Add<TestStick>();
  }

  SceneObject* Find(std::string_view name) {
    return engine.FindByPath("Levels/Level10/" + std::string(name));
  }
  NpcAI& Brain(std::string_view name) {
    SceneObject* object = Find(name);
    EXPECT_NE(object, nullptr) << name;
    NpcAI* brain = object ? object->Get<NpcAI>() : nullptr;
    EXPECT_NE(brain, nullptr) << name;
    return *brain;
  }
  static int AnimState(const NpcAI& npc) {
    return npc.AnimatorComponent ? npc.AnimatorComponent->GetInt("AnimState") : -1;
  }
  static float HorizontalSpeed(const NpcAI& npc) {
    glm::vec3 v = npc.agent ? npc.agent->velocity() : glm::vec3(0);
    return glm::length(glm::vec2(v.x, v.z));
  }
  static float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
  }

  glm::vec3 PlayerAt() const { return gc->fpsPlayer->transform().position(); }
  float PlayerHealth() const { return gc->fpsPlayer->Get<PlayerCharacter>()->hitPoints; }
  // The player's body set down at a point (its centre), at rest.
  void PlacePlayer(glm::vec3 centre) {
    gc->fpsPlayer->transform().SetPosition(centre);
    if (auto* body = gc->fpsPlayer->Get<engine::RigidBody>()) body->SetVelocity({0, 0, 0});
  }
  // Out of the guards' reach: south-west of the corridor, its wall between them and him.
  void StandClear() { PlacePlayer({-20, 1, -30}); }
  // An NPC set down at a point of the level, facing the yaw (degrees), as its post.
  static void PlaceNpc(NpcAI& npc, glm::vec3 position, float yaw) {
    npc.startPosition = position;
    npc.transform().SetPosition(position);
    npc.transform().SetRotation(engine::EulerToQuat({0, yaw, 0}));
    if (npc.agent) npc.agent->Teleport(position);
  }

  // Steps frames until the condition holds (checked after each frame); false if it never did.
  bool StepUntil(const std::function<bool()>& condition, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += FRAME) {
      if (condition()) return true;
      engine.StepFrame();
    }
    return condition();
  }

  TestStick* stick = nullptr;
};

}  // namespace qm::game::testing

#pragma once
// Fixtures for the NPC body: NPCs made from the game's templates (assets/templates/npc/) on the
// real gameplay scene (SessionTest), or on the small rigs under tests/data/enemies/.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "enemies/CharacterDamage.h"
#include "enemies/NpcAI.h"
#include "enemies/NpcAttack.h"
#include "enemies/NpcHitZone.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "player/PlayerCharacter.h"
#include "player/WeaponBehaviour.h"
#include "session/ZombieWaveController.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {

// Made from an NPC template: its root, its brain, its hit points and its hit zones by name.
struct Npc {
  SceneObject* root = nullptr;
  NpcAI* brain = nullptr;
  CharacterDamage* damage = nullptr;
  NpcAttack* gun = nullptr;

  NpcHitZone* Zone(std::string_view part) const {
    engine::Transform* t = root->transform().FindChild(part);
    return t ? t->object().Get<NpcHitZone>() : nullptr;
  }
  engine::RigidBody* Body(std::string_view part) const {
    engine::Transform* t = root->transform().FindChild(part);
    return t ? t->object().Get<engine::RigidBody>() : nullptr;
  }
};

inline Npc MakeNpc(Engine& engine, std::string_view templateName, SceneObject* parent,
                   glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
  Npc npc;
  SceneObject* original = engine.templates().Get(templateName);
  EXPECT_NE(original, nullptr) << templateName;
  if (!original) return npc;
  npc.root = engine.CreateCopy(*original, parent, position, rotation);
  npc.brain = npc.root->Get<NpcAI>();
  npc.damage = npc.root->Get<CharacterDamage>();
  npc.gun = npc.root->Get<NpcAttack>();
  return npc;
}

// The identities the zombie wave controller was told of, in order, read from its log lines.
inline std::vector<std::string> ReportedDeaths(Engine& engine) {
  const std::string prefix = "death reported: ";
  std::vector<std::string> deaths;
  for (const auto& line : engine.log().Lines())
    if (line.category == "waves" && line.message.rfind(prefix, 0) == 0)
      deaths.push_back(line.message.substr(prefix.size()));
  return deaths;
}

// The gameplay scene, campaign level 1 (kill all 12), with NPCs from the templates added to
// the level root.
class CampaignNpcTest : public SessionTest {
 protected:
  void SetUp() override {
    StartLevel(1);
    ASSERT_NE(level, nullptr);
  }
  Npc Spawn(std::string_view templateName, glm::vec3 position = {0, 0, 10}) {
    Npc npc =
        MakeNpc(engine, templateName, &level->object(), position, engine::EulerToQuat({0, 180, 0}));
    engine.StepFrame();  // it starts and takes its animated pose
    return npc;
  }
  Transform* PlayerTransform() { return &gc->fpsPlayer->transform(); }
  glm::vec3 PlayerPosition() { return gc->fpsPlayer->transform().position(); }
  // A player's rifle round along +z into a part of the NPC.
  void Shoot(const Npc& npc, std::string_view part, float damage) {
    NpcHitZone* zone = npc.Zone(part);
    ASSERT_NE(zone, nullptr) << part;
    zone->ApplyDamage(Hit{.amount = damage,
                          .direction = {0, 0, 1},
                          .from = PlayerPosition(),
                          .attacker = PlayerTransform(),
                          .byPlayer = true});
  }
};

}  // namespace qm::game::testing

/*
 * Lets callers outside the enemy code act on enemies through plain scene objects and points. The
 * NPC calls start from the object that was struck and find its brain through BrainOf; the grenade
 * and flash calls scan all EnemyBase components by distance and return how many they reached.
 */
#include "common/EnemyLink.h"

#include <glm/geometric.hpp>

#include "enemies/CharacterDamage.h"
#include "enemies/EnemyBase.h"
#include "enemies/NpcAI.h"
#include "enemies/NpcHitZone.h"
#include "enemies/NpcRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm::game {

namespace {

NpcAI* BrainOf(SceneObject& struck) {
  if (auto* brain = struck.Get<NpcAI>()) return brain;
  // A hit zone names its brain in AIComponent; when that is empty, the brain is searched for among
  // the parents.
  if (auto* zone = struck.Get<NpcHitZone>())
    return zone->AIComponent ? zone->AIComponent.get() : struck.GetInParent<NpcAI>();
  return nullptr;
}

// A clear line from centre to one of the enemy's colliders: the first thing it meets is one of
// them.
bool InClearSight(engine::PhysicsWorld& physics, const EnemyBase& enemy, glm::vec3 centre,
                  std::uint32_t sightMask) {
  for (engine::Collider* collider : enemy.object().GetAllInChildren<engine::Collider>()) {
    // Triggers are no solid part of the body, so seeing one does not count as seeing the enemy.
    if (collider->isTrigger) continue;
    auto first = physics.SegmentCast(centre, collider->transform().position(), sightMask);
    // Meeting nothing also counts as clear, for instance when the mask leaves out the enemy's own
    // layer. One visible collider is enough.
    if (!first || first->object->transform().IsChildOf(enemy.transform())) return true;
  }
  return false;
}

}  // namespace

EnemyLink::NpcUnderSights EnemyLink::Npc(SceneObject& struck) {
  NpcUnderSights npc;
  NpcAI* brain = BrainOf(struck);
  if (!brain) return npc;
  // Callers must check found first: without a brain the other fields keep their defaults.
  npc.found = true;
  npc.brainEnabled = brain->enabled();
  npc.faction = brain->factionNum;
  npc.followOnUse = brain->followOnUse;
  npc.playerIsBehind = brain->playerIsBehind;
  CharacterDamage* body = brain->CharacterDamageComponent.get();
  npc.health = body ? body->hitPoints : 0;
  return npc;
}

bool EnemyLink::CommandNpc(SceneObject& struck) {
  NpcAI* brain = BrainOf(struck);
  if (!brain) return false;
  brain->CommandNPC();
  return true;
}

bool EnemyLink::MoveFollowers(Engine& engine, glm::vec3 point) {
  SceneObject* manager = engine.FindByName("NPC Manager");
  NpcRegistry* registry = manager ? manager->Get<NpcRegistry>() : nullptr;
  if (!registry) return false;
  registry->MoveFolowingNpcs(point);
  return true;
}

int EnemyLink::GrenadeNear(Engine& engine, glm::vec3 centre, float reach) {
  int hit = 0;
  for (EnemyBase* enemy : engine.FindAll<EnemyBase>()) {
    // The distance runs to the enemy's origin, not to its nearest collider; exactly at reach still
    // counts.
    if (enemy->isDead || glm::distance(enemy->transform().position(), centre) > reach) continue;
    enemy->hitByGrenade(0, centre);
    ++hit;
  }
  return hit;
}

int EnemyLink::FlashNear(Engine& engine, glm::vec3 centre, float reach, std::uint32_t sightMask) {
  auto& physics = engine.Service<engine::PhysicsWorld>();
  int flashed = 0;
  for (EnemyBase* enemy : engine.FindAll<EnemyBase>()) {
    if (enemy->isDead || glm::distance(enemy->transform().position(), centre) > reach) continue;
    // Done after the cheap distance test, since it may cast a ray for each collider.
    if (!InClearSight(physics, *enemy, centre, sightMask)) continue;
    enemy->hitByFlash(centre);
    ++flashed;
  }
  return flashed;
}

}  // namespace qm::game

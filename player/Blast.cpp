#include "player/Blast.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "common/Damage.h"
#include "common/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "player/BreakableObject.h"
#include "player/ExplosiveObject.h"
#include "player/MineExplosion.h"
#include "player/PlayerCharacter.h"
#include "player/UsableItem.h"
#include "player/WeaponImpactEffects.h"

namespace qm::game {

namespace {

constexpr float MINE_REACH = 1.5f;  // a mine reaches 1.5 × its radius
constexpr float SIGHT_REACH = 2;    // an explosive's sight ray runs twice its radius
constexpr float UPWARD_LIFT = 3;    // the push comes from this far below the centre
constexpr float LEAST_DAMAGE = 1;   // an explosive's blast hurts from 1 hit point up

// What one collider of the blast would hurt, and by how much.
struct Victim {
  const void* key = nullptr;  // the player, a character's outermost object, a world object
  SceneObject* struck = nullptr;
  float amount = 0;
};

// The outermost object of the unbroken run of layer-13 objects at and above part.
SceneObject& CharacterOf(SceneObject& part) {
  SceneObject* outer = &part;
  for (Transform* t = part.transform().parent(); t && t->object().layer() == layer::CHARACTERS;
       t = t->parent())
    outer = &t->object();
  return *outer;
}

// The world object on target that takes the blast, in the order the kind of blast asks for.
Component* WorldTarget(SceneObject& target, Blast::Kind kind) {
  if (auto* usable = target.Get<UsableItem>()) return usable;
  if (kind == Blast::Kind::Explosive) {
    if (auto* breakable = target.Get<BreakableObject>()) return breakable;
  }
  if (auto* explosive = target.Get<ExplosiveObject>()) return explosive;
  if (auto* mine = target.Get<MineExplosion>()) return mine;
  return target.Get<BreakableObject>();
}

// Who the collider's damage goes to; a null key for what takes no damage.
const void* KeyOf(SceneObject& struck, Blast::Kind kind) {
  switch (struck.layer()) {
    case layer::PLAYER:
      return struck.GetInParent<PlayerCharacter>();
    case layer::CHARACTERS:
      return &CharacterOf(struck);
    case layer::WORLD:
      return WorldTarget(struck, kind);
    default:
      return nullptr;
  }
}

void Hurt(const Victim& victim, const Blast& blast) {
  SceneObject& struck = *victim.struck;
  switch (struck.layer()) {
    case layer::PLAYER:
      if (auto* player = struck.GetInParent<PlayerCharacter>())
        player->ApplyDamage(victim.amount, nullptr, false);
      return;
    case layer::CHARACTERS:
      DeliverHit(struck, Hit{.amount = victim.amount,
                             .from = blast.centre,
                             .attacker = blast.attacker,
                             .explosion = true});
      return;
    case layer::WORLD:
      if (Component* target = WorldTarget(struck, blast.kind))
        target->CallMethod("ApplyDamage", engine::Arg(victim.amount));
      return;
    default:
      return;
  }
}

}  // namespace

float Blast::FalloffDamage(float damage, float radius, float distance) {
  if (!(radius > 0)) return 0;
  return damage * std::clamp(1 - distance / radius, 0.0f, 1.0f);
}

int Blast::Go(Engine& engine) const {
  if (!(radius > 0)) return 0;
  auto& physics = engine.Service<engine::PhysicsWorld>();
  const float reach = kind == Kind::Mine ? MINE_REACH * radius : radius;
  std::vector<Victim> victims;
  std::vector<engine::RigidBody*> pushed;
  for (engine::Collider* collider : physics.CollidersInSphere(centre, reach, mask)) {
    SceneObject& struck = collider->object();
    if (&struck == source || collider == sourceCollider) continue;
    const glm::vec3 at = collider->transform().position();
    float amount = damage;
    if (kind == Kind::Explosive) {
      auto sight =
          physics.Raycast(centre, at - centre, SIGHT_REACH * radius, layer::BLAST_SIGHT_MASK);
      if (!sight) continue;
      amount = FalloffDamage(damage, radius, glm::distance(centre, at));
      if (amount < LEAST_DAMAGE || sight->collider != collider) continue;
    } else {
      auto sight = physics.SegmentCast(at, centre, mask);
      if (!sight || sight->collider != sourceCollider) continue;
    }
    if (const void* key = KeyOf(struck, kind)) {
      auto same = std::find_if(victims.begin(), victims.end(),
                               [key](const Victim& v) { return v.key == key; });
      if (same == victims.end()) {
        victims.push_back({key, &struck, amount});
      } else if (amount > same->amount) {
        *same = {key, &struck, amount};
      }
    }
    engine::RigidBody* body = collider->attachedBody();
    if (body && std::find(pushed.begin(), pushed.end(), body) == pushed.end())
      pushed.push_back(body);
  }
  // The damage goes out after the look round, so a target that dies or goes off in turn does
  // not change what the others take.
  for (const Victim& victim : victims)
    Hurt(victim, *this);
  for (engine::RigidBody* body : pushed)
    body->ApplyBlast(force * body->mass, centre, radius, UPWARD_LIFT);
  return static_cast<int>(victims.size());
}

WeaponImpactEffects* FindImpactEffects(Engine& engine) {
  return engine.FindFirst<WeaponImpactEffects>(true);
}

void ShowExplosionAt(WeaponImpactEffects* effects, glm::vec3 centre) {
  if (effects) effects->ExplosionEffect(centre);
}

void SetMeshesShown(SceneObject& object, bool shown) {
  for (engine::MeshView* mesh : object.GetAllInChildren<engine::MeshView>(true))
    mesh->SetEnabled(shown);
}

int FlashSquadSoldiers(Engine& engine, glm::vec3 centre, float reach, std::uint32_t sightMask) {
  auto& physics = engine.Service<engine::PhysicsWorld>();
  std::vector<Component*> flashed;
  for (engine::Collider* collider :
       physics.CollidersInSphere(centre, reach, layer::Bit(layer::CHARACTERS))) {
    Component* soldier = nullptr;
    for (Transform* t = &collider->transform(); t && !soldier; t = t->parent())
      for (const auto& component : t->object().components())
        if (component->HasMethod("MakeEnemyFlash")) {
          soldier = component.get();
          break;
        }
    if (!soldier || std::find(flashed.begin(), flashed.end(), soldier) != flashed.end()) continue;
    auto first = physics.SegmentCast(centre, collider->transform().position(), sightMask);
    if (first && !first->object->transform().IsChildOf(soldier->transform())) continue;
    soldier->CallMethod("MakeEnemyFlash");
    flashed.push_back(soldier);
  }
  return static_cast<int>(flashed.size());
}

}  // namespace qm::game

/*
 * Fills a set of object pools once and then lends out the copies by entry index. OnStart builds
 * the copies under the pool, SpawnPooledObj shows and places the one at nextActive and steps that
 * index, and RecyclePooledObj hides one again. Recycling leaves nextActive alone, so a returned
 * copy waits for its turn.
 */
#include "player/ObjectPool.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/PlayerMotor.h"

namespace qm::game {

void ObjectPool::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("FPSWalkerCapsule", FPSWalkerCapsule);
  v.Field("objRegistry", objRegistry);
}

void ObjectPool::OnCreate() {
  // Set at creation so that other objects can reach the pool early, although the copies exist only
  // after OnStart.
  instance = this;
}

void ObjectPool::OnStart() {
  // A second start must not fill the entries again, which would drop the references to copies
  // already lent out.
  if (filled_) return;
  filled_ = true;
  if (!FPSWalkerCapsule) {
    if (auto* motor = engine().FindFirst<PlayerMotor>()) {
      FPSWalkerCapsule = motor->Get<engine::Collider>();
    } else if (SceneObject* player = engine().FindByTag("Player")) {
      FPSWalkerCapsule = player->Get<engine::Collider>();
    }
  }
  glm::vec3 position = transform().position();
  glm::quat rotation = transform().rotation();
  for (PoolRegistryEntry& entry : objRegistry) {
    // Both values are visited fields and may arrive with content from the scene, so they are reset
    // before filling.
    entry.pooledObjs.clear();
    entry.nextActive = 0;
    SceneObject* prefab = entry.prefab.get();
    // An entry without a template keeps its place, so the indexes callers hold stay valid;
    // spawning from it logs and returns null.
    if (!prefab) continue;
    for (int i = 0; i < entry.poolSize; ++i) {
      SceneObject* copy = engine().CreateCopy(*prefab, &object(), position, rotation);
      // A failed copy is left out, so the entry can hold fewer than poolSize.
      if (!copy) continue;
      if (entry.ignorePlayerCollision && FPSWalkerCapsule) {
        auto& physics = engine().Service<engine::PhysicsWorld>();
        for (engine::Collider* collider : copy->GetAllInChildren<engine::Collider>(true))
          physics.IgnorePair(*collider, *FPSWalkerCapsule);
      }
      copy->SetShown(false);
      entry.pooledObjs.push_back(copy);
    }
  }
}

PoolRegistryEntry* ObjectPool::Entry(int objRegIndex, const char* what) {
  if (objRegIndex < 0 || objRegIndex >= static_cast<int>(objRegistry.size())) {
    Log::Debug("pool", "{}: {} from entry {}, but the pool has {} entries", object().Path(), what,
               objRegIndex, objRegistry.size());
    return nullptr;
  }
  return &objRegistry[static_cast<std::size_t>(objRegIndex)];
}

SceneObject* ObjectPool::SpawnPooledObj(int objRegIndex, glm::vec3 spawnPosition,
                                        glm::quat spawnRotation) {
  PoolRegistryEntry* entry = Entry(objRegIndex, "spawn");
  if (!entry) return nullptr;
  if (entry->pooledObjs.empty()) {
    Log::Debug("pool", "{}: entry {} has no copies to spawn", object().Path(), objRegIndex);
    return nullptr;
  }
  int count = static_cast<int>(entry->pooledObjs.size());
  // Guards the index below against a value outside the current list.
  if (entry->nextActive < 0 || entry->nextActive >= count) entry->nextActive = 0;
  SceneObject* copy = entry->pooledObjs[static_cast<std::size_t>(entry->nextActive)].get();
  // With 3 copies the index runs 0, 1, 2, 0. It steps before the null test, so a destroyed copy
  // costs one failed spawn and does not block the rotation.
  entry->nextActive = entry->nextActive == count - 1 ? 0 : entry->nextActive + 1;
  if (!copy) {
    Log::Debug("pool", "{}: a copy of entry {} was destroyed", object().Path(), objRegIndex);
    return nullptr;
  }
  copy->SetShown(true);
  copy->transform().SetPose(spawnPosition, spawnRotation);
  return copy;
}

SceneObject* ObjectPool::RecyclePooledObj(int objRegIndex, SceneObject* obj) {
  PoolRegistryEntry* entry = Entry(objRegIndex, "recycle");
  if (!entry || !obj) return obj;
  // Ownership is checked per entry: a copy of entry 2 recycled as entry 1 is refused.
  bool owned = std::any_of(entry->pooledObjs.begin(), entry->pooledObjs.end(),
                           [obj](const Ref<SceneObject>& copy) { return copy.get() == obj; });
  if (!owned) {
    Log::Debug("pool", "{}: {} is not a copy of entry {}", object().Path(), obj->Path(),
               objRegIndex);
    return obj;
  }
  // A borrower may have attached the copy elsewhere, so it is brought back under the pool before
  // it is hidden.
  obj->transform().Reparent(&transform(), true);
  obj->SetShown(false);
  return obj;
}

QM_REGISTER_COMPONENT(ObjectPool)

}  // namespace qm::game

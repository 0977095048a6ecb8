#pragma once
// The gameplay scene's pool of short-lived objects (positional one-shot sounds, bullet marks,
// shell casings, projectiles, ammunition items). At start it makes a fixed number of copies of
// each registered template and keeps them hidden under itself; SpawnPooledObj hands them out
// in strict rotation (a copy still in use is taken again when its turn comes, so the pool size
// bounds how many of one kind show at once) and RecyclePooledObj takes one back. Nothing of a
// registered kind is created during play.
//
// Entry 0 must be the positional sound object (an SoundSource and a SoundTimer); callers name
// the other entries by index through their own fields.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

struct PoolRegistryEntry {
  Ref<SceneObject> prefab;  // the template copied
  int poolSize = 0;
  int nextActive = 0;  // the copy handed out next
  bool ignorePlayerCollision = false;
  std::vector<Ref<SceneObject>> pooledObjs;

  void VisitFields(FieldVisitor& v) {
    v.Field("prefab", prefab);
    v.Field("poolSize", poolSize);
    v.Field("nextActive", nextActive);
    v.Field("ignorePlayerCollision", ignorePlayerCollision);
    v.Field("pooledObjs", pooledObjs);
  }
};

class ObjectPool : public Component {
  QM_COMPONENT(ObjectPool, Component)
 public:
  static inline Ref<ObjectPool> instance;  // the pool of the scene

  Ref<engine::Collider> FPSWalkerCapsule;  // the player's capsule, found at start
  std::vector<PoolRegistryEntry> objRegistry;

  void VisitFields(FieldVisitor& v) override;

  // The next copy of the entry, shown at the pose; null (and a log line) for an unknown or
  // empty entry.
  SceneObject* SpawnPooledObj(int objRegIndex, glm::vec3 spawnPosition, glm::quat spawnRotation);
  // Back under the pool, hidden; an object the entry does not own is a log line and stays.
  SceneObject* RecyclePooledObj(int objRegIndex, SceneObject* obj);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  PoolRegistryEntry* Entry(int objRegIndex, const char* what);
  bool filled_ = false;
};

}  // namespace qm::game

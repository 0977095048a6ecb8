/*
 * Keeps one pickup present: while the copy exists, each frame rewinds the countdown to spawnTime;
 * once it is gone, the countdown runs out and Spawn makes the next.
 */
#include "player/WeaponSpawnPoint.h"

namespace qm::game {

void WeaponSpawnPoint::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("weaponPickup", weaponPickup);
  v.Field("spawnTime", spawnTime);
  v.Field("gunInstance", gunInstance);
  v.Field("timeLeft", timeLeft);
}

void WeaponSpawnPoint::DescribeMethods(MethodTable& m) {
  m.Method("Spawn", &WeaponSpawnPoint::Spawn);
}

void WeaponSpawnPoint::OnStart() {
  // Lets the first frame spawn at once, unless gunInstance already holds a living object.
  timeLeft = 0;
}

void WeaponSpawnPoint::OnFrame() {
  SceneObject* lying = gunInstance.get();
  // A copy awaiting destruction already counts as taken.
  if (lying && !lying->pendingDestroy()) {
    timeLeft = spawnTime;
    return;
  }
  timeLeft -= clock().frameTime();
  if (timeLeft <= 0) Spawn();
}

void WeaponSpawnPoint::Spawn() {
  SceneObject* pickup = weaponPickup.get();
  QM_FAIL_IF(!pickup, "spawn", "{}: no weapon pickup to spawn", object().Path());
  gunInstance =
      engine().CreateCopy(*pickup, nullptr, transform().position(), transform().rotation());
  timeLeft = spawnTime;
}

QM_REGISTER_COMPONENT(WeaponSpawnPoint)

}  // namespace qm::game

/*
 * Takes copies from the object pool and sends them off: LaunchFromPool prepares a projectile and
 * pushes it along the shot, EjectShellFromPool places a casing at the eject point and pushes it
 * out. Both return null when there is no pool or it gives no copy. Pooled copies are used again
 * and again, so the values of each launch are written before the impulse.
 */
#include "player/WeaponLaunch.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "player/ObjectPool.h"
#include "player/Projectile.h"
#include "player/ShellEjector.h"

namespace qm::game {

namespace {
ObjectPool* Pool(const char* what) {
  ObjectPool* pool = ObjectPool::instance.get();
  if (!pool) Log::Debug("weapon", "no object pool in the scene: no {} launched", what);
  return pool;
}
}  // namespace

SceneObject* LaunchFromPool(Engine& engine, const WeaponLaunch& launch) {
  ObjectPool* pool = Pool("projectile");
  if (!pool) return nullptr;
  SceneObject* copy = pool->SpawnPooledObj(launch.poolIndex, launch.position, launch.rotation);
  if (!copy) return nullptr;
  if (Projectile* projectile = copy->Get<Projectile>()) {
    projectile->InitializeProjectile();
    projectile->objectPoolIndex = launch.poolIndex;
    projectile->velFactor = launch.holdMult;
    // The hold time scales the added damage: damageAdd 40 with holdMult 0.5 gives 20, and holdMult
    // 0 adds nothing.
    projectile->damageAddAmt = projectile->damageAdd * launch.holdMult;
  }
  // The thrower's own capsule never stops its throw.
  if (pool->FPSWalkerCapsule)
    for (engine::Collider* collider : copy->GetAllInChildren<engine::Collider>())
      engine.Service<engine::PhysicsWorld>().IgnorePair(*collider, *pool->FPSWalkerCapsule);
  engine::RigidBody* body = copy->Get<engine::RigidBody>();
  if (!body) {
    Log::Debug("weapon", "{}: a projectile without a rigid body stays where it appeared",
               copy->Path());
    return copy;
  }
  // Motion left over from the copy's last flight would add to the new impulse, so it is cleared
  // first.
  body->SetVelocity({0, 0, 0});
  body->SetAngularVelocity({0, 0, 0});
  body->ApplyImpulse(launch.direction * launch.force);
  // One positive torque is enough for both to be applied; with both at zero the spin limit stays
  // untouched too.
  if (launch.rotUp > 0 || launch.rotSide > 0) {
    body->maxAngularSpeed = 10;
    body->ApplyLocalAngularImpulse({launch.rotUp, launch.rotSide, 0});
  }
  return copy;
}

SceneObject* EjectShellFromPool(Engine& /*engine*/, const ShellLaunch& launch) {
  ObjectPool* pool = Pool("shell casing");
  if (!pool || !launch.ejectPoint) return nullptr;
  Transform& eject = launch.ejectPoint->transform();
  SceneObject* shell = pool->SpawnPooledObj(launch.poolIndex, eject.position(), eject.rotation());
  if (!shell) return nullptr;
  shell->transform().Reparent(eject.parent(), true);
  // Follows the reparenting, because a local scale is relative to the parent.
  shell->transform().SetLocalScale(launch.scale);
  if (ShellEjector* ejector = shell->Get<ShellEjector>()) {
    ejector->poolIndex = launch.poolIndex;
    ejector->InitializeShell();
  }
  if (engine::RigidBody* body = shell->Get<engine::RigidBody>()) body->ApplyImpulse(launch.impulse);
  return shell;
}

}  // namespace qm::game

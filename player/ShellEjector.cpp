/*
 * A shell is used again and again, so InitializeShell resets its timer, sound flag, spin and
 * motion before starting ReleaseShell. That routine waits out the time under the weapon, then
 * detaches the shell and hands it the player's velocity. OnFrame watches RemoveTime separately and
 * ends the cycle by returning the shell to the pool, whatever stage the routine has reached.
 */
#include "player/ShellEjector.h"

#include "engine/physics/RigidBody.h"
#include "player/ObjectPool.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/PooledSoundPlayer.h"
#include "player/SmoothLook.h"
#include "player/WeaponBehaviour.h"

namespace qm::game {

void ShellEjector::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("shellSounds", shellSounds);
  v.Field("poolIndex", poolIndex);
}

void ShellEjector::DescribeMethods(MethodTable& m) {
  m.Method("InitializeShell", &ShellEjector::InitializeShell);
  m.Routine("ReleaseShell", &ShellEjector::ReleaseShell);
}

void ShellEjector::InitializeShell() {
  if (!PlayerWeaponsComponent) PlayerWeaponsComponent = engine().FindFirst<PlayerWeapons>();
  PlayerWeapons* weapons = PlayerWeaponsComponent.get();
  if (weapons) {
    playerObj = weapons->playerObj;
    FPSWalkerComponent = weapons->FPSWalkerComponent;
    // Copying the weapon's values on each use also undoes the sign flip left by the previous one.
    if (WeaponBehaviour* current = weapons->CurrentWeaponBehaviorComponent.get()) {
      shellRotateUp = current->shellRotateUp;
      shellRotateSide = current->shellRotateSide;
      shellDuration = current->shellDuration;
    }
  }
  // Started at 20 s with a duration of 5, the shell is put away on the first frame at or after 25
  // s.
  RemoveTime = clock().time() + shellDuration;
  soundState = false;
  engine::Random& random = engine().random();
  // About half of the shells tumble the other way.
  if (random.Value() < 0.5f) shellRotateUp = -shellRotateUp;
  if (engine::RigidBody* body = Get<engine::RigidBody>()) {
    body->maxAngularSpeed = MAX_SPIN;
    // The body may still carry motion from its last flight, which would add to the new spin.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->ApplyLocalAngularImpulse({0, random.Range(0.1f, 0.175f) * shellRotateSide, 0});
    body->ApplyLocalAngularImpulse({random.Range(0.4f, 0.6f) * shellRotateUp, 0, 0});
  }
  // A wait left over from an earlier use would detach the shell too soon.
  StopRoutine("ReleaseShell");
  StartRoutine(ReleaseShell(), "ReleaseShell");
}

Routine ShellEjector::ReleaseShell() {
  parentState = true;
  PlayerWeapons* weapons = PlayerWeaponsComponent.get();
  float hold = weapons ? weapons->shellParentTime : 0.5f;
  if (weapons) {
    PlayerCharacter* player = weapons->FPSPlayerComponent.get();
    SmoothLook* look = player ? player->MouseLookComponent.get() : nullptr;
    // Slow motion takes precedence over free aim when both apply.
    if (clock().timeScale() < 1)
      hold = weapons->shellBtParentTime;
    else if (look && look->dzAiming)
      hold = weapons->shellDzParentTime;
  }
  co_await engine::Seconds(hold);
  // Into the world, carrying on with the player's motion at the moment it leaves the weapon.
  transform().Reparent(nullptr, true);
  parentState = false;
  // Looked up after the wait, so the velocity is the one at release and a player that has gone is
  // simply skipped.
  SceneObject* player = playerObj.get();
  engine::RigidBody* carrier = player ? player->Get<engine::RigidBody>() : nullptr;
  if (engine::RigidBody* body = Get<engine::RigidBody>(); body && carrier)
    body->ChangeVelocity(carrier->velocity());
}

void ShellEjector::OnContactBegin(const engine::Contact&) {
  if (soundState) return;
  soundState = true;
  if (shellSounds.empty()) return;
  const std::string& clip = shellSounds[static_cast<std::size_t>(
      engine().random().Range(0, static_cast<int>(shellSounds.size())))];
  PooledSoundPlayer::PlayClipAt(clip, transform().position(), 0.75f, 1, 1, 1, 500);
}

void ShellEjector::OnFrame() {
  if (clock().time() < RemoveTime) return;
  // Stopped first, so a pending release cannot detach a shell that is already back in the pool.
  StopRoutine("ReleaseShell");
  parentState = false;
  if (ObjectPool* pool = ObjectPool::instance.get())
    pool->RecyclePooledObj(poolIndex, &object());
  else
    object().SetShown(false);
}

QM_REGISTER_COMPONENT(ShellEjector)

}  // namespace qm::game

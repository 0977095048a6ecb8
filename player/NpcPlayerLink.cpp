/*
 * Gives NPC code its entry points to the player: finding the player's objects and components,
 * reading motor and weapon state, dealing damage and playing sounds. Searches start from the
 * object tagged Player or from the main camera and build on each other, so Character uses Player,
 * while Capsule, LeanPoint and the stance queries go through Motor. Nothing is remembered between
 * calls; each one searches again. A missing player or component reads as null, false or a neutral
 * number, except in StartBulletTime, which treats it as a failure.
 */
#include "common/NpcPlayerLink.h"

#include <cmath>

#include "engine/audio/VoiceMixer.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "player/CameraControl.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/PooledSoundPlayer.h"
#include "player/WeaponBehaviour.h"
#include "player/WeaponImpactEffects.h"
#include "session/SessionEvents.h"

namespace qm::game {

// Finds the field through the component's own VisitFields, so the name must be the string passed
// there. A name that is absent, or that belongs to a field of another kind, changes nothing and is
// not reported. The kind test is what makes the cast to bool* valid.
void NpcPlayerLink::WriteBool(Component& component, std::string_view field, bool value) {
  engine::FieldList list;
  component.VisitFields(list);
  for (const engine::FieldInfo& info : list.fields) {
    if (info.name == field && info.kind == engine::FieldKind::Bool) {
      *static_cast<bool*>(info.ptr) = value;
      return;
    }
  }
}

// Looks upward from the weapon list first and searches below the player only when that finds
// nothing.
Component* NpcPlayerLink::WeaponEffects(Engine& engine, SceneObject* player) {
  Ref<PlayerWeapons> weapons = Weapons(engine, player);
  if (weapons) {
    if (auto* effects = weapons->object().GetInParent<WeaponImpactEffects>()) return effects;
  }
  return player ? player->GetInChildren<WeaponImpactEffects>(true) : nullptr;
}

// Callers hold the effects as a plain Component, as WeaponEffects returns it. The cast turns null
// or a component of another type into no effect.
void NpcPlayerLink::BulletTracers(Component* effects, glm::vec3 direction, glm::vec3 position,
                                  float tracerDist, float tracerDistSwim, bool isPlayer) {
  if (auto* impacts = dynamic_cast<WeaponImpactEffects*>(effects))
    impacts->BulletTracers(direction, position, tracerDist, tracerDistSwim, isPlayer);
}

void NpcPlayerLink::ImpactEffects(Component* effects, engine::Collider* hitCollider,
                                  glm::vec3 point, bool npcAttack, bool meleeAttack,
                                  glm::vec3 normal) {
  if (auto* impacts = dynamic_cast<WeaponImpactEffects*>(effects))
    impacts->ImpactEffects(hitCollider, point, npcAttack, meleeAttack, normal);
}

SceneObject* NpcPlayerLink::Player(Engine& engine) {
  return engine.FindByTag("Player");
}

// The tagged object itself is tried before its children, since the character may sit on either.
Ref<PlayerCharacter> NpcPlayerLink::Character(Engine& engine) {
  SceneObject* player = Player(engine);
  if (!player) return nullptr;
  if (auto* character = player->Get<PlayerCharacter>()) return character;
  return player->GetInChildren<PlayerCharacter>();
}

Ref<PlayerCharacter> NpcPlayerLink::CharacterOn(SceneObject& object) {
  return object.Get<PlayerCharacter>();
}

Ref<PlayerMotor> NpcPlayerLink::Motor(SceneObject* player) {
  return player ? player->Get<PlayerMotor>() : nullptr;
}

// The camera's weaponObj comes first, because the weapon list need not lie below the player
// object. The player's own children are searched when any link of that chain is missing.
Ref<PlayerWeapons> NpcPlayerLink::Weapons(Engine& engine, SceneObject* player) {
  if (engine::Camera* camera = engine::Camera::Main(engine)) {
    if (auto* view = camera->object().Get<CameraControl>(); view && view->weaponObj) {
      if (auto* weapons = view->weaponObj->GetInChildren<PlayerWeapons>(true)) return weapons;
    }
  }
  return player ? player->GetInChildren<PlayerWeapons>(true) : nullptr;
}

Ref<WeaponBehaviour> NpcPlayerLink::CurrentWeapon(const Ref<PlayerWeapons>& weapons) {
  PlayerWeapons* list = weapons.get();
  return list ? list->CurrentWeaponBehaviorComponent : nullptr;
}

// True for audibleSeconds after the shot began, end excluded: a shot at 10.0 with 0.5 audible
// seconds is heard at 10.4 but not at 10.5. Silent weapons are never heard.
bool NpcPlayerLink::HeardFiring(const Ref<WeaponBehaviour>& weapon, double now,
                                float audibleSeconds) {
  WeaponBehaviour* w = weapon.get();
  return w && now < w->shootStartTime + audibleSeconds && !w->silentShots;
}

double NpcPlayerLink::DropTime(const Ref<PlayerMotor>& motor) {
  PlayerMotor* m = motor.get();
  // Without a motor the drop lies so far in the past that no recent-drop test can match.
  return m ? m->dropTime : -1e9;
}

float NpcPlayerLink::LeanAmount(const Ref<PlayerMotor>& motor) {
  PlayerMotor* m = motor.get();
  // The sign is dropped, so leaning to either side gives the same positive amount.
  return m ? std::abs(m->leanAmt) : 0;
}

// Looks on the target itself only. The result says that a character was found, not that it lost
// health: ApplyDamage ignores the dead and spares the invulnerable.
bool NpcPlayerLink::Hurt(SceneObject& target, float damage, Transform* attacker,
                         bool isMeleeAttack) {
  auto* character = target.Get<PlayerCharacter>();
  if (!character) return false;
  character->ApplyDamage(damage, attacker, isMeleeAttack);
  return true;
}

// For a hit on a part below the character. With no attacker passed on, TryBlock refuses, so this
// damage cannot be blocked.
bool NpcPlayerLink::HurtAbove(SceneObject& part, float damage) {
  auto* character = part.GetInParent<PlayerCharacter>();
  if (!character) return false;
  character->ApplyDamage(damage, nullptr, false);
  return true;
}

// Uses the character already known and searches the target only when that reference is empty. No
// attacker is passed here either.
bool NpcPlayerLink::Hurt(const Ref<PlayerCharacter>& character, SceneObject& target, float damage) {
  PlayerCharacter* player = character.get();
  if (!player) player = target.Get<PlayerCharacter>();
  if (!player) return false;
  player->ApplyDamage(damage, nullptr, false);
  return true;
}

engine::Collider* NpcPlayerLink::Capsule(SceneObject* player) {
  if (!player) return nullptr;
  // The motor's own capsule wins, so the search below matters only for a player without one.
  if (PlayerMotor* motor = Motor(player).get(); motor && motor->capsule)
    return motor->capsule.get();
  // Triggers are skipped because they do not stand for the solid body.
  for (engine::Collider* collider : player->GetAllInChildren<engine::Collider>())
    if (collider->shape == engine::ColliderShape::Capsule && !collider->isTrigger) return collider;
  return nullptr;
}

float NpcPlayerLink::CapsuleHeight(SceneObject* player) {
  engine::Collider* capsule = Capsule(player);
  // A player without a capsule counts as 2 units tall.
  if (!capsule) return 2.0f;
  // The collider's height is local, so the vertical world scale is applied: height 2 at scale 0.5
  // gives 1.
  return capsule->height * capsule->transform().worldScale().y;
}

SceneObject* NpcPlayerLink::LeanPoint(SceneObject* player) {
  PlayerMotor* motor = Motor(player).get();
  return motor ? motor->leanObj.get() : nullptr;
}

bool NpcPlayerLink::Crouched(SceneObject* player) {
  PlayerMotor* motor = Motor(player).get();
  return motor && motor->crouched;
}

bool NpcPlayerLink::Prone(SceneObject* player) {
  PlayerMotor* motor = Motor(player).get();
  return motor && motor->prone;
}

bool NpcPlayerLink::Sprinting(SceneObject* player) {
  PlayerMotor* motor = Motor(player).get();
  return motor && motor->sprintActive;
}

// Asks the list below the player first and the session's selected weapon when that yields none. A
// swing delay above zero marks a melee weapon even between swings; meleeActive covers other
// weapons while they strike.
bool NpcPlayerLink::WieldsMeleeWeapon(Engine& engine) {
  WeaponBehaviour* weapon = nullptr;
  if (SceneObject* player = Player(engine)) {
    if (auto* list = player->GetInChildren<PlayerWeapons>())
      weapon = list->CurrentWeaponBehaviorComponent.get();
  }
  if (!weapon) weapon = session::SelectedWeapon();
  return weapon && (weapon->meleeSwingDelay > 0 || weapon->meleeActive);
}

void NpcPlayerLink::StartBulletTime(Engine& engine, float seconds) {
  PlayerCharacter* character = Character(engine).get();
  QM_FAIL_IF(!character, "npc", "slow motion asked for with no player character");
  // The routine is started by name, so this string must match the one
  // PlayerCharacter::DescribeMethods registers.
  character->StartRoutine("ActivateBulletTime", engine::Arg(seconds));
}

void NpcPlayerLink::PlayClipAt(Engine& engine, std::string_view clip, glm::vec3 position,
                               float volume, float spatialBlend, float pitch, float minDistance,
                               float maxDistance) {
  if (clip.empty()) return;
  if (PooledSoundPlayer::PlayClipAt(clip, position, volume, spatialBlend, pitch, minDistance,
                                    maxDistance))
    return;
  // Reached only when the pooled player did not take the clip. The same settings then go to the
  // mixer directly, so the sound still plays at the position.
  auto& mixer = engine.Service<engine::VoiceMixer>();
  engine::VoiceSettings settings;
  settings.volume = volume;
  settings.positionalBlend = spatialBlend;
  settings.pitch = pitch;
  settings.minDistance = minDistance;
  settings.maxDistance = maxDistance;
  mixer.StartVoice(clip, settings, position, nullptr, true, mixer.audioTime());
}

}  // namespace qm::game

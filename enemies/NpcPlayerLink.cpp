/*
 * Gathers the lookups and calls that NPC code makes on the player's side. Most queries start from
 * Player or from an object the caller passes in, go through Motor or Capsule, and fall back to a
 * default when a part is absent. Nothing is cached here, so each call sees the current state.
 * StartBulletTime is stricter and treats an absent character as a failure.
 */
#include "enemies/NpcPlayerLink.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/PooledSoundPlayer.h"
#include "player/WeaponBehaviour.h"
#include "session/SessionEvents.h"

namespace qm::game {

void NpcPlayerLink::WriteBool(Component& component, std::string_view field, bool value) {
  engine::FieldList list;
  component.VisitFields(list);
  for (const engine::FieldInfo& info : list.fields) {
    // The kind must match as well as the name, because the pointer is untyped and is written as a
    // bool. If no field matches, nothing is changed.
    if (info.name == field && info.kind == engine::FieldKind::Bool) {
      *static_cast<bool*>(info.ptr) = value;
      return;
    }
  }
}

SceneObject* NpcPlayerLink::Player(Engine& engine) {
  return engine.FindByTag("Player");
}

PlayerCharacter* NpcPlayerLink::Character(Engine& engine) {
  SceneObject* player = Player(engine);
  if (!player) return nullptr;
  // The character may sit on the player object or on a child, and the object itself is tried
  // first. Motor, by contrast, looks only on the object itself.
  if (auto* character = player->Get<PlayerCharacter>()) return character;
  return player->GetInChildren<PlayerCharacter>();
}

PlayerMotor* NpcPlayerLink::Motor(SceneObject* player) {
  return player ? player->Get<PlayerMotor>() : nullptr;
}

engine::Collider* NpcPlayerLink::Capsule(SceneObject* player) {
  if (!player) return nullptr;
  if (PlayerMotor* motor = Motor(player); motor && motor->capsule) return motor->capsule.get();
  // Triggers are passed over because they are not the solid body, and the first match wins.
  for (engine::Collider* collider : player->GetAllInChildren<engine::Collider>())
    if (collider->shape == engine::ColliderShape::Capsule && !collider->isTrigger) return collider;
  return nullptr;
}

float NpcPlayerLink::CapsuleHeight(SceneObject* player) {
  engine::Collider* capsule = Capsule(player);
  if (!capsule) return 2.0f;
  // The collider's height is in local units: height 2 under a vertical world scale of 0.9 gives
  // 1.8.
  return capsule->height * capsule->transform().worldScale().y;
}

SceneObject* NpcPlayerLink::LeanPoint(SceneObject* player) {
  PlayerMotor* motor = Motor(player);
  return motor ? motor->leanObj.get() : nullptr;
}

bool NpcPlayerLink::Crouched(SceneObject* player) {
  PlayerMotor* motor = Motor(player);
  return motor && motor->crouched;
}

bool NpcPlayerLink::Prone(SceneObject* player) {
  PlayerMotor* motor = Motor(player);
  return motor && motor->prone;
}

bool NpcPlayerLink::Sprinting(SceneObject* player) {
  PlayerMotor* motor = Motor(player);
  return motor && motor->sprintActive;
}

bool NpcPlayerLink::WieldsMeleeWeapon(Engine& engine) {
  WeaponBehaviour* weapon = nullptr;
  if (SceneObject* player = Player(engine)) {
    if (auto* list = player->GetInChildren<PlayerWeapons>())
      weapon = list->CurrentWeaponBehaviorComponent.get();
  }
  // Also reached when there is no player or no weapon list. If the session has no weapon either,
  // the answer is false.
  if (!weapon) weapon = session::SelectedWeapon();
  return weapon && (weapon->meleeSwingDelay > 0 || weapon->meleeActive);
}

void NpcPlayerLink::StartBulletTime(Engine& engine, float seconds) {
  PlayerCharacter* character = Character(engine);
  QM_FAIL_IF(!character, "npc", "slow motion asked for with no player character");
  // The routine is started by name, so this string must stay the same as the one PlayerCharacter
  // knows it by.
  character->StartRoutine("ActivateBulletTime", engine::Arg(seconds));
}

void NpcPlayerLink::PlayClipAt(Engine& engine, std::string_view clip, glm::vec3 position,
                               float volume, float spatialBlend, float pitch, float minDistance,
                               float maxDistance) {
  if (clip.empty()) return;
  // A true result means the pool has taken the clip; going on would play it twice.
  if (PooledSoundPlayer::PlayClipAt(clip, position, volume, spatialBlend, pitch, minDistance,
                                    maxDistance))
    return;
  auto& mixer = engine.Service<engine::AudioMixer>();
  // The fallback carries over the same volume, blend, pitch and distances, so a parameter added to
  // this method has to be passed on both paths.
  engine::VoiceSettings settings;
  settings.volume = volume;
  settings.positionalBlend = spatialBlend;
  settings.pitch = pitch;
  settings.minDistance = minDistance;
  settings.maxDistance = maxDistance;
  mixer.StartVoice(clip, settings, position, nullptr, true, mixer.audioTime());
}

}  // namespace qm::game

#pragma once
// The player-side services the NPCs use, reached in one place: the player object (tagged
// "Player"), its character, motor and capsule, the weapon it holds, its slow motion and the
// pooled positional sound. Every lookup tolerates a player that lacks a part (a test rig, a
// scene without a motor): a missing motor reads as standing, a missing capsule as 2 m tall.
#include <string_view>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

class PlayerCharacter;
class PlayerMotor;

class NpcPlayerLink {
 public:
  static SceneObject* Player(Engine& engine);
  static PlayerCharacter* Character(Engine& engine);
  static PlayerMotor* Motor(SceneObject* player);
  // The player's body capsule (what NPC colliders are told to ignore): the motor's, else the
  // first solid capsule on the player. Null when none.
  static engine::Collider* Capsule(SceneObject* player);
  // Metres; 2 when the player has no capsule.
  static float CapsuleHeight(SceneObject* player);
  // The motor's lean point; null without a motor.
  static SceneObject* LeanPoint(SceneObject* player);
  static bool Crouched(SceneObject* player);
  static bool Prone(SceneObject* player);
  static bool Sprinting(SceneObject* player);
  // The held weapon is a melee weapon: its meleeSwingDelay is above 0 or meleeActive is set.
  // The held weapon is the weapon list's current one, else the session's current gun.
  static bool WieldsMeleeWeapon(Engine& engine);
  // Starts the player character's ActivateBulletTime routine for that many scaled seconds.
  static void StartBulletTime(Engine& engine, float seconds);
  // A one-shot sound at a point through the pooled sound player; without a pool, a voice
  // straight on the mixer. Volume 0..1, spatialBlend 0 flat .. 1 positional, distances in
  // metres. Nothing happens for an empty clip name.
  static void PlayClipAt(Engine& engine, std::string_view clip, glm::vec3 position, float volume,
                         float spatialBlend, float pitch, float minDistance, float maxDistance);

  // Sets a declared bool field by name (for parts such as a thrown projectile's flight,
  // reached by name).
  static void WriteBool(Component& component, std::string_view field, bool value);
};

}  // namespace qm::game

#pragma once
// The player-side services the NPCs use, reached in one place: the player object (tagged
// "Player"), its character, motor, weapon list and capsule, the weapon it holds, hurting it, its
// slow motion and the pooled positional sound. The player implements them; the enemies include
// only this header of the player's. Every lookup tolerates a player that lacks a part (a test
// rig, a scene without a motor): a missing motor reads as standing, a missing capsule as 2 m
// tall.
#include <string_view>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

class PlayerCharacter;
class PlayerMotor;
class PlayerWeapons;
class WeaponBehaviour;

class NpcPlayerLink {
 public:
  static SceneObject* Player(Engine& engine);
  static Ref<PlayerCharacter> Character(Engine& engine);
  // The player character on object itself (what a bullet met); empty when it carries none.
  static Ref<PlayerCharacter> CharacterOn(SceneObject& object);
  static Ref<PlayerMotor> Motor(SceneObject* player);
  // The weapon list: under the main camera's view (where it hangs), else under the player;
  // empty without one.
  static Ref<PlayerWeapons> Weapons(Engine& engine, SceneObject* player);
  // The list's weapon in the hands; empty without one.
  static Ref<WeaponBehaviour> CurrentWeapon(const Ref<PlayerWeapons>& weapons);
  // At now, weapon's last shot is still heard: it is not silent and began less than
  // audibleSeconds ago (scaled seconds).
  static bool HeardFiring(const Ref<WeaponBehaviour>& weapon, double now, float audibleSeconds);
  // When the motor last dropped the player into the level (scaled seconds); long ago without one.
  static double DropTime(const Ref<PlayerMotor>& motor);
  // How far the player leans, either way (0..1); 0 without a motor.
  static float LeanAmount(const Ref<PlayerMotor>& motor);
  // Hurts the player character on target (what an NPC's shot met) through its damage entry;
  // false when target carries none.
  static bool Hurt(SceneObject& target, float damage, Transform* attacker, bool isMeleeAttack);
  // Hurts the player character on part or the nearest one above it (a hit-scan enemy's shot),
  // with no attacker; false when there is none.
  static bool HurtAbove(SceneObject& part, float damage);
  // Hurts character, else the player character on target; false when neither is there.
  static bool Hurt(const Ref<PlayerCharacter>& character, SceneObject& target, float damage);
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

  // The player's shot and impact effects (on the weapon list's object); null without them.
  static Component* WeaponEffects(Engine& engine, SceneObject* player);
  // An NPC's tracer and the impact of its shot, shown by those effects (nothing without them).
  static void BulletTracers(Component* effects, glm::vec3 direction, glm::vec3 position,
                            float tracerDist, float tracerDistSwim, bool isPlayer);
  static void ImpactEffects(Component* effects, engine::Collider* hitCollider, glm::vec3 point,
                            bool npcAttack, bool meleeAttack, glm::vec3 normal);

  // Sets a declared bool field by name (for parts such as a thrown projectile's flight,
  // reached by name).
  static void WriteBool(Component& component, std::string_view field, bool value);
};

}  // namespace qm::game

#pragma once
// What one explosion does to what lies around it, for explosive objects (barrels, grenades) and
// mines. Every solid collider within reach on the blast's mask is looked at; the ones in clear
// sight are hurt, and each thing they belong to is hurt once however many of its colliders are
// in reach, by the largest amount any of them was found to take:
// - the player (layer 11) through PlayerCharacter::ApplyDamage, with no attacker;
// - a character (layer 13: an NPC, a squad soldier) through the damage receivers of its collider
//   (common/Damage.h) as an explosion; a character is the outermost object of the unbroken run
//   of layer-13 objects above the collider, so its body parts count as one;
// - a world object (layer 0) through its UsableItem, BreakableObject, ExplosiveObject or
//   MineExplosion, in the order the kind of blast asks for (another explosive goes off in turn).
// Every rigid body of a collider in clear sight is pushed away once. A blast of radius 0 or
// less reaches nothing.
#include <cstdint>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

class WeaponImpactEffects;

struct Blast {
  // An explosive's blast: damage falls off to 0 at radius, and a target is in clear sight when
  // the ray from the centre toward it (up to twice the radius, on BLAST_SIGHT_MASK) meets it
  // first. A mine's: everything within 1.5 × radius takes the full damage, and a target is in
  // clear sight when the line from it to the mine on the blast mask meets the mine first.
  enum class Kind { Explosive, Mine };

  Kind kind = Kind::Explosive;
  glm::vec3 centre{0, 0, 0};
  float radius = 7;    // metres
  float damage = 200;  // hit points at the centre
  float force = 15;    // push per kilogram of a body's mass
  std::uint32_t mask = 0;
  SceneObject* source = nullptr;               // the exploding object: never its own target
  engine::Collider* sourceCollider = nullptr;  // what a mine's sight line must meet
  Transform* attacker = nullptr;               // told to the characters hurt; none for a mine

  // Hurts and pushes what the blast reaches; returns how many things took damage.
  int Go(Engine& engine) const;

  // The damage of an explosive's blast at distance metres from its centre (0 at and beyond the
  // radius, and for a radius of 0 or less).
  static float FalloffDamage(float damage, float radius, float distance);
};

// The player's impact effects (they show explosions); null when the scene has none.
WeaponImpactEffects* FindImpactEffects(Engine& engine);
// The explosion effect of effects at centre; nothing without effects.
void ShowExplosionAt(WeaponImpactEffects* effects, glm::vec3 centre);
// Shows or hides every mesh of object and below it (an exploded charge is hidden, not gone).
void SetMeshesShown(SceneObject& object, bool shown);
// A flashbang at centre: every squad soldier (what answers "MakeEnemyFlash") within reach with
// a clear line from centre to one of its colliders on sightMask is flashed, once. Returns how
// many were.
int FlashSquadSoldiers(Engine& engine, glm::vec3 centre, float reach, std::uint32_t sightMask);

}  // namespace qm::game

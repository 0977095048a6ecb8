#pragma once
// The enemy-side services the player uses, reached in one place: the NPC under the player's use
// ray (backstabs, follower commands), the allies' group move order, and what a thrown grenade
// or flashbang does to the hit-scan enemies, which take no blast damage of their own. The
// enemies implement them; the player includes only this header of the enemies'. Every call
// tolerates a scene without the part it asks for.
#include <cstdint>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class EnemyLink {
 public:
  // The NPC brain on struck, or the one a body part (hit zone) struck belongs to.
  struct NpcUnderSights {
    bool found = false;
    bool brainEnabled = false;
    int faction = 0;  // 1 the player's allies, 2 his enemies, 3 hostile to all
    bool followOnUse = false;
    bool playerIsBehind = false;
    float health = 0;  // hit points of its body
  };
  static NpcUnderSights Npc(SceneObject& struck);
  // Tells that NPC to follow or stay (a follower ally only); false without one.
  static bool CommandNpc(SceneObject& struck);
  // Sends the allies following the player to point; false without the "NPC Manager" registry.
  static bool MoveFollowers(Engine& engine, glm::vec3 point);

  // A grenade went off at centre: every live hit-scan enemy within reach metres takes it (its
  // damage follows from the distance). Returns how many did.
  static int GrenadeNear(Engine& engine, glm::vec3 centre, float reach);
  // A flashbang went off at centre: every live hit-scan enemy within reach metres with a clear
  // line from centre (on sightMask) to one of its colliders is flashed. Returns how many were.
  static int FlashNear(Engine& engine, glm::vec3 centre, float reach, std::uint32_t sightMask);
};

}  // namespace qm::game

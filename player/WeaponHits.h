#pragma once
// What one hit of a player's weapon does to what it struck, owned by WeaponBehaviour.
#include <glm/vec3.hpp>

#include "common/Damage.h"
#include "common/GameCommon.h"

namespace qm::game {

// The player's hit of amount hit points along direction, from the camera at from, by attacker
// (the weapon), on struck; the head flag from its tag "EnemyHead".
Hit PlayerShot(const SceneObject& struck, float amount, glm::vec3 direction, glm::vec3 from,
               Transform* attacker);
// Every damage receiver of struck (and the body above plain part colliders) takes shot behind
// its own gate; on the world layers, world objects (breakable and usable items, explosives,
// mines) take the amount by the message "ApplyDamage". True when something took it.
bool DamageStruck(SceneObject& struck, const Hit& shot);

}  // namespace qm::game

#pragma once
// The two ways a weapon hands an object to the pool's rotation: a launched projectile (grenade,
// flashbang, arrow), re-initialised and pushed along the shot, and an ejected shell casing,
// placed at the eject point and pushed out sideways. Both tolerate a missing pool or entry
// (a log line and nothing launched).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

struct WeaponLaunch {
  int poolIndex = 0;
  glm::vec3 position{0};  // world spawn point
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 direction{0, 0, 1};  // the shot's direction; the impulse is direction × force
  float force = 0;               // newton-seconds
  float holdMult = 0;            // 0..1, how long the throw was held
  float rotUp = 0;               // impulse torque about the right axis (end over end)
  float rotSide = 0;             // impulse torque about the up axis
  SceneObject* player = nullptr;
};

struct ShellLaunch {
  int poolIndex = 0;
  SceneObject* ejectPoint = nullptr;  // the casing appears here, under its parent
  glm::vec3 scale{1, 1, 1};
  glm::vec3 impulse{0};  // world, newton-seconds
};

// The launched copy, or null.
SceneObject* LaunchFromPool(Engine& engine, const WeaponLaunch& launch);
SceneObject* EjectShellFromPool(Engine& engine, const ShellLaunch& launch);

}  // namespace qm::game

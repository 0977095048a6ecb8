/*
 * Switches off unwanted layer contacts pair by pair on the given physics world; pairs not listed
 * stay as they were.
 */
#include "common/Layers.h"

#include "engine/physics/PhysicsWorld.h"

namespace qm::game::layer {

void SetGameLayerMatrix(engine::PhysicsWorld& physics) {
  physics.IgnoreLayerPair(PLAYER, SHELL_CASINGS);
  physics.IgnoreLayerPair(SHELL_CASINGS, SHELL_CASINGS);
  for (int other : {SCENE_2, CHARACTERS, SHELL_CASINGS, PLAYER, SCENE_10})
    physics.IgnoreLayerPair(PASS_THROUGH, other);
}

}  // namespace qm::game::layer

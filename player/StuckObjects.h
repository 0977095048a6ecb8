#pragma once
// What has stuck to an item that is about to go (a pickup taken, a barrel blown up, a crate
// broken): its bullet marks go back to the object pool, and the arrows and thrown projectiles
// stuck in it drop free as loose bodies that can be picked up ("Usable").
#include "common/GameCommon.h"

namespace qm::game {

void FreePooledObjects(SceneObject& item);

}  // namespace qm::game

/*
 * Goes through the item's children twice, first returning the decals to their pool, then detaching
 * the projectiles and waking their physics.
 */
#include "player/StuckObjects.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "player/DecalFader.h"
#include "player/Projectile.h"

namespace qm::game {

void FreePooledObjects(SceneObject& item) {
  for (DecalFader* mark : item.GetAllInChildren<DecalFader>(true))
    mark->ReturnToPool();
  for (Projectile* stuck : item.GetAllInChildren<Projectile>(true)) {
    SceneObject& loose = stuck->object();
    // Unparented so that it outlives the item; as a child it would go with it.
    loose.transform().Reparent(nullptr, true);
    if (auto* body = loose.Get<engine::RigidBody>()) body->SetKinematic(false);
    if (auto* box = loose.Get<engine::Collider>()) box->SetTrigger(false);
    loose.tag = "Usable";
  }
}

}  // namespace qm::game

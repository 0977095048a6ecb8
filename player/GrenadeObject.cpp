#include "player/GrenadeObject.h"

#include "player/ExplosiveObject.h"

namespace qm::game {

void GrenadeObject::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("fuseTimeAmt", fuseTimeAmt);
  v.Field("startTime", startTime);
}

void GrenadeObject::OnEnabled() {
  startTime = clock().time();
  if (!ExplosiveObjectComponent) ExplosiveObjectComponent = Get<ExplosiveObject>();
}

void GrenadeObject::OnFrame() {
  ExplosiveObject* charge = ExplosiveObjectComponent.get();
  if (!charge || charge->detonated || clock().time() - startTime <= fuseTimeAmt) return;
  // Whatever damage it took, the fuse sets it off: exactly one more than it has left.
  charge->ApplyDamage(charge->hitPoints + 1);
}

QM_REGISTER_COMPONENT(GrenadeObject)

}  // namespace qm::game

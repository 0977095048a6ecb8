/*
 * Hands a hit first to the struck object's own receivers, then to at most one body receiver found
 * by climbing its parents.
 */
#include "common/Damage.h"

namespace qm::game {

namespace {

DamageReceiver* NearestPartReceiver(SceneObject& struck) {
  for (Transform* t = &struck.transform(); t; t = t->parent()) {
    for (DamageReceiver* receiver : t->object().GetAll<DamageReceiver>())
      if (receiver->TakesPartHits()) return receiver;
  }
  return nullptr;
}

}  // namespace

int DeliverHit(SceneObject& struck, const Hit& hit) {
  int taken = 0;
  for (DamageReceiver* receiver : struck.GetAll<DamageReceiver>())
    if (!receiver->TakesPartHits() && receiver->TakeHit(hit, struck)) ++taken;
  // Receivers that take part hits were skipped above, so none is hit twice.
  if (DamageReceiver* body = NearestPartReceiver(struck); body && body->TakeHit(hit, struck))
    ++taken;
  return taken;
}

}  // namespace qm::game

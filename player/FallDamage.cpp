/*
 * Forwards damage taken by this object to the player character, which is looked up once at start.
 */
#include "player/FallDamage.h"

#include "player/PlayerCharacter.h"

namespace qm::game {

void FallDamage::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("player", player);
}

void FallDamage::OnStart() {
  // A reference that is already set is kept; otherwise the parents are tried first, and the
  // "Player" tag only when they give nothing.
  if (!player) player = GetInParent<PlayerCharacter>();
  if (!player) {
    if (SceneObject* tagged = engine().FindByTag("Player")) player = tagged->Get<PlayerCharacter>();
  }
  if (!player) Log::Debug("player", "{}: no player to pass damage to", object().Path());
}

void FallDamage::ApplyDamage(float damage) {
  PlayerCharacter* target = player.get();
  QM_FAIL_IF(!target, "player", "{}: damage {} with no player", object().Path(), damage);
  target->ApplyDamage(damage, nullptr, false);
}

QM_REGISTER_COMPONENT(FallDamage)

}  // namespace qm::game

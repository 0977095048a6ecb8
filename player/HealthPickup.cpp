/*
 * Carries out the use of a pickup that isRadar makes either a radar or a health pack. Both kinds
 * share the end of PickUpItem, which plays the sound and, with removeOnUse, destroys the object; a
 * pack refused at full health returns before that.
 */
#include "player/HealthPickup.h"

#include "common/NpcPlayerLink.h"
#include "player/PickupParts.h"
#include "player/PlayerCharacter.h"
#include "player/StuckObjects.h"
#include "session/GamePrefs.h"
#include "session/SessionEvents.h"

namespace qm::game {

void HealthPickup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("isRadar", isRadar);
  v.Field("objectiveIndex", objectiveIndex);
  v.Field("healthToAdd", healthToAdd);
  v.Field("removeOnUse", removeOnUse);
  v.Field("pickupSound", pickupSound);
  v.Field("fullSound", fullSound);
  v.Field("healthPickupReticle", healthPickupReticle);
  v.Field("particle", particle);
}

void HealthPickup::DescribeMethods(MethodTable& m) {
  m.Method("PickUpItem", &HealthPickup::PickUpItem);
}

void HealthPickup::OnStart() {
  myTransform = &object();
  FPSPlayerComponent = NpcPlayerLink::Character(engine());
  IgnorePlayerCapsule(*this);
}

void HealthPickup::PickUpItem(SceneObject* user) {
  if (isRadar) {
    if (SceneObject* glow = particle.get()) glow->SetShown(false);
    GamePrefs::SetStringGameKeyValue(GamePrefs::radarKey, "equipped");
    // A failure here is only logged: the preference is already stored, and the radar is still
    // announced and removed.
    if (!session::CompleteObjective(objectiveIndex))
      Log::Debug("pickup", "{}: the radar taken with no session", object().Path());
    session::RadarTaken();
  } else {
    PlayerCharacter* player = user ? user->Get<PlayerCharacter>() : nullptr;
    // The user is healed if it carries a PlayerCharacter; otherwise the player cached in OnStart
    // is.
    if (!player) player = FPSPlayerComponent.get();
    QM_FAIL_IF(!player, "pickup", "{}: no player to heal", object().Path());
    if (player->hitPoints >= player->maximumHitPoints) {
      PlayPickupSound(*this, fullSound);
      return;
    }
    player->HealPlayer(healthToAdd, false);
  }
  PlayPickupSound(*this, pickupSound);
  if (!removeOnUse) return;
  // Has to come before Destroy, because it works on this object.
  FreePooledObjects(object());
  Destroy(&object());
}

QM_REGISTER_COMPONENT(HealthPickup)

}  // namespace qm::game

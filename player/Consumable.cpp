/*
 * Applies a food or drink item to the player in one pass: refusal test, need, health, sound,
 * removal.
 */
#include "player/Consumable.h"

#include "player/PickupParts.h"
#include "player/PlayerCharacter.h"
#include "player/StuckObjects.h"

namespace qm::game {

bool Consume(Component& item, PlayerCharacter& player, const Need& need, int healthToRestore,
             bool removeOnUse, const std::string& pickupSound, const std::string& fullSound) {
  // Past this test need.update is called unchecked, so an active need must carry it.
  if (!need.used || need.points <= 0) {
    PlayPickupSound(item, fullSound);
    return false;
  }
  // Capped at what is left: with toRemove 15, 10 points lose 10 and 40 lose 15.
  const float taken = need.points - need.toRemove <= 0 ? need.points : need.toRemove;
  (player.*need.update)(-taken);
  const float healed = player.hitPoints + healthToRestore >= player.maximumHitPoints
                           ? player.maximumHitPoints - player.hitPoints
                           : static_cast<float>(healthToRestore);
  player.HealPlayer(healed, false);
  PlayPickupSound(item, pickupSound);
  if (removeOnUse) {
    FreePooledObjects(item.object());
    item.Destroy(&item.object());
  }
  return true;
}

}  // namespace qm::game

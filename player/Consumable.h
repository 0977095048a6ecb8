#pragma once
// What eating and drinking share (FoodPickup, DrinkPickup): one need of the player (hunger or
// thirst) that the item takes down, the health it gives back, and its sounds.
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

class PlayerCharacter;

struct Need {
  bool used = false;  // the player has this need at all
  float points = 0;   // how hungry or thirsty he is now (0: not at all)
  int toRemove = 15;  // what the item takes away
  void (PlayerCharacter::*update)(float) = nullptr;  // UpdateHunger or UpdateThirst
};

// Eats or drinks item: with the need off or already at 0, only fullSound plays and the item
// stays. Otherwise the need falls by toRemove (no lower than 0), the player heals
// healthToRestore (no higher than his maximum), pickupSound plays, and with removeOnUse the
// item goes. True when it was consumed.
bool Consume(Component& item, PlayerCharacter& player, const Need& need, int healthToRestore,
             bool removeOnUse, const std::string& pickupSound, const std::string& fullSound);

}  // namespace qm::game

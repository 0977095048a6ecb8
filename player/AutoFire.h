#pragma once
// Automatic fire, the first step of the player's frame: unless the stored "isManualShoot" reads
// "YES", the trigger (InputControl.fireHold) is held exactly while a ray from the camera along
// the weapon's aim meets a character (layer 13) within 1000 m first; never in the third-person
// view. In manual fire the trigger is the fire button's alone.
namespace qm::game {

class PlayerCharacter;

inline constexpr float AUTO_FIRE_RANGE = 1000;  // metres

void UpdateAutoFire(PlayerCharacter& player);

}  // namespace qm::game

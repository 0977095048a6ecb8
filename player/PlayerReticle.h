#pragma once
// The player's reticle and hit marker on the HUD, owned by PlayerCharacter: the hit marker that
// shows (with its tick) for 0.3 s after a hit of the player's, whether the reticle shows (hidden
// while reloading or aimed down sights, back 0.2 s after the aim ends), its alpha, the switch
// between the aiming and the pick-up reticle, and where on screen both sit (the centre, or where
// the weapon points while aiming freely). Times are scaled seconds of the game clock.
#include "common/GameCommon.h"

namespace qm::game {

class PlayerCharacter;
class WeaponPivot;

class PlayerReticle {
 public:
  static constexpr double HIT_MARKER_SECONDS = 0.3;
  static constexpr double SHOW_AFTER_AIM_SECONDS = 0.2;
  static constexpr float PICKUP_ALPHA = 0.95f;
  static constexpr float HIT_MARKER_ALPHA = 0.7f;
  static constexpr float PLACEMENT_RAY = 100;  // metres
  static constexpr float MISS_DISTANCE = 200;  // metres ahead of the weapon on a miss

  // At the player's creation: the images, their sprites and colours.
  void SetUp(PlayerCharacter& player);
  // Steps 7, 8 and 9 of the player's frame.
  void UpdateHitmarker(PlayerCharacter& player);
  void UpdateVisibility(PlayerCharacter& player);
  void UpdateAlpha(PlayerCharacter& player);
  // true: the aiming reticle and no use button; false: the pick-up reticle (the player's
  // pickupTex) and the use button.
  void UpdateReticle(PlayerCharacter& player, bool reticleType);
  // After every update of the frame.
  void Place(PlayerCharacter& player);

 private:
  // The held weapon's pivot (free aim and sway leading), found the first time.
  WeaponPivot* Pivot(PlayerCharacter& player);
  Ref<WeaponPivot> pivot_;
};

}  // namespace qm::game

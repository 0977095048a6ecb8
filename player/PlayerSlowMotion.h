#pragma once
// Slow motion ("bullet time"), the second step of the player's frame, owned by PlayerCharacter:
// while the player's bulletTimeActive is set (ActivateBulletTime, which kills and waves ask
// for) the time scale eases down to bulletTimeSpeed at 3 per second and the player moves
// sloMoMoveSpeed times faster; afterwards it eases back up and snaps to 1 within 0.05 of it.
// The physics step follows the time scale, and the player's sounds play at its pitch. A paused
// game (time scale 0) is left paused.
namespace qm::game {

class PlayerCharacter;

class PlayerSlowMotion {
 public:
  static constexpr float EASE_PER_SECOND = 3;
  static constexpr float SNAP_WITHIN = 0.05f;

  void Update(PlayerCharacter& player);
};

}  // namespace qm::game

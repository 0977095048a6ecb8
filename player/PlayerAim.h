#pragma once
// The player's aim-down-sights state machine, one step per frame from the input record's
// zoomHold: every new press flips the aim, and a press held longer than zoomDelay aims only
// while held (zoomDelay from the sights' zoomMode: 0 hold, 1 pure toggle, 2 a tap toggles and a
// long press holds). Prone movement drops the aim. It writes PlayerCharacter.zoomed, which the
// weapons, the sights and the camera read, and with it the motor's zoomSpeed (the aimed walk),
// and clears PlayerCharacter.blockState on release.
//
// PlayerCharacter owns one and steps it in its frame, after auto-fire and slow motion and
// before the hit marker: aim.Update(*this). Times are scaled seconds of the game clock.
namespace qm::game {

class PlayerCharacter;

class PlayerAim {
 public:
  bool zoomBtnState = true;  // false while aimed; set again when the aim ends
  double zoomStopTime = 0;   // when the aim last ended
  double zoomStart = -2;     // last press of the aim request
  double zoomEnd = 0;        // last release
  bool zoomStartState = false;
  bool zoomEndState = false;
  float zoomDelay = 0.4f;

  // zoomDelay for a zoomMode of the sights (unknown modes hold like 2).
  static float ZoomDelayFor(int zoomMode);
  // Steps 3, 5 and 6 of the player's frame: the delay, the press and release latches, the end.
  void Update(PlayerCharacter& player);
};

}  // namespace qm::game

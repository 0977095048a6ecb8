#pragma once
// The schedule of a weapon's shots, owned by its WeaponBehaviour. Fast automatic weapons time
// their shots on the audio clock, so the shot sounds are evenly spaced when frames are not;
// weapons slower than the game-clock rate, or an audio clock that has not advanced since the
// last frame, use the game clock. A change of clock starts the schedule afresh. All times are
// seconds on the clock in use.
namespace qm::game {

class ShotClock {
 public:
  double nextFireTime = 0;               // when the next shot is due
  double lastFireTime = 0;               // when the last shot was due
  double schedulingTime = 0.1;           // how early a shot may leave before it is due
  double firingPauseMinimumTime = 0.05;  // a pause longer than this restarts the schedule now
  double time = 0;                       // the clock's reading at the last attempt
  double oldTime = 0;                    // the audio clock at the end of the last frame
  bool audioDisabled = false;            // the game clock is in use

  // Whether a weapon of fireRate seconds per shot runs on the game clock while the audio clock
  // reads audioNow.
  bool UsesGameClock(double audioNow, double fireRate, double gameClockRate) const {
    return audioNow <= oldTime || fireRate >= gameClockRate;
  }
  // Reads the clock for a shot attempt: the game clock's gameNow or the audio clock's audioNow.
  void Read(bool gameClock, double gameNow, double audioNow);
  // Whether a shot is due now at fireRate seconds per shot; slowMotionOk is false while slow
  // motion holds the weapon to its rate on the game clock. May move the schedule to now after
  // a pause in firing.
  bool Due(double fireRate, bool slowMotionOk);
  // A shot left: the next is due one period later.
  void Fired(double fireRate);
};

}  // namespace qm::game

/*
 * An attempt must call Read before Due, which tests the time stored there, and Fired then moves
 * the schedule on by one period.
 */
#include "player/ShotClock.h"

namespace qm::game {

void ShotClock::Read(bool gameClock, double gameNow, double audioNow) {
  if (gameClock != audioDisabled) {
    lastFireTime = 0;
    nextFireTime = 0;
    audioDisabled = gameClock;
  }
  time = gameClock ? gameNow : audioNow;
}

bool ShotClock::Due(double fireRate, bool slowMotionOk) {
  // At 0.1 s per shot, attempts within 0.08 s of the last due time are refused.
  if (lastFireTime + 0.8 * fireRate > time) return false;
  if (time - lastFireTime > firingPauseMinimumTime) nextFireTime = time;
  return slowMotionOk && nextFireTime - schedulingTime < time;
}

void ShotClock::Fired(double fireRate) {
  lastFireTime = nextFireTime;
  nextFireTime += fireRate;
}

}  // namespace qm::game

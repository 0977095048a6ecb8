/*
 * Derives a voice's position and end from its anchor, so no progress is stored per frame.
 */
#include "engine/audio/Voice.h"

#include <cmath>

namespace qm::engine {

double Voice::PlayedAt(double now) const {
  if (held || now <= anchorTime) return anchorPosition;
  // Anchored at 2 s with position 1 and pitch -1.5, it has played 4 s at time 4.
  return anchorPosition + (now - anchorTime) * std::fabs(double(settings.pitch));
}

double Voice::PositionAt(double now) const {
  const double played = PlayedAt(now);
  if (settings.loop && clipLength > 0) return std::fmod(played, clipLength);
  return played < clipLength ? played : clipLength;
}

double Voice::EndTime() const {
  const double rate = std::fabs(double(settings.pitch));
  if (settings.loop || held || rate == 0) return NEVER;
  const double left = clipLength - anchorPosition;
  // A 3 s clip anchored at 10 s with pitch 2 ends at 11.5.
  return left <= 0 ? anchorTime : anchorTime + left / rate;
}

bool Voice::AudibleAt(double now) const {
  return started && !held && !settings.mute && !EndedAt(now);
}

}  // namespace qm::engine

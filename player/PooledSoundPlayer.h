#pragma once
// One-shot sounds at a world position on the pool's sound copies (entry 0 of ObjectPool):
// footsteps, landings, impacts, pickups, splashes and NPC deaths all go through PlayClipAt.
// No allocation per sound beyond the mixer's voice.
#include <glm/vec3.hpp>
#include <string_view>

namespace qm::engine {
class SoundSource;
}

namespace qm::game {

class PooledSoundPlayer {
 public:
  static constexpr int SOUND_ENTRY = 0;

  // Plays clip at pos on the next pooled sound copy and returns its source; null (and a log
  // line) when there is no pool or no sound copy. blend: 0 flat, 1 fully positional; distances
  // in metres.
  static engine::SoundSource* PlayClipAt(std::string_view clip, glm::vec3 pos, float vol,
                                         float blend, float pitch, float minDist, float maxDist);
};

}  // namespace qm::game

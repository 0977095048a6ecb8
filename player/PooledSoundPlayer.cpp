/*
 * Takes the next sound copy from the pool, sets it up for this clip, plays it and restarts its
 * SoundTimer. A missing pool, copy, timer or source ends the call with null before anything plays,
 * so callers must accept null.
 */
#include "player/PooledSoundPlayer.h"

#include "engine/audio/SoundSource.h"
#include "player/ObjectPool.h"
#include "player/SoundTimer.h"

namespace qm::game {

engine::SoundSource* PooledSoundPlayer::PlayClipAt(std::string_view clip, glm::vec3 pos, float vol,
                                                   float blend, float pitch, float minDist,
                                                   float maxDist) {
  ObjectPool* pool = ObjectPool::instance.get();
  if (!pool) {
    Log::Debug("pool", "no object pool to play '{}'", clip);
    return nullptr;
  }
  SceneObject* copy = pool->SpawnPooledObj(SOUND_ENTRY, pos, glm::quat(1, 0, 0, 0));
  if (!copy) return nullptr;
  SoundTimer* timer = copy->Get<SoundTimer>();
  engine::SoundSource* source = timer ? timer->Source() : nullptr;
  if (!source) {
    Log::Debug("pool", "{}: the pooled sound object has no SoundTimer with a source", copy->Path());
    return nullptr;
  }
  // Every setting is written before Play, because a reused copy may still hold the values of an
  // earlier sound.
  source->clip = std::string(clip);
  source->positionalBlend = blend;
  source->minDistance = minDist;
  source->maxDistance = maxDist;
  source->volume = vol;
  source->pitch = pitch;
  source->Play();
  timer->RestartTimer();
  return source;
}

}  // namespace qm::game

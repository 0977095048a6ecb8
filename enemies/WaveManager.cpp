#include "enemies/WaveManager.h"

#include <algorithm>

#include "common/NpcPlayerLink.h"

namespace qm::game {

void WaveManager::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("killedNpcs", killedNpcs);
  v.Field("NpcsToSpawn", NpcsToSpawn);
  v.Field("waveNumber", waveNumber);
  v.Field("firstWaveNpcs", firstWaveNpcs);
  v.Field("npcsAddedPerWave", npcsAddedPerWave);
  v.Field("waveSounds", waveSounds);
  v.Field("warmUpTime", warmUpTime);
}

int WaveManager::NpcsForWave(int wave) const {
  return std::max(1, firstWaveNpcs + npcsAddedPerWave * std::max(0, wave - 1));
}

Routine WaveManager::StartWave() {
  killedNpcs = 0;
  NpcsToSpawn = 0;
  waveActive = false;
  ++waveNumber;
  for (const std::string& clip : waveSounds)
    NpcPlayerLink::PlayClipAt(engine(), clip, transform().position(), 1, 0, 1, 1, 500);
  NpcsToSpawn = NpcsForWave(waveNumber);
  Log::Debug("waves", "wave {} of {} NPCs", waveNumber, NpcsToSpawn);
  if (warmUpTime > 0) co_await Seconds(warmUpTime);
  waveActive = true;
}

QM_REGISTER_COMPONENT(WaveManager)

}  // namespace qm::game

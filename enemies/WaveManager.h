#pragma once
// A wave director a spawner may report deaths to: it counts the deaths of the current wave
// and, when the spawner sees the wave's NPCs all dead, the spawner runs StartWave to begin
// the next one. The wave sizes grow by npcsAddedPerWave from firstWaveNpcs.
#include <string>
#include <vector>

#include "common/GameCommon.h"

namespace qm::game {

class WaveManager : public Component {
  QM_COMPONENT(WaveManager, Component)
 public:
  int killedNpcs = 0;   // deaths of spawned NPCs in the current wave
  int NpcsToSpawn = 0;  // NPCs the current wave spawns
  int waveNumber = 0;   // 1 for the first wave; 0 before it
  int firstWaveNpcs = 5;
  int npcsAddedPerWave = 2;
  std::vector<std::string> waveSounds;  // played at the start of every wave
  float warmUpTime = 0;                 // seconds between a wave's start and its fighting
  bool waveActive = false;              // the warm-up of the current wave is over

  void VisitFields(FieldVisitor& v) override;

  int NpcsForWave(int wave) const;
  // Begins the next wave; run by the spawner that starts it.
  Routine StartWave();
};

}  // namespace qm::game

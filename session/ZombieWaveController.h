#pragma once
// The zombie mode's waves. Each wave waits its start time, shows its number on the HUD, then
// spawns its enemies one at a time at random spawners with random pauses; the enemies' ragdoll
// deaths come back through EnemyDie (called by name). A wave ends at its last ordinary death or,
// when it has a boss, at the boss's death; after the last wave the mission is complete.
//
// Spawning is timed by the pauses only and never waits for deaths, and ending a wave does not
// stop its spawning routine: a routine still pausing when its wave ends carries on with the next
// wave's count and pauses. Deaths after the last wave, and a spawning step with no wave current,
// change nothing. A scene without spawners or templates, or with fewer than three profiles,
// spawns nothing (a log line).
#include <string>
#include <vector>

#include "common/GameCommon.h"
#include "enemies/EnemyControllerProfile.h"

namespace qm::engine {
class UiText;
}

namespace qm::game {

class NpcSpawner;

// One authored wave, shared scene data: spawning the boss clears isBossEnemyAvailable in the
// record itself.
struct EnemyWaveInfo {
  std::string waveName;  // authored label
  int waveIndex = 0;     // shown as waveIndex + 1
  int waveEnemies = 0;   // ordinary enemies spawned, and the deaths that end the wave
  bool isBossEnemyAvailable = false;
  Ref<SceneObject> bossEnemy;  // template
  float waveStartTime = 0;     // scaled seconds before the first spawn
  float minGenrateRate = 0;    // scaled seconds: shortest pause after a spawn
  float maxGenrateRate = 0;    // scaled seconds: longest pause after a spawn

  void VisitFields(FieldVisitor& v) {
    v.Field("waveName", waveName);
    v.Field("waveIndex", waveIndex);
    v.Field("waveEnemies", waveEnemies);
    v.Field("isBossEnemyAvailable", isBossEnemyAvailable);
    v.Field("bossEnemy", bossEnemy);
    v.Field("waveStartTime", waveStartTime);
    v.Field("minGenrateRate", minGenrateRate);
    v.Field("maxGenrateRate", maxGenrateRate);
  }
};

class ZombieWaveController : public Component {
  QM_COMPONENT(ZombieWaveController, Component)
 public:
  static constexpr int PROFILES_USED = 3;

  std::vector<EnemyControllerProfile> controllers;  // entries 0, 1, 2 are used
  std::vector<Ref<SceneObject>> enemies;            // templates, one drawn per spawn
  std::vector<Ref<NpcSpawner>> spawners;
  std::vector<EnemyWaveInfo> enemyWaves;  // in playing order
  Ref<engine::UiText> txt_WaveIndex;
  int currentWaveIndex = 0;
  int enemiesKilledCount = 0;
  static inline Ref<ZombieWaveController> instance;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // The wave being played, or null before the first and after the last.
  EnemyWaveInfo* currentWave() { return currentWave_; }
  bool finished() const { return finished_; }

  // A ragdoll death: identity is the enemy's name, "Boss" for a boss.
  void EnemyDie(std::string identity);
  // Plays the current wave: waits t scaled seconds, shows its number, spawns its enemies.
  Routine WaitBeforeGenerateWave(float t);
  void GenerateEnemy();
  void GenerateWave();
  // The profile entry for a draw r in 0..14: 0 for 0..5, 1 for 6..10, 2 for 11..14.
  static int ProfileForDraw(int r);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  bool CanSpawn() const;
  NpcSpawner* RandomSpawner();
  void StartWave();

  EnemyWaveInfo* currentWave_ = nullptr;
  bool finished_ = false;
};

}  // namespace qm::game

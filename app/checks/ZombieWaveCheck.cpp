// A zombie arena can play its waves: it has spawners and enemy templates to draw from, the three
// controller profiles a spawn draws among, at least one wave, a pause range whose shortest pause
// is not longer than its longest, and a boss template for every wave that ends with a boss.
// Without these the waves spawn nothing, or a wave never ends.
#include <fmt/core.h>

#include "app/checks/DataCheck.h"
#include "enemies/NpcSpawner.h"
#include "session/ZombieWaveController.h"

namespace qm::app {
namespace {

using game::ZombieWaveController;

// Entries of a reference list that name nothing (written as null).
template <class T>
void CheckEntries(DataCheckContext& context, const CheckedFile& file,
                  const ZombieWaveController& waves, const char* field,
                  const std::vector<engine::Ref<T>>& list, const char* what) {
  if (list.empty())
    context.Report(file, waves, field, fmt::format("no {}: the waves spawn nothing", what));
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list[i]) context.Report(file, waves, fmt::format("{}[{}]", field, i), "names nothing");
}

void CheckWave(DataCheckContext& context, const CheckedFile& file,
               const ZombieWaveController& waves, std::size_t index) {
  const game::EnemyWaveInfo& wave = waves.enemyWaves[index];
  const std::string field = fmt::format("enemyWaves[{}]", index);
  if (wave.minGenrateRate > wave.maxGenrateRate)
    context.Report(file, waves, field + ".minGenrateRate",
                   fmt::format("the shortest pause {} s is longer than maxGenrateRate {} s",
                               wave.minGenrateRate, wave.maxGenrateRate));
  if (wave.isBossEnemyAvailable && !wave.bossEnemy)
    context.Report(file, waves, field + ".bossEnemy",
                   "the wave ends with a boss but names no boss template");
}

void CheckZombieWaves(DataCheckContext& context) {
  context.ForEach<ZombieWaveController>([&](const CheckedFile& file, ZombieWaveController& waves) {
    CheckEntries(context, file, waves, "spawners", waves.spawners, "spawner");
    CheckEntries(context, file, waves, "enemies", waves.enemies, "enemy template");
    const std::size_t profiles = waves.controllers.size();
    if (profiles < ZombieWaveController::PROFILES_USED)
      context.Report(
          file, waves, "controllers",
          fmt::format("{} {}, but a spawn draws among {}", profiles,
                      profiles == 1 ? "profile" : "profiles", ZombieWaveController::PROFILES_USED));
    if (waves.enemyWaves.empty())
      context.Report(file, waves, "enemyWaves", "no wave: the arena never ends");
    for (std::size_t i = 0; i < waves.enemyWaves.size(); ++i)
      CheckWave(context, file, waves, i);
  });
}

}  // namespace

QM_DATA_CHECK(CheckZombieWaves)

}  // namespace qm::app

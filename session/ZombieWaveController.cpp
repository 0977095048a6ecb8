/*
 * Plays the authored waves as a chain with two independent sides. StartWave points currentWave_ at
 * an entry of enemyWaves and starts a timed routine that spawns through GenerateEnemy; death
 * reports arrive in EnemyDie, which decides when GenerateWave moves on. Both sides read
 * currentWave_, which is null when no wave is current, so each checks it before use. It points
 * into the vector itself, so enemyWaves must not be resized while a wave is being played.
 */
#include "session/ZombieWaveController.h"

#include "enemies/NpcSpawner.h"
#include "engine/ui/UiText.h"
#include "session/GameController.h"

namespace qm::game {

namespace {

constexpr int PROFILE_DRAWS = 15;  // r in 0..14
constexpr int LAST_DRAW_OF_FIRST = 5;
constexpr int LAST_DRAW_OF_SECOND = 10;

}  // namespace

void ZombieWaveController::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("controllers", controllers);
  v.Field("enemies", enemies);
  v.Field("spawners", spawners);
  v.Field("enemyWaves", enemyWaves);
  v.Field("txt_WaveIndex", txt_WaveIndex);
  v.Field("currentWaveIndex", currentWaveIndex);
  v.Field("enemiesKilledCount", enemiesKilledCount);
}

void ZombieWaveController::DescribeMethods(MethodTable& m) {
  m.Method("EnemyDie", &ZombieWaveController::EnemyDie);
  m.Method("GenerateEnemy", &ZombieWaveController::GenerateEnemy);
  m.Method("GenerateWave", &ZombieWaveController::GenerateWave);
  m.Routine("WaitBeforeGenerateWave", &ZombieWaveController::WaitBeforeGenerateWave);
}

// Of the 15 draws, 6 give profile 0, 5 give profile 1 and 4 give profile 2, so lower entries come
// up a little more often. A draw of 10 fails the first test, passes the second and returns 1.
int ZombieWaveController::ProfileForDraw(int r) {
  if (r <= LAST_DRAW_OF_FIRST) return 0;
  if (r <= LAST_DRAW_OF_SECOND) return 1;
  return 2;
}

void ZombieWaveController::OnCreate() {
  instance = this;
}

void ZombieWaveController::OnStart() {
  QM_FAIL_IF(enemyWaves.empty(), "waves", "{}: no waves, nothing will spawn", object().Path());
  QM_FAIL_IF(!CanSpawn(), "waves",
             "{}: the waves need spawners, enemy templates and {} profiles (has {}, {}, {}); "
             "nothing will spawn",
             object().Path(), PROFILES_USED, spawners.size(), enemies.size(), controllers.size());
  // The starting index is a scene field, so it is forced into range: with three waves, 7 becomes 2
  // and -1 becomes 0. The empty check above must come first, since std::clamp needs an upper bound
  // that is not below the lower one.
  currentWaveIndex = std::clamp(currentWaveIndex, 0, static_cast<int>(enemyWaves.size()) - 1);
  StartWave();
}

// One filled slot in each list is enough here. A random draw can still land on an empty slot,
// which GenerateEnemy checks for itself.
bool ZombieWaveController::CanSpawn() const {
  bool anySpawner = false;
  for (const Ref<NpcSpawner>& spawner : spawners)
    anySpawner = anySpawner || spawner;
  bool anyTemplate = false;
  for (const Ref<SceneObject>& original : enemies)
    anyTemplate = anyTemplate || original;
  return anySpawner && anyTemplate && controllers.size() >= PROFILES_USED;
}

void ZombieWaveController::StartWave() {
  currentWave_ = &enemyWaves[static_cast<std::size_t>(currentWaveIndex)];
  StartRoutine(WaitBeforeGenerateWave(currentWave_->waveStartTime), "WaitBeforeGenerateWave");
}

Routine ZombieWaveController::WaitBeforeGenerateWave(float t) {
  co_await Seconds(t);
  // The wave may have changed or ended during the wait, so the pointer is tested again after it.
  if (!currentWave_) co_return;
  if (engine::UiText* text = txt_WaveIndex.get()) {
    text->SetText(std::to_string(currentWave_->waveIndex + 1));
    text->object().SetShown(true);
  }
  // The wave is read afresh at every step: a step after the wave ended plays the next one's.
  for (int i = 0; currentWave_ && i < currentWave_->waveEnemies; ++i) {
    GenerateEnemy();
    if (!currentWave_) co_return;
    co_await Seconds(
        engine().random().Range(currentWave_->minGenrateRate, currentWave_->maxGenrateRate));
  }
}

NpcSpawner* ZombieWaveController::RandomSpawner() {
  if (spawners.empty()) return nullptr;
  return spawners[static_cast<std::size_t>(
                      engine().random().Range(0, static_cast<int>(spawners.size())))]
      .get();
}

void ZombieWaveController::GenerateEnemy() {
  QM_FAIL_IF(!currentWave_ || !CanSpawn(), "waves", "spawn skipped: no wave or nothing to spawn");
  NpcSpawner* spawner = RandomSpawner();
  SceneObject* original = enemies[static_cast<std::size_t>(
                                      engine().random().Range(0, static_cast<int>(enemies.size())))]
                              .get();
  // The index stays in range because ProfileForDraw returns at most 2 and CanSpawn requires at
  // least three profiles.
  const EnemyControllerProfile& profile = controllers[static_cast<std::size_t>(
      ProfileForDraw(engine().random().Range(0, PROFILE_DRAWS)))];
  QM_FAIL_IF(!spawner || !original, "waves", "spawn skipped: an empty spawner or template slot");
  spawner->Spawn(original, &profile);
}

void ZombieWaveController::EnemyDie(std::string identity) {
  Log::Debug("waves", "death reported: {}", identity);
  QM_FAIL_IF(!currentWave_, "waves", "death of {} ignored: no wave is being played", identity);
  if (identity == "Boss") {
    GenerateWave();
    return;
  }
  enemiesKilledCount += 1;
  // Equality lets the wave's total trigger once: with waveEnemies at 8, the eighth death goes on
  // to the boss or the next wave, and a ninth reported while the boss lives returns here.
  if (enemiesKilledCount != currentWave_->waveEnemies) return;
  if (currentWave_->isBossEnemyAvailable) {
    NpcSpawner* spawner = RandomSpawner();
    QM_FAIL_IF(!spawner || !currentWave_->bossEnemy, "waves",
               "wave {}: no spawner or boss template, the boss does not come",
               currentWave_->waveIndex + 1);
    currentWave_->isBossEnemyAvailable = false;
    spawner->Spawn(currentWave_->bossEnemy.get(), nullptr);
    return;
  }
  GenerateWave();
}

void ZombieWaveController::GenerateWave() {
  // After the last wave the pointer stays null, which makes EnemyDie ignore later deaths and ends
  // a spawning routine that is still pausing. Otherwise StartWave sets it again within this same
  // call.
  currentWave_ = nullptr;
  enemiesKilledCount = 0;
  if (currentWaveIndex >= static_cast<int>(enemyWaves.size()) - 1) {
    finished_ = true;
    if (GameController* session = GameController::instance.get())
      session->setMissionCompleted();
    else
      Log::Debug("waves", "the last wave is over but there is no session controller");
    return;
  }
  currentWaveIndex += 1;
  StartWave();
}

QM_REGISTER_COMPONENT(ZombieWaveController)

}  // namespace qm::game

#include "session/GameStart.h"

#include <fmt/core.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/RunSummary.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "services/AnalyticsSession.h"
#include "session/GameController.h"
#include "session/GamePrefs.h"
#include "session/Globals.h"
#include "session/LevelController.h"

namespace qm::game {

bool StartPersistentObjects(Engine& engine) {
  if (!GamePrefs::instance && !engine.scenes().Load(STARTUP_SCENE)) {
    Log::Error("session", "cannot load the start-up scene {}", STARTUP_SCENE);
    return false;
  }
  // One frame lets them start: GamePrefs writes the first-run defaults.
  if (GamePrefs::instance && !GamePrefs::instance->started()) engine.StepFrame();
  return true;
}

int CampaignLevelCount(Engine& engine) {
  const std::filesystem::path file = engine.scenes().FileOf(CAMPAIGN_SCENE);
  if (file.empty()) return 0;
  std::vector<SceneObject*> roots;
  std::string error;
  if (!engine::SceneLoader(engine, file).Build(roots, error)) return 0;
  int count = 0;
  for (SceneObject* root : roots)
    if (const GameController* gc = root->GetInChildren<GameController>(/*includeInactive=*/true))
      count = static_cast<int>(gc->levels.size());
  for (SceneObject* root : roots)
    engine.DestroyNow(*root);
  return count;
}

std::string StartProblem(Engine& engine, std::string_view mode, int level) {
  if (mode == "Campaign") {
    const int count = CampaignLevelCount(engine);
    if (count == 0)
      return fmt::format("there is no campaign: the scene {} lists no level", CAMPAIGN_SCENE);
    if (level < 1 || level > count)
      return fmt::format("the campaign has levels 1 to {} only", count);
    return {};
  }
  return fmt::format("there is no game mode \"{}\"", mode);
}

bool StartCampaignLevel(Engine& engine, int level) {
  if (level < 1) {
    Log::Error("session", "there is no campaign level {}", level);
    return false;
  }
  if (!StartPersistentObjects(engine)) return false;
  GamePrefs::SetStringGameKeyValue(GamePrefs::gameModeKey, "Campaign");
  Globals::currentLevelNumber = level;
  Globals::levelsFailedOnTrot = 0;
  AnalyticsSession::MissionBegin(AnalyticsSession::MissionId(false, level));
  if (!engine.scenes().Load(CAMPAIGN_SCENE)) {
    Log::Error("session", "cannot load the gameplay scene {}", CAMPAIGN_SCENE);
    return false;
  }
  return true;
}

bool StartZombieLevel(Engine& engine, int level) {
  if (!StartPersistentObjects(engine)) return false;
  GamePrefs::SetStringGameKeyValue(GamePrefs::gameModeKey, "Zombies");
  Globals::currentLevelNumber = level;
  Globals::levelsFailedOnTrot = 0;
  if (!engine.scenes().Load(ZOMBIE_MODE_SCENE)) {
    Log::Error("session", "cannot load the zombie scene {}", ZOMBIE_MODE_SCENE);
    return false;
  }
  const std::string arena = "Arenas/Arena" + std::to_string(level);
  if (level < 1 || !engine.FindByPath(arena)) {
    Log::Error("session", "{} has no zombie arena {} (no object {})", ZOMBIE_MODE_SCENE, level,
               arena);
    return false;
  }
  AnalyticsSession::MissionBegin(AnalyticsSession::MissionId(true, level));
  return true;
}

namespace {

// The end-of-run line names the session's result, the kills, the head shots and the Dollars.
void SessionSummary(Engine& /*engine*/, engine::RunSummary& summary) {
  GameController* gc = GameController::instance.get();
  if (!gc) return;
  summary.Add("result", std::string(SessionResultName(gc->result())));
  summary.Add("level", Globals::currentLevelNumber);
  summary.Add("kills", gc->level ? gc->level->enemiesKilled : 0);
  summary.Add("headShots", gc->headShots);
  summary.Add("dollars", GamePrefs::GetIntegerGameKeyValue(GamePrefs::gameCashKey));
}

[[maybe_unused]] const bool sessionSummaryRegistered =
    engine::RunSummary::RegisterProvider("session", SessionSummary);

}  // namespace

}  // namespace qm::game

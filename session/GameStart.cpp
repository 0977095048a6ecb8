/*
 * Checks whether a requested start can be played, and carries it out. StartProblem builds scenes
 * without showing them and compares the level asked for with the numbers found there. The two
 * start functions bring up the persistent objects, write the mode to the preferences and the level
 * to Globals, then load the gameplay scene. That order matters: the scene's controller builds its
 * level at creation from this state. A summary provider, registered apart from any start, reports
 * the controller's numbers when a run ends.
 */
#include "session/GameStart.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/RunSummary.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneSwitcher.h"
#include "services/AnalyticsSession.h"
#include "session/GameController.h"
#include "session/GamePrefs.h"
#include "session/Globals.h"
#include "session/LevelController.h"

namespace qm::game {

// A live GamePrefs::instance is the sign that the start-up scene has run, so a second start in the
// same process keeps the objects it has. The instance is tested again after the load, because the
// load is what creates it.
bool StartPersistentObjects(Engine& engine) {
  if (!GamePrefs::instance && !engine.scenes().Load(STARTUP_SCENE)) {
    Log::Error("session", "cannot load the start-up scene {}", STARTUP_SCENE);
    return false;
  }
  // One frame lets them start: GamePrefs writes the first-run defaults.
  if (GamePrefs::instance && !GamePrefs::instance->started()) engine.StepFrame();
  return true;
}

namespace {

// Builds a listed scene without showing it, hands its roots to `read` and throws it away. False,
// with the line a load would log, when the scene is not listed or does not build.
bool ReadScene(Engine& engine, std::string_view name,
               const std::function<void(const std::vector<SceneObject*>&)>& read,
               std::string& error) {
  // An empty path is the scene list's answer for a name it does not hold.
  const std::filesystem::path file = engine.scenes().FileOf(name);
  if (file.empty()) {
    error = fmt::format("there is no scene named \"{}\" in the scene list", name);
    return false;
  }
  std::vector<SceneObject*> roots;
  if (!engine::SceneLoader(engine, file).Build(roots, error)) return false;
  // The roots are destroyed right after this call, so `read` must copy out what it needs and keep
  // no pointer; both callers take plain numbers.
  read(roots);
  for (SceneObject* root : roots)
    engine.DestroyNow(*root);
  return true;
}

}  // namespace

// The level number comes from the slot, not from a name: with slots 0 and 2 filled and slot 1
// empty, the result is 1 and 3.
std::vector<int> CampaignLevels(Engine& engine, std::string& error) {
  std::vector<int> levels;
  ReadScene(
      engine, CAMPAIGN_SCENE,
      [&](const std::vector<SceneObject*>& roots) {
        for (SceneObject* root : roots)
          if (const GameController* gc = root->GetInChildren<GameController>(true))
            for (std::size_t i = 0; i < gc->levels.size(); ++i)
              if (gc->levels[i]) levels.push_back(static_cast<int>(i) + 1);
      },
      error);
  return levels;
}

namespace {

// "1 to 7 and 10": runs of numbers.
std::string Runs(const std::vector<int>& numbers) {
  // Expects ascending numbers without repeats, since a run grows only while the next number is
  // exactly one higher. For 1, 2, 3, 5, 7, 8 the runs are "1 to 3", "5" and "7 to 8", joined as "1
  // to 3, 5 and 7 to 8".
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t end = i;
    while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1)
      ++end;
    runs.push_back(end == i ? std::to_string(numbers[i])
                            : fmt::format("{} to {}", numbers[i], numbers[end]));
    i = end + 1;
  }
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i)
    text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
  return text;
}

}  // namespace

namespace {

// The arena numbers of the zombie scene: its objects "Arenas/ArenaN", read without playing.
std::vector<int> ZombieArenas(Engine& engine, std::string& error) {
  std::vector<int> arenas;
  ReadScene(
      engine, ZOMBIE_MODE_SCENE,
      [&](const std::vector<SceneObject*>& roots) {
        for (SceneObject* root : roots) {
          if (root->name != "Arenas") continue;
          for (const engine::Transform* child : root->transform().children()) {
            const std::string& name = child->object().name;
            int number = 0;
            const char* digits = name.data() + 5;
            // The digits must reach the end of the name, so "Arena12" gives 12 and "Arena3b" is
            // skipped. A bare "Arena" passes the end test with nothing parsed, and a number too
            // large for int leaves `number` at 0; the test for a positive number drops both.
            if (name.starts_with("Arena") &&
                std::from_chars(digits, name.data() + name.size(), number).ptr ==
                    name.data() + name.size() &&
                number > 0)
              arenas.push_back(number);
          }
        }
      },
      error);
  // Runs needs sorted numbers without repeats, and two names can give the same one: "Arena2" and
  // "Arena02" both read as 2.
  std::sort(arenas.begin(), arenas.end());
  arenas.erase(std::unique(arenas.begin(), arenas.end()), arenas.end());
  return arenas;
}

}  // namespace

std::string StartProblem(Engine& engine, std::string_view mode, int level) {
  const bool zombies = mode == "Zombies";
  if (!zombies && mode != "Campaign") return fmt::format("there is no game mode \"{}\"", mode);
  // The start-up scene comes first in every start; a fault in it would stop the start later.
  if (std::string problem = engine.scenes().LoadProblem(STARTUP_SCENE); !problem.empty())
    return problem;
  std::string problem;
  const std::vector<int> levels =
      zombies ? ZombieArenas(engine, problem) : CampaignLevels(engine, problem);
  // A scene that could not be read also gives an empty list, so its error is returned before the
  // list is judged empty.
  if (!problem.empty()) return problem;
  if (levels.empty())
    return zombies
               ? fmt::format("the scene {} has no zombie arena", ZOMBIE_MODE_SCENE)
               : fmt::format("there is no campaign: the scene {} lists no level", CAMPAIGN_SCENE);
  // With levels 1, 2, 3 and 5 built, asking for 4 gives "the campaign has levels 1 to 3 and 5
  // only".
  if (std::find(levels.begin(), levels.end(), level) == levels.end())
    return fmt::format("the {} has {} {} only", zombies ? "zombie mode" : "campaign",
                       zombies ? (levels.size() == 1 ? "arena" : "arenas") : "levels",
                       Runs(levels));
  return {};
}

bool StartCampaignLevel(Engine& engine, int level) {
  // This turns away numbers below 1 and nothing more; whether slot N holds a level is what
  // StartProblem answers beforehand.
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
  // The arena can be looked up only once the scene is loaded. When this check fails, the zombie
  // scene is therefore already up, with the mode and level already set.
  const std::string arena = "Arenas/Arena" + std::to_string(level);
  if (level < 1 || !engine.FindByPath(arena)) {
    Log::Error("session", "{} has no zombie arena {} (no object {})", ZOMBIE_MODE_SCENE, level,
               arena);
    return false;
  }
  // Reported after the arena check, so a start refused for a missing arena begins no mission.
  AnalyticsSession::MissionBegin(AnalyticsSession::MissionId(true, level));
  return true;
}

namespace {

// The end-of-run line names the session's result, the kills, the head shots and the Dollars.
void SessionSummary(Engine& /*engine*/, engine::RunSummary& summary) {
  // Without a live controller the summary gets no session entries at all, rather than zeros.
  GameController* gc = GameController::instance.get();
  if (!gc) return;
  summary.Add("result", std::string(SessionResultName(gc->result())));
  summary.Add("level", Globals::currentLevelNumber);
  summary.Add("kills", gc->level ? gc->level->enemiesKilled : 0);
  summary.Add("headShots", gc->headShots);
  summary.Add("dollars", GamePrefs::GetIntegerGameKeyValue(GamePrefs::gameCashKey));
}

// The constant exists for its initializer, which registers the provider during static
// initialization; its value is not read, hence the attribute.
[[maybe_unused]] const bool sessionSummaryRegistered =
    engine::RunSummary::RegisterProvider("session", SessionSummary);

}  // namespace

}  // namespace qm::game

// A campaign-scale frame: the benchmark level (BenchLevel.h) played with the game's soldiers.
// Campaign level 10 starts as a player would start it; its own geometry, soldiers and surface
// are hidden and the benchmark level is built in their place. N soldiers (default 200) copied
// from npc/Soldier stand on open floor, each hunting the player: they see, chase and shoot
// with their whole mind (enemies/NpcAI), paths, sight rays and shots through the engine. The
// player (invulnerable, so the run lasts) walks the 15 m circle and sweeps the hit-scan fan of
// 10 rays of 100 m every frame. 3600 frames at 60 Hz, fixed seed; the line printed is the
// agents case's of quellmark_nav_bench, so the two compare directly.
//
// Usage: quellmark_campaign_bench [npcCount...]   (default 200)
// The level file: $QM_BENCH_LEVEL, else the build's default path; skipped when missing.
#include <glm/geometric.hpp>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "enemies/NpcAI.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/Navigation.h"
#include "player/PlayerCharacter.h"
#include "session/GameController.h"
#include "session/GameStart.h"
#include "session/Globals.h"
#include "session/LevelController.h"

using namespace qm;
using namespace qm::bench;

namespace {

constexpr int LEVEL = 10;  // the depot: a level whose soldiers the NPC benchmark also uses

// The player's side of the scenario, run in the OnFrame pass of every frame.
class CampaignDriver : public engine::Component {
  QM_COMPONENT(CampaignDriver, engine::Component)
 public:
  engine::SceneObject* player = nullptr;
  int frame = 0;
  long hitScanHits = 0;

 protected:
  void OnFrame() override {
    const glm::vec3 position = PlayerPosition(frame);
    player->transform().SetPosition(position);
    hitScanHits += PlayerHitScanFan(engine().Service<engine::PhysicsWorld>(),
                                    position + glm::vec3(0, EYE_HEIGHT, 0), frame);
    ++frame;
  }
};
QM_REGISTER_COMPONENT(CampaignDriver)

// Everything the level brought (geometry, soldiers, its surface) goes out of the scene; the
// level's controller stays, so the game goes on as in any level.
void HideTheLevelsOwnObjects(engine::SceneObject& levelRoot) {
  for (engine::Transform* child : levelRoot.transform().children())
    child->object().SetShown(false);
  if (auto* surface = levelRoot.Get<engine::NavSurface>()) surface->SetEnabled(false);
}

void RunCampaign(const std::vector<Box>& boxes, int npcCount) {
  game::Globals::Reset();
  engine::EngineConfig config;
  config.seed = SEED;
  engine::Engine engine(config);
  std::error_code ec;
  std::filesystem::path cacheDir = std::filesystem::read_symlink("/proc/self/exe", ec);
  cacheDir = (ec ? std::filesystem::temp_directory_path() : cacheDir.parent_path()) /
             "campaign-bench-cache";
  std::filesystem::remove_all(cacheDir, ec);  // every run bakes from scratch
  engine.Service<engine::Navigation>().SetCacheDirectory(cacheDir);
  if (!engine.scenes().Load(game::STARTUP_SCENE) || !game::StartCampaignLevel(engine, LEVEL)) {
    std::printf("quellmark campaign=%d skipped: level %d did not start\n", npcCount, LEVEL);
    return;
  }
  engine.StepFrame();
  game::GameController* gc = game::GameController::instance.get();
  engine::SceneObject* soldier = engine.templates().Get("npc/Soldier");
  if (!gc || !gc->level || !gc->fpsPlayer || !soldier) {
    std::printf("quellmark campaign=%d skipped: no player, level or soldier\n", npcCount);
    return;
  }
  HideTheLevelsOwnObjects(gc->level->object());
  engine::SceneObject& level = BuildLevel(engine, boxes, npcCount + 8);
  engine::NavSurface& surface = *level.Get<engine::NavSurface>();
  if (!surface.EnsureBuilt()) {
    std::printf("quellmark campaign=%d skipped: the level did not bake\n", npcCount);
    return;
  }
  const double bakeMs = surface.buildMilliseconds();

  engine::SceneObject* player = gc->fpsPlayer.get();
  if (auto* character = player->Get<game::PlayerCharacter>()) character->invulnerable = true;
  player->transform().SetPosition(PlayerPosition(0));
  CampaignDriver& driver = engine.CreateObject("Driver").Add<CampaignDriver>();
  driver.player = player;
  engine::Random placement(SEED + static_cast<std::uint64_t>(npcCount));
  std::vector<engine::Ref<engine::NavAgent>> agents;  // a dead soldier's reads as empty
  for (int i = 0; i < npcCount; ++i) {
    engine::SceneObject* npc =
        engine.CreateCopy(*soldier, &gc->level->object(), OpenFloorPoint(placement, boxes),
                          engine::EulerToQuat({0, 90, 0}));
    auto* brain = npc ? npc->Get<game::NpcAI>() : nullptr;
    if (!brain) continue;
    brain->huntPlayer = true;
    agents.emplace_back(npc->Get<engine::NavAgent>());
  }

  // Mean distance (metres) from the soldiers to the player: it falls as they close in.
  const auto meanDistance = [&] {
    double sum = 0;
    int counted = 0;
    for (const engine::Ref<engine::NavAgent>& agent : agents) {
      if (!agent) continue;
      sum += glm::distance(agent->transform().position(), player->transform().position());
      ++counted;
    }
    return counted ? sum / counted : 0.0;
  };
  const double distanceBefore = meanDistance();

  std::vector<double> frameMs;
  const double totalS = TimeFrames(engine, FRAMES, frameMs);
  int walking = 0;
  for (const engine::Ref<engine::NavAgent>& agent : agents)
    walking += agent && agent->onMesh() ? 1 : 0;
  PrintRunLine("campaign", npcCount, frameMs, totalS, bakeMs);
  std::printf(
      "  (soldiers on the mesh %d/%d, mean distance to the player %.1f m then %.1f m, hit-scan "
      "hits %ld)\n",
      walking, npcCount, distanceBefore, meanDistance(), driver.hitScanHits);
  std::fflush(stdout);
  game::Globals::Reset();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path file = LevelFile();
  std::vector<Box> boxes;
  if (!ReadLevel(file, boxes)) {
    std::printf("quellmark campaign benchmark skipped: no level file at %s\n", file.c_str());
    return 0;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  const std::vector<int> counts = CountsFromArguments(argc, argv, {200});
  for (int count : counts)
    RunCampaign(boxes, count);
  return 0;
}

// Cost of one frame of the depot level (campaign level 10) with N soldiers patrolling its route
// round the wall and looking out for targets every 0.3 s (sight test, registry search), the
// player out of their reach; N = 0 is the level's own frame, the baseline of the same run.
#include <benchmark/benchmark.h>

#include "enemies/EnemySoldierAI.h"
#include "enemies/NpcAI.h"
#include "enemies/WaypointGroup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/math/Rotation.h"
#include "player/PlayerCharacter.h"
#include "session/GameController.h"
#include "session/GameStart.h"
#include "session/Globals.h"
#include "session/LevelController.h"

namespace {

using namespace qm;

constexpr float ROUTE_X = 44;  // the first waypoint of the depot's patrol route

void BM_DepotLevelFrameWithPatrollingNpcs(benchmark::State& state) {
  game::Globals::Reset();
  engine::Engine engine;
  if (!engine.scenes().Load(game::STARTUP_SCENE) || !game::StartCampaignLevel(engine, 10)) {
    state.SkipWithError("the depot level did not start");
    return;
  }
  engine.StepFrame();
  game::GameController* gc = game::GameController::instance.get();
  engine::SceneObject* route = engine.FindByPath("Levels/Level10/PatrolRoute");
  engine::SceneObject* soldier = engine.templates().Get("npc/Soldier");
  if (!gc || !gc->level || !route || !soldier) {
    state.SkipWithError("the depot level lacks its player, route or soldier template");
    return;
  }
  gc->fpsPlayer->transform().SetPosition({-20, 1, -30});  // beyond every NPC's reach
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    // A block of 5 × 10 on the near side of the wall, 1.2 m apart.
    glm::vec3 at{ROUTE_X - 6 + 1.2f * static_cast<float>(i % 5), 0,
                 -12 + 1.2f * static_cast<float>(i / 5)};
    engine::SceneObject* npc =
        engine.CreateCopy(*soldier, &gc->level->object(), at, engine::EulerToQuat({0, 90, 0}));
    auto* brain = npc->Get<game::NpcAI>();
    brain->waypointGroup = route->Get<game::WaypointGroup>();
    brain->walkSpeed = 1.5f;
  }
  engine.StepSeconds(3);  // all set going and walking
  for (auto _ : state)
    engine.StepFrame();
  state.counters["npcs"] = count;
  game::Globals::Reset();
}
BENCHMARK(BM_DepotLevelFrameWithPatrollingNpcs)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Cost of one frame of the squad's yard (campaign level 12) with S squad soldiers and N NPCs
// added: the soldiers alerted, running their routines and firing bullets that sweep their
// flight, the NPCs standing watch; the player hit but never dying. S = N = 0 is the
// level's own frame (its six soldiers alerted), the baseline of the same run.
void BM_SquadLevelFrameWithSoldiersAndNpcs(benchmark::State& state) {
  game::Globals::Reset();
  engine::Engine engine;
  if (!engine.scenes().Load(game::STARTUP_SCENE) || !game::StartCampaignLevel(engine, 12)) {
    state.SkipWithError("the squad level did not start");
    return;
  }
  engine.StepFrame();
  game::GameController* gc = game::GameController::instance.get();
  engine::SceneObject* soldier = engine.templates().Get("npc/SquadSoldier");
  engine::SceneObject* npc = engine.templates().Get("npc/Soldier");
  if (!gc || !gc->level || !soldier || !npc) {
    state.SkipWithError("the squad level lacks its player or a template");
    return;
  }
  const int soldiers = static_cast<int>(state.range(0));
  const int npcs = static_cast<int>(state.range(1));
  for (int i = 0; i < soldiers; ++i) {
    // A block of 5 × 4 on the west side of the yard, 1.5 m apart, facing the player's start.
    glm::vec3 at{-16 + 1.5f * static_cast<float>(i % 5), 0, 4 + 1.5f * static_cast<float>(i / 5)};
    engine::SceneObject* copy =
        engine.CreateCopy(*soldier, &gc->level->object(), at, engine::EulerToQuat({0, 180, 0}));
    auto* brain = copy->Get<game::EnemySoldierAI>();
    brain->TypeOfEnemies = i % 2 == 0 ? game::Enemies::Ranger : game::Enemies::Commandor;
    brain->CurrentBehave = game::Behave::STANDING;
  }
  for (int i = 0; i < npcs; ++i) {
    // A block of 5 × 6 on the east side.
    glm::vec3 at{8 + 1.5f * static_cast<float>(i % 5), 0, 4 + 1.5f * static_cast<float>(i / 5)};
    engine::SceneObject* copy =
        engine.CreateCopy(*npc, &gc->level->object(), at, engine::EulerToQuat({0, 180, 0}));
    copy->Get<game::NpcAI>()->standWatch = true;
  }
  engine.StepSeconds(1.5);  // every soldier set up
  gc->fpsPlayer->Get<game::PlayerCharacter>()->hitPoints = 1e9f;
  for (game::EnemySoldierAI* squad : engine.FindAll<game::EnemySoldierAI>())
    squad->getAlert();
  engine.StepSeconds(3);  // into their routines, bullets in flight
  for (auto _ : state)
    engine.StepFrame();
  state.counters["soldiers"] = soldiers;
  state.counters["npcs"] = npcs;
  game::Globals::Reset();
}
BENCHMARK(BM_SquadLevelFrameWithSoldiersAndNpcs)
    ->Args({0, 0})
    ->Args({20, 0})
    ->Args({0, 30})
    ->Args({20, 30})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

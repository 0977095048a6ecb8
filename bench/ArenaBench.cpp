// The zombie arena at full strength, beside what the same frames cost on the bare libraries.
// Arena 1 of the zombie mode starts as `--mode Zombies --level 1` starts it (GamePlayZombies);
// its wave controller spawns through its own GenerateEnemy (a random spawner, zombie template
// and speed profile each) one zombie every 5 frames until N (default 200) are alive, and tops
// them up to N should one fall. They hunt the player, who stands where the arena puts it
// (invulnerable, so the run lasts) and sweeps the campaign case's hit-scan fan of 10 rays of
// 100 m every frame. After 2 s more, 3600 frames at 60 Hz are timed in 12 rounds of 300, each
// round the game's frames first, recording what our layer hands to Bullet and Detour, then the
// same frames played again on the bare libraries in this process:
// - physics: a Bullet world of its own holding copies of our world's objects (the same shapes,
//   masses, kinds and colliding pairs), each pose ours pushes put in as a program on Bullet
//   alone would put it, stepped with the same dt, and the same rays, sweeps and overlap tests
//   made between the steps with Bullet's own callbacks;
// - navigation: a dtCrowd of its own on a copy of the arena's baked tile, with our crowd's
//   capacity, avoidance and filter, its agents added where ours stood with the same
//   parameters, given the same move requests and updated with the same dt.
// So ours minus bare is what our layer and the game cost on top of the libraries. Our frame
// times leave out the recording itself (timed apart). The line printed for each side is the
// agents case's of quellmark_nav_bench with the longest frame and the real-time factor added;
// below them, what the frames held and where ours spent its time.
//
// Usage: quellmark_arena_bench [zombieCount...]   (default 200; with a count the arena fills
// in under 15 s, the first wave's own three zombies come on top of it)
#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ArenaRecorder.h"
#include "BareBullet.h"
#include "BareCrowd.h"
#include "BenchLevel.h"
#include "enemies/NpcAI.h"
#include "enemies/NpcSpawner.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSurfaceImpl.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/PlayerCharacter.h"
#include "session/GameController.h"
#include "session/GameStart.h"
#include "session/Globals.h"
#include "session/ZombieWaveController.h"

using namespace qm;
using namespace qm::bench;

namespace {

constexpr int ARENA = 1;
constexpr int SPAWN_EVERY = 5;        // frames between two spawns while filling the arena
constexpr int FILL_LIMIT = 6000;      // frames the filling may take before the run gives up
constexpr int SETTLE_FRAMES = 120;    // after the last spawn, before the timed frames
constexpr int PRIMING_FRAMES = 60;    // recorded and played bare untimed: the copies settle
constexpr int ROUNDS = 12;            // FRAMES in rounds of FRAMES / ROUNDS
constexpr float FALLBACK_EYE = 0.9f;  // metres above the player's centre, without a look object

// ---------------------------------------------------------------- the game's side

// Keeps the arena at its count of live zombies and fires the player's fan every frame.
class ArenaDriver : public engine::Component {
  QM_COMPONENT(ArenaDriver, engine::Component)
 public:
  game::ZombieWaveController* waves = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* look = nullptr;  // the player's eye, when the scene has one
  int wanted = 0;
  int frame = 0;
  long hitScanHits = 0;

  int Alive() const {
    int alive = 0;
    for (const engine::Ref<game::NpcSpawner>& spawner : waves->spawners) {
      if (!spawner) continue;
      for (const engine::Ref<game::NpcAI>& brain : spawner->Npcs)
        alive += brain && brain->enabled() ? 1 : 0;
    }
    return alive;
  }
  glm::vec3 Eye() const {
    return look ? look->transform().position()
                : player->transform().position() + glm::vec3(0, FALLBACK_EYE, 0);
  }

 protected:
  void OnFrame() override {
    if (frame % SPAWN_EVERY == 0 && Alive() < wanted) waves->GenerateEnemy();
    hitScanHits += PlayerHitScanFan(engine().Service<engine::PhysicsWorld>(), Eye(), frame);
    ++frame;
  }
};
QM_REGISTER_COMPONENT(ArenaDriver)

// ---------------------------------------------------------------- the run

struct Sides {
  std::vector<double> ours, barePhysics, bareCrowd, bare;
  double oursS = 0, barePhysicsS = 0, bareCrowdS = 0;
};

// Plays the round's recorded frames on the bare libraries, timing each frame.
void PlayRoundBare(const Recorder& recorder, BarePhysics& physics, BareCrowd& crowd, Sides* sides) {
  const std::size_t frames = recorder.frames.size();
  for (std::size_t f = 0; f < frames; ++f) {
    const std::size_t end =
        f + 1 < frames ? recorder.frames[f + 1].physics : recorder.physics.size();
    const auto start = WallClock::now();
    for (std::size_t e = recorder.frames[f].physics; e < end; ++e)
      physics.Play(recorder.physics[e], recorder.poses);
    const double ms = MillisecondsSince(start);
    if (!sides) continue;
    sides->barePhysics.push_back(ms);
    sides->barePhysicsS += ms / 1e3;
  }
  for (std::size_t f = 0; f < frames; ++f) {
    const std::size_t end = f + 1 < frames ? recorder.frames[f + 1].crowd : recorder.crowd.size();
    const auto start = WallClock::now();
    for (std::size_t e = recorder.frames[f].crowd; e < end; ++e)
      crowd.Play(recorder.crowd[e]);
    const double ms = MillisecondsSince(start);
    if (!sides) continue;
    sides->bareCrowd.push_back(ms);
    sides->bareCrowdS += ms / 1e3;
  }
}

// Steps the game `frames` frames with the recorder on; our frame times leave its hooks out.
void RunRoundOurs(engine::Engine& engine, Recorder& recorder, int frames, Sides* sides) {
  recorder.ClearRound();
  engine::FrameTimings* phases = engine.frameTimings();
  for (int f = 0; f < frames; ++f) {
    recorder.BeginFrame();
    const auto start = WallClock::now();
    engine.StepFrame();
    const double ms = MillisecondsSince(start) - recorder.overheadMs;
    if (!sides) continue;
    sides->ours.push_back(ms);
    sides->oursS += ms / 1e3;
    if (phases)
      phases->EndFrame(std::chrono::duration_cast<WallClock::duration>(
          std::chrono::duration<double, std::milli>(ms)));
  }
}

struct QueryCounts {
  long rays = 0, sweeps = 0, overlaps = 0, requests = 0, steps = 0, poses = 0;
  void Add(const Recorder& recorder) {
    poses += static_cast<long>(recorder.poses.size());
    for (const PhysicsEvent& event : recorder.physics) {
      rays += event.kind == PhysicsEvent::Kind::Ray ? 1 : 0;
      sweeps += event.kind == PhysicsEvent::Kind::Sweep ? 1 : 0;
      overlaps += event.kind == PhysicsEvent::Kind::Overlap ? 1 : 0;
    }
    for (const CrowdEvent& event : recorder.crowd)
      requests += event.kind == CrowdEvent::Kind::Request ? 1 : 0;
  }
};

// The arena started as the game starts it, with the bench's driver in it; null when it did not.
ArenaDriver* StartArena(engine::Engine& engine, int zombieCount) {
  std::error_code ec;
  std::filesystem::path cacheDir = std::filesystem::read_symlink("/proc/self/exe", ec);
  cacheDir =
      (ec ? std::filesystem::temp_directory_path() : cacheDir.parent_path()) / "arena-bench-cache";
  std::filesystem::remove_all(cacheDir, ec);  // every run bakes from scratch
  engine.Service<engine::Navigation>().SetCacheDirectory(cacheDir);
  if (!game::StartZombieLevel(engine, ARENA)) return nullptr;
  engine.StepFrame();
  game::GameController* gc = game::GameController::instance.get();
  game::ZombieWaveController* waves = game::ZombieWaveController::instance.get();
  if (!gc || !gc->fpsPlayer || !waves) return nullptr;
  engine::SceneObject* player = gc->fpsPlayer.get();
  if (auto* character = player->Get<game::PlayerCharacter>()) character->invulnerable = true;
  ArenaDriver& driver = engine.CreateObject("Driver").Add<ArenaDriver>();
  driver.waves = waves;
  driver.player = player;
  driver.look = engine.FindByPath("PlayerLook");
  driver.wanted = zombieCount;
  return &driver;
}

// Mean distance (metres) from the zombies to the player.
double MeanDistance(const ArenaDriver& driver) {
  double sum = 0;
  int counted = 0;
  for (const engine::Ref<game::NpcSpawner>& spawner : driver.waves->spawners) {
    if (!spawner) continue;
    for (const engine::Ref<game::NpcAI>& brain : spawner->Npcs) {
      if (!brain) continue;
      sum += glm::distance(brain->transform().position(), driver.player->transform().position());
      ++counted;
    }
  }
  return counted ? sum / counted : 0.0;
}

// The timed rounds, after a priming one; what the frames did is added to `counts`.
Sides TimeRounds(engine::Engine& engine, Recorder& recorder, BarePhysics& barePhysics,
                 BareCrowd& bareCrowd, engine::FrameTimings& phases, QueryCounts& counts) {
  engine.Service<RecorderHooks>().recorder = &recorder;
  engine.Service<BeforeStepHook>().recorder = &recorder;
  RunRoundOurs(engine, recorder, PRIMING_FRAMES, nullptr);
  PlayRoundBare(recorder, barePhysics, bareCrowd, nullptr);
  barePhysics.moveMs = barePhysics.stepMs = barePhysics.queryMs = 0;
  Sides sides;
  engine.SetFrameTimings(&phases);
  const long stepsBefore = recorder.steps;
  for (int round = 0; round < ROUNDS; ++round) {
    RunRoundOurs(engine, recorder, FRAMES / ROUNDS, &sides);
    PlayRoundBare(recorder, barePhysics, bareCrowd, &sides);
    counts.Add(recorder);
  }
  counts.steps = recorder.steps - stepsBefore;
  engine.SetFrameTimings(nullptr);
  engine.Service<RecorderHooks>().recorder = nullptr;
  engine.Service<BeforeStepHook>().recorder = nullptr;
  for (std::size_t f = 0; f < sides.ours.size(); ++f)
    sides.bare.push_back(sides.barePhysics[f] + sides.bareCrowd[f]);
  return sides;
}

void PrintSides(int zombieCount, const Sides& sides, double bakeMs) {
  PrintFrameLine("arena", zombieCount, sides.ours, sides.oursS, bakeMs);
  PrintFrameLine("arena_bare_physics", zombieCount, sides.barePhysics, sides.barePhysicsS, 0);
  PrintFrameLine("arena_bare_crowd", zombieCount, sides.bareCrowd, sides.bareCrowdS, 0);
  const double bareS = sides.barePhysicsS + sides.bareCrowdS;
  PrintFrameLine("arena_bare", zombieCount, sides.bare, bareS, 0);
  std::printf("quellmark arena_vs_bare median_ratio=%.2f total_ratio=%.2f\n",
              Percentile(sides.ours, 0.5) / Percentile(sides.bare, 0.5), sides.oursS / bareS);
}

void PrintWhatFramesHeld(const QueryCounts& counts, double frames,
                         engine::physics_detail::WorldImpl& world, BarePhysics& bare,
                         long hitScanHits) {
  std::printf(
      "  (per frame: %.0f poses pushed, %.2f physics steps, %.1f rays, %.2f sweeps, %.2f "
      "overlaps, %.1f crowd requests; hit-scan hits %ld, bare query hits %ld; Bullet objects %d, "
      "broadphase pairs %d (bare %d), contact manifolds %d (bare %d))\n",
      static_cast<double>(counts.poses) / frames, static_cast<double>(counts.steps) / frames,
      static_cast<double>(counts.rays) / frames, static_cast<double>(counts.sweeps) / frames,
      static_cast<double>(counts.overlaps) / frames, static_cast<double>(counts.requests) / frames,
      hitScanHits, bare.hits, world.world->getNumCollisionObjects(),
      world.world->getPairCache()->getNumOverlappingPairs(),
      bare.world().getPairCache()->getNumOverlappingPairs(), world.dispatcher->getNumManifolds(),
      bare.world().getDispatcher()->getNumManifolds());
}

void PrintWhereTimeWent(const engine::FrameTimings& phases, double frames,
                        const BarePhysics& bare) {
  std::printf(
      "  (per frame, mean: ours physics steps %.3f ms, navigation %.3f ms, game components with "
      "their queries %.3f ms; bare Bullet moves %.3f ms, steps %.3f ms, queries %.3f ms)\n",
      phases.MeanMilliseconds(engine::FramePhase::Physics),
      phases.MeanMilliseconds(engine::FramePhase::Navigation),
      phases.MeanMilliseconds(engine::FramePhase::Components), bare.moveMs / frames,
      bare.stepMs / frames, bare.queryMs / frames);
}

void RunArena(int zombieCount) {
  game::Globals::Reset();
  engine::EngineConfig config;
  config.seed = SEED;
  engine::Engine engine(config);
  ArenaDriver* driver = StartArena(engine, zombieCount);
  engine::NavSurface* surface = engine.Service<engine::Navigation>().activeSurface();
  if (!driver || !surface || !surface->EnsureBuilt()) {
    std::printf("quellmark arena=%d skipped: arena %d did not start with a baked surface\n",
                zombieCount, ARENA);
    return;
  }
  for (int frame = 0; driver->Alive() < zombieCount && frame < FILL_LIMIT; ++frame)
    engine.StepFrame();
  if (driver->Alive() < zombieCount) {
    std::printf("quellmark arena=%d skipped: %d zombies after %d frames\n", zombieCount,
                driver->Alive(), FILL_LIMIT);
    return;
  }
  engine.StepFrames(SETTLE_FRAMES);

  engine::physics_detail::WorldImpl& world = engine.Service<engine::PhysicsWorld>().impl();
  dtCrowd* ourCrowd = surface->impl()->crowd();
  BarePhysics barePhysics;
  barePhysics.SetGravity(world.world->getGravity());
  BareCrowd bareCrowd;
  if (!ourCrowd || !bareCrowd.CopyFrom(*surface->impl()->mesh, *ourCrowd)) {
    std::printf("quellmark arena=%d skipped: the crowd could not be copied\n", zombieCount);
    return;
  }
  Recorder recorder(world, *surface, barePhysics);
  engine::FrameTimings phases;  // where our frames' time goes
  QueryCounts counts;
  const double distanceBefore = MeanDistance(*driver);
  const Sides sides = TimeRounds(engine, recorder, barePhysics, bareCrowd, phases, counts);

  PrintSides(zombieCount, sides, surface->buildMilliseconds());
  const glm::vec3 player = driver->player->transform().position();
  std::printf(
      "  (zombies alive %d/%d, walking %d (bare crowd %d); mean distance to the player %.1f m, "
      "then %.1f m (bare crowd %.1f m))\n",
      driver->Alive(), zombieCount, Walking(*ourCrowd), bareCrowd.walking(), distanceBefore,
      MeanDistance(*driver), bareCrowd.MeanDistanceTo(&player.x));
  PrintWhatFramesHeld(counts, static_cast<double>(sides.ours.size()), world, barePhysics,
                      driver->hitScanHits);
  PrintWhereTimeWent(phases, static_cast<double>(sides.ours.size()), barePhysics);
  std::fflush(stdout);
  game::Globals::Reset();
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  const std::vector<int> counts = CountsFromArguments(argc, argv, {200});
  for (int count : counts)
    RunArena(count);
  return 0;
}

// Navigation under load: one whole engine frame (crowd, agents, physics, queries) on the
// benchmark level (a 200 m × 200 m floor and 40 boxes read from ../shared/bench/
// level-boxes.csv) with N = 50, 200 and 500 agents. Agent i asks for a path to a random
// point of the open floor when (frame + i) % 30 == 0 and casts a line-of-sight ray to the
// player when (frame + i) % 18 == 0; the player walks a 15 m circle round the centre and casts
// 10 hit-scan rays of 100 m per frame; 3600 frames at 60 Hz, fixed seed. Rays go through the
// physics world: the level's boxes are static box colliders (which the surface also bakes
// from), agents and player are kinematic capsules. Also measured: the cost of one path query
// on the level and the time to load the baked mesh from the cache.
//
// Usage: quellmark_nav_bench [agentCount...]   (default 50 200 500)
// The level file: $QM_BENCH_LEVEL, else the build's default path; skipped when missing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace qm::engine;

namespace {

constexpr int FRAMES = 3600;
constexpr std::uint64_t SEED = 20240601;
constexpr float FLOOR_HALF = 100.0f;   // metres
constexpr float BOX_CLEARANCE = 1.0f;  // open floor: farther than this from any box
constexpr float AGENT_RADIUS = 0.4f;
constexpr float AGENT_HEIGHT = 1.8f;
constexpr float AGENT_SPEED = 4.0f;  // m/s
constexpr float EYE_HEIGHT = 1.6f;
constexpr float PLAYER_CIRCLE = 15.0f;  // metres
constexpr float PLAYER_SPEED = 5.0f;    // m/s round the circle
constexpr int HIT_SCAN_RAYS = 10;
constexpr float HIT_SCAN_RANGE = 100.0f;  // metres
constexpr int PATH_QUERIES = 2000;

struct Box {
  float cx, cz, sx, sy, sz;
};

std::filesystem::path LevelFile() {
  if (const char* env = std::getenv("QM_BENCH_LEVEL"); env && *env) return env;
  return QM_BENCH_LEVEL_FILE;
}

bool ReadLevel(const std::filesystem::path& file, std::vector<Box>& boxes) {
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(line);
    Box box{};
    if (!(fields >> box.cx >> box.cz >> box.sx >> box.sy >> box.sz)) {
      std::fprintf(stderr, "%s:%d: expected cx,cz,sx,sy,sz\n", file.c_str(), lineNumber);
      return false;
    }
    boxes.push_back(box);
  }
  return !boxes.empty();
}

// A point of the open floor: inside the floor, more than 1 m from every box (tops excluded).
glm::vec3 OpenFloorPoint(Random& random, const std::vector<Box>& boxes) {
  for (;;) {
    const glm::vec3 p{random.Range(-FLOOR_HALF + 1, FLOOR_HALF - 1), 0,
                      random.Range(-FLOOR_HALF + 1, FLOOR_HALF - 1)};
    bool open = true;
    for (const Box& b : boxes) {
      const float dx = std::max(std::abs(p.x - b.cx) - b.sx * 0.5f, 0.0f);
      const float dz = std::max(std::abs(p.z - b.cz) - b.sz * 0.5f, 0.0f);
      if (dx * dx + dz * dz <= BOX_CLEARANCE * BOX_CLEARANCE) {
        open = false;
        break;
      }
    }
    if (open) return p;
  }
}

glm::vec3 PlayerPosition(int frame) {
  const float angle = PLAYER_SPEED / PLAYER_CIRCLE * static_cast<float>(frame) / 60.0f;
  return {PLAYER_CIRCLE * std::cos(angle), 0, PLAYER_CIRCLE * std::sin(angle)};
}

// The game side of the scenario, run in the OnFrame pass of every frame.
class BenchDriver : public Component {
  QM_COMPONENT(BenchDriver, Component)
 public:
  std::vector<NavAgent*> agents;  // live for the whole run
  std::vector<Box>* boxes = nullptr;
  SceneObject* player = nullptr;
  Random random{SEED};
  int frame = 0;
  long lineOfSightClear = 0;
  long hitScanHits = 0;

 protected:
  void OnFrame() override {
    PhysicsWorld& physics = engine().Service<PhysicsWorld>();
    const glm::vec3 playerPosition = PlayerPosition(frame);
    player->transform().SetPosition(playerPosition);
    const glm::vec3 playerEye = playerPosition + glm::vec3(0, EYE_HEIGHT, 0);
    for (int i = 0; i < static_cast<int>(agents.size()); ++i) {
      if ((frame + i) % 30 == 0) agents[i]->MoveTo(OpenFloorPoint(random, *boxes));
      if ((frame + i) % 18 == 0) {
        const glm::vec3 eye = agents[i]->transform().position() + glm::vec3(0, EYE_HEIGHT, 0);
        const auto hit = physics.SegmentCast(eye, playerEye);
        if (!hit || hit->object == player) ++lineOfSightClear;
      }
    }
    // The player sweeps a 30 degree fan ahead of its walk.
    const float heading = PLAYER_SPEED / PLAYER_CIRCLE * static_cast<float>(frame) / 60.0f;
    for (int r = 0; r < HIT_SCAN_RAYS; ++r) {
      const float yaw =
          heading + 1.5708f + (static_cast<float>(r) / (HIT_SCAN_RAYS - 1) - 0.5f) * 0.5236f;
      const glm::vec3 direction{std::cos(yaw), -0.02f, std::sin(yaw)};
      if (physics.Raycast(playerEye + direction * 0.5f, direction, HIT_SCAN_RANGE)) ++hitScanHits;
    }
    ++frame;
  }
};

void AddStaticBox(Engine& engine, SceneObject& root, glm::vec3 center, glm::vec3 size) {
  SceneObject& object = engine.CreateObject("Box", &root);
  object.transform().SetPosition(center);
  object.Add<Collider>().size = size;
}

SceneObject& BuildLevel(Engine& engine, const std::vector<Box>& boxes, int maxAgents) {
  SceneObject& root = engine.CreateObject("Level");
  AddStaticBox(engine, root, {0, -0.5f, 0}, {2 * FLOOR_HALF, 1, 2 * FLOOR_HALF});
  for (const Box& b : boxes)
    AddStaticBox(engine, root, {b.cx, b.sy * 0.5f, b.cz}, {b.sx, b.sy, b.sz});
  NavSurface& surface = root.Add<NavSurface>();
  surface.agentRadius = AGENT_RADIUS;
  surface.agentHeight = AGENT_HEIGHT;
  surface.maxAgents = maxAgents;
  return root;
}

SceneObject& AddCapsule(Engine& engine, const std::string& name, glm::vec3 position) {
  SceneObject& object = engine.CreateObject(name);
  object.transform().SetPosition(position);
  RigidBody& body = object.Add<RigidBody>();
  body.SetKinematic(true);
  Collider& capsule = object.Add<Collider>();
  capsule.shape = ColliderShape::Capsule;
  capsule.radius = AGENT_RADIUS;
  capsule.height = AGENT_HEIGHT;
  capsule.center = {0, AGENT_HEIGHT * 0.5f, 0};
  return object;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[index];
}

void RunAgents(const std::vector<Box>& boxes, int agentCount,
               const std::filesystem::path& cacheDir) {
  using Clock = std::chrono::steady_clock;
  std::filesystem::remove_all(cacheDir);  // every run bakes from scratch
  EngineConfig config;
  config.seed = SEED;
  Engine engine(config);
  engine.Service<Navigation>().SetCacheDirectory(cacheDir);
  SceneObject& level = BuildLevel(engine, boxes, agentCount + 8);
  NavSurface& surface = *level.Get<NavSurface>();
  if (!surface.EnsureBuilt()) {
    std::printf("quellmark agents=%d skipped: the level did not bake\n", agentCount);
    return;
  }
  const double bakeMs = surface.buildMilliseconds();

  SceneObject& driverObject = engine.CreateObject("Driver");
  BenchDriver& driver = driverObject.Add<BenchDriver>();
  std::vector<Box> boxesCopy = boxes;
  driver.boxes = &boxesCopy;
  driver.player = &AddCapsule(engine, "Player", PlayerPosition(0));
  Random placement(SEED + static_cast<std::uint64_t>(agentCount));
  for (int i = 0; i < agentCount; ++i) {
    SceneObject& object = AddCapsule(engine, "Agent", OpenFloorPoint(placement, boxes));
    NavAgent& agent = object.Add<NavAgent>();
    agent.speed = AGENT_SPEED;
    agent.radius = AGENT_RADIUS;
    agent.height = AGENT_HEIGHT;
    driver.agents.push_back(&agent);
  }

  std::vector<double> frameMs;
  frameMs.reserve(FRAMES);
  const auto start = Clock::now();
  for (int f = 0; f < FRAMES; ++f) {
    const auto before = Clock::now();
    engine.StepFrame();
    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  }
  const double totalS = std::chrono::duration<double>(Clock::now() - start).count();
  int walking = 0;
  for (NavAgent* agent : driver.agents)
    walking += agent->onMesh() ? 1 : 0;
  std::printf(
      "quellmark agents=%d frames=%d median_ms=%.3f p99_ms=%.3f total_s=%.2f bake_ms=%.1f\n",
      agentCount, FRAMES, Percentile(frameMs, 0.5), Percentile(frameMs, 0.99), totalS, bakeMs);
  std::printf("  (agents on the mesh %d/%d, clear sight lines %ld, hit-scan hits %ld)\n", walking,
              agentCount, driver.lineOfSightClear, driver.hitScanHits);
  std::fflush(stdout);
}

void RunQueries(const std::vector<Box>& boxes, const std::filesystem::path& cacheDir) {
  using Clock = std::chrono::steady_clock;
  {
    // Path queries on the baked level (the cache holds it from the runs above or bakes it).
    Engine engine;
    engine.Service<Navigation>().SetCacheDirectory(cacheDir);
    NavSurface& surface = *BuildLevel(engine, boxes, 8).Get<NavSurface>();
    if (!surface.EnsureBuilt()) return;
    Random random(SEED);
    std::vector<double> micros;
    micros.reserve(PATH_QUERIES);
    int complete = 0;
    for (int i = 0; i < PATH_QUERIES; ++i) {
      const glm::vec3 from = OpenFloorPoint(random, boxes);
      const glm::vec3 to = OpenFloorPoint(random, boxes);
      const auto before = Clock::now();
      const NavPath path = surface.FindPath(from, to);
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
      complete += path.status == NavStatus::Complete ? 1 : 0;
    }
    std::printf("quellmark path_queries=%d median_us=%.1f p99_us=%.1f complete=%d polygons=%d\n",
                PATH_QUERIES, Percentile(micros, 0.5), Percentile(micros, 0.99), complete,
                surface.polygonCount());
  }
  {
    // The cached mesh: a fresh engine whose surface finds its bake on disk.
    Engine engine;
    engine.Service<Navigation>().SetCacheDirectory(cacheDir);
    NavSurface& surface = *BuildLevel(engine, boxes, 8).Get<NavSurface>();
    surface.EnsureBuilt();
    std::printf("quellmark cached_load_ms=%.2f from_cache=%d file_bytes=%ju\n",
                surface.buildMilliseconds(), surface.loadedFromCache() ? 1 : 0,
                static_cast<std::uintmax_t>(std::filesystem::exists(surface.cacheFile())
                                                ? std::filesystem::file_size(surface.cacheFile())
                                                : 0));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path file = LevelFile();
  std::vector<Box> boxes;
  if (!ReadLevel(file, boxes)) {
    std::printf("quellmark navigation benchmark skipped: no level file at %s\n", file.c_str());
    return 0;
  }
  Log::SetConsoleLevel(LogLevel::Warning);
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i)
    counts.push_back(std::max(1, std::atoi(argv[i])));
  if (counts.empty()) counts = {50, 200, 500};
  std::error_code ec;
  std::filesystem::path cacheDir = std::filesystem::read_symlink("/proc/self/exe", ec);
  cacheDir =
      (ec ? std::filesystem::temp_directory_path() : cacheDir.parent_path()) / "nav-bench-cache";
  for (int count : counts)
    RunAgents(boxes, count, cacheDir);
  RunQueries(boxes, cacheDir);
  return 0;
}

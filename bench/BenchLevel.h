#pragma once
// The benchmark level shared by the navigation and campaign benchmarks: a 200 m × 200 m floor
// and the boxes of ../shared/bench/level-boxes.csv as static box colliders under a surface
// baked for a 0.4 m × 1.8 m agent, and the player's walk and hit-scan fan round the centre.
#include <glm/vec3.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm::bench {

using namespace qm::engine;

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

struct Box {
  float cx, cz, sx, sy, sz;
};

inline std::filesystem::path LevelFile() {
  if (const char* env = std::getenv("QM_BENCH_LEVEL"); env && *env) return env;
  return QM_BENCH_LEVEL_FILE;
}

inline bool ReadLevel(const std::filesystem::path& file, std::vector<Box>& boxes) {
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
inline glm::vec3 OpenFloorPoint(Random& random, const std::vector<Box>& boxes) {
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

inline glm::vec3 PlayerPosition(int frame) {
  const float angle = PLAYER_SPEED / PLAYER_CIRCLE * static_cast<float>(frame) / 60.0f;
  return {PLAYER_CIRCLE * std::cos(angle), 0, PLAYER_CIRCLE * std::sin(angle)};
}

// The player sweeps a 30 degree fan of hit-scan rays ahead of its walk; the rays that hit.
inline int PlayerHitScanFan(PhysicsWorld& physics, glm::vec3 playerEye, int frame) {
  const float heading = PLAYER_SPEED / PLAYER_CIRCLE * static_cast<float>(frame) / 60.0f;
  int hits = 0;
  for (int r = 0; r < HIT_SCAN_RAYS; ++r) {
    const float yaw =
        heading + 1.5708f + (static_cast<float>(r) / (HIT_SCAN_RAYS - 1) - 0.5f) * 0.5236f;
    const glm::vec3 direction{std::cos(yaw), -0.02f, std::sin(yaw)};
    if (physics.Raycast(playerEye + direction * 0.5f, direction, HIT_SCAN_RANGE)) ++hits;
  }
  return hits;
}

inline void AddStaticBox(Engine& engine, SceneObject& root, glm::vec3 center, glm::vec3 size) {
  SceneObject& object = engine.CreateObject("Box", &root);
  object.transform().SetPosition(center);
  object.Add<Collider>().size = size;
}

inline SceneObject& BuildLevel(Engine& engine, const std::vector<Box>& boxes, int maxAgents) {
  SceneObject& root = engine.CreateObject("Level");
  AddStaticBox(engine, root, {0, -0.5f, 0}, {2 * FLOOR_HALF, 1, 2 * FLOOR_HALF});
  for (const Box& b : boxes)
    AddStaticBox(engine, root, {b.cx, b.sy * 0.5f, b.cz}, {b.sx, b.sy, b.sz});
  NavSurface& surface = root.Add<NavSurface>();
  surface.agentRadius = AGENT_RADIUS;
  surface.agentHeight = AGENT_HEIGHT;
  surface.UseAgentVoxels();
  surface.maxAgents = maxAgents;
  return root;
}

// Steps the engine `frames` times, recording each frame's wall-clock milliseconds; returns the
// wall seconds of the whole run.
inline double TimeFrames(Engine& engine, int frames, std::vector<double>& frameMs) {
  using Clock = std::chrono::steady_clock;
  frameMs.clear();
  frameMs.reserve(frames);
  const auto start = Clock::now();
  for (int f = 0; f < frames; ++f) {
    const auto before = Clock::now();
    engine.StepFrame();
    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[index];
}

// The line every scenario run prints: wall-clock milliseconds per frame and the bake.
inline void PrintRunLine(const char* scenario, int count, const std::vector<double>& frameMs,
                         double totalSeconds, double bakeMs) {
  std::printf("quellmark %s=%d frames=%d median_ms=%.3f p99_ms=%.3f total_s=%.2f bake_ms=%.1f\n",
              scenario, count, static_cast<int>(frameMs.size()), Percentile(frameMs, 0.5),
              Percentile(frameMs, 0.99), totalSeconds, bakeMs);
}

// The same line with the longest frame and the real-time factor (a 1/60 s frame over the median
// frame's cost) added, for a side timed frame by frame against another.
inline void PrintFrameLine(const char* scenario, int count, const std::vector<double>& frameMs,
                           double totalSeconds, double bakeMs) {
  const double median = Percentile(frameMs, 0.5);
  std::printf(
      "quellmark %s=%d frames=%d median_ms=%.3f p99_ms=%.3f max_ms=%.3f total_s=%.2f "
      "bake_ms=%.1f realtime=%.0fx\n",
      scenario, count, static_cast<int>(frameMs.size()), median, Percentile(frameMs, 0.99),
      *std::max_element(frameMs.begin(), frameMs.end()), totalSeconds, bakeMs,
      1000.0 / 60.0 / median);
}

// The counts a benchmark runs, from its arguments (each at least 1), or its defaults without any.
inline std::vector<int> CountsFromArguments(int argc, char** argv, std::vector<int> defaults) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i)
    counts.push_back(std::max(1, std::atoi(argv[i])));
  return counts.empty() ? defaults : counts;
}

}  // namespace qm::bench

// Navigation under load: one whole engine frame (crowd, agents, physics, queries) on the
// benchmark level (a 200 m × 200 m floor and 40 boxes read from ../shared/bench/
// level-boxes.csv) with N = 50, 200 and 500 agents. Agent i asks for a path to a random
// point of the open floor when (frame + i) % 30 == 0 and casts a line-of-sight ray to the
// player when (frame + i) % 18 == 0; the player walks a 15 m circle round the centre and casts
// 10 hit-scan rays of 100 m per frame; 3600 frames at 60 Hz, fixed seed. Rays go through the
// physics world: the level's boxes are static box colliders (which the surface also bakes
// from), agents and player are kinematic capsules. The surface's voxels come from the agent
// (NavSurface::UseAgentVoxels). Also measured: the cost of one path query on the level, the
// time to load the baked mesh from the cache, and, each against the bare library on the same
// input in this process (best of interleaved rounds, so that the machine's other load hits
// both alike): FindPath against bare Detour (same tile, node pool, filter, search box and end
// points) and the bake against bare Recast (same triangles and settings; the tiles are checked
// to be the same bytes).
//
// Usage: quellmark_nav_bench [agentCount...]   (default 50 200 500)
// The level file: $QM_BENCH_LEVEL, else the build's default path; skipped when missing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "BenchLevel.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace qm::engine;
using namespace qm::bench;

namespace {

constexpr int PATH_QUERIES = 2000;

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
    hitScanHits += PlayerHitScanFan(physics, playerEye, frame);
    ++frame;
  }
};

// FNV-1a over the bytes of every agent's final position: two builds whose agents walked the
// same way print the same value.
std::uint64_t PositionsHash(const std::vector<NavAgent*>& agents) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const NavAgent* agent : agents) {
    const glm::vec3 p = agent->transform().position();
    unsigned char bytes[sizeof p];
    std::memcpy(bytes, &p, sizeof p);
    for (unsigned char byte : bytes)
      hash = (hash ^ byte) * 1099511628211ull;
  }
  return hash;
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

void RunAgents(const std::vector<Box>& boxes, int agentCount,
               const std::filesystem::path& cacheDir) {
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
  const double totalS = TimeFrames(engine, FRAMES, frameMs);
  int walking = 0;
  for (NavAgent* agent : driver.agents)
    walking += agent->onMesh() ? 1 : 0;
  PrintRunLine("agents", agentCount, frameMs, totalS, bakeMs);
  std::printf(
      "  (agents on the mesh %d/%d, clear sight lines %ld, hit-scan hits %ld, end positions "
      "%016llx)\n",
      walking, agentCount, driver.lineOfSightClear, driver.hitScanHits,
      static_cast<unsigned long long>(PositionsHash(driver.agents)));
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

// ---------------------------------------------------------------- against the bare libraries

template <class F>
double SecondsOf(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best of `rounds` interleaved rounds of each: {bare, ours} in seconds.
template <class A, class B>
std::pair<double, double> BestOfRounds(int rounds, A&& bare, B&& ours) {
  double bestBare = 1e30, bestOurs = 1e30;
  for (int r = 0; r < rounds; ++r) {
    bestBare = std::min(bestBare, SecondsOf(bare));
    bestOurs = std::min(bestOurs, SecondsOf(ours));
  }
  return {bestBare, bestOurs};
}

// Detour on its own: the same tile bytes in a mesh of its own, a query with the surface's node
// pool, the filter the surface uses, and buffers made once.
class BareDetour {
 public:
  explicit BareDetour(const std::vector<unsigned char>& tile) {
    auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    std::copy(tile.begin(), tile.end(), data);
    mesh_ = dtAllocNavMesh();
    ok_ = mesh_ &&
          dtStatusSucceed(mesh_->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA));
    query_ = dtAllocNavMeshQuery();
    ok_ = ok_ && query_ && dtStatusSucceed(query_->init(mesh_, 4096));
    filter_.setIncludeFlags(NavMeshBuilder::WALKABLE_FLAG);
    filter_.setExcludeFlags(0);
  }
  ~BareDetour() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
  }
  BareDetour(const BareDetour&) = delete;
  BareDetour& operator=(const BareDetour&) = delete;
  bool ok() const { return ok_; }

  // Snap both ends, search, and straighten: the work of one FindPath. Corners found, or -1.
  int FindPath(glm::vec3 from, glm::vec3 to, glm::vec3 box) {
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(query_->findNearestPoly(&from.x, &box.x, &filter_, &startRef, start)) ||
        dtStatusFailed(query_->findNearestPoly(&to.x, &box.x, &filter_, &endRef, end)) ||
        !startRef || !endRef)
      return -1;
    int polyCount = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, start, end, &filter_, polys_, &polyCount, MAX_POLYS);
    if (dtStatusFailed(status) || polyCount == 0) return -1;
    float last[3] = {end[0], end[1], end[2]};
    if (dtStatusDetail(status, DT_PARTIAL_RESULT) || polys_[polyCount - 1] != endRef)
      query_->closestPointOnPoly(polys_[polyCount - 1], end, last, nullptr);
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(start, last, polys_, polyCount, corners_, nullptr,
                                                nullptr, &cornerCount, MAX_POLYS)))
      return -1;
    return cornerCount;
  }

 private:
  static constexpr int MAX_POLYS = 2048;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  bool ok_ = false;
  dtPolyRef polys_[MAX_POLYS];
  float corners_[MAX_POLYS * 3];
};

void RunPathsAgainstDetour(const std::vector<Box>& boxes, const std::filesystem::path& cacheDir) {
  Engine engine;
  engine.Service<Navigation>().SetCacheDirectory(cacheDir);
  SceneObject& level = BuildLevel(engine, boxes, 8);
  NavSurface& surface = *level.Get<NavSurface>();
  std::vector<unsigned char> tile;
  std::string error;
  if (!surface.EnsureBuilt() ||
      !NavMeshBuilder::Build(CollectNavGeometry(level), surface.settings(), tile, error))
    return;
  BareDetour bare(tile);
  if (!bare.ok()) return;
  Random random(SEED);
  std::vector<std::pair<glm::vec3, glm::vec3>> ends;
  for (int i = 0; i < PATH_QUERIES; ++i) {
    const glm::vec3 from = OpenFloorPoint(random, boxes);
    ends.emplace_back(from, OpenFloorPoint(random, boxes));
  }
  long bareCorners = 0, ourCorners = 0;
  const auto [bareSeconds, ourSeconds] = BestOfRounds(
      7,
      [&] {
        bareCorners = 0;
        for (const auto& [from, to] : ends)
          bareCorners += bare.FindPath(from, to, surface.searchBox);
      },
      [&] {
        ourCorners = 0;
        for (const auto& [from, to] : ends)
          ourCorners += static_cast<long>(surface.FindPath(from, to).corners.size());
      });
  std::printf(
      "quellmark path_vs_detour queries=%d ours_us=%.2f bare_us=%.2f ratio=%.3f corners=%ld/%ld\n",
      PATH_QUERIES, ourSeconds / PATH_QUERIES * 1e6, bareSeconds / PATH_QUERIES * 1e6,
      ourSeconds / bareSeconds, ourCorners, bareCorners);
}

// Recast on its own, configured as the bake configures it, into one Detour tile.
bool BareRecastBake(const NavGeometry& geometry, const NavBuildSettings& s,
                    std::vector<unsigned char>& tile) {
  rcContext ctx(false);
  const float* verts = &geometry.vertices[0].x;
  const int vertCount = static_cast<int>(geometry.vertices.size());
  const int* tris = geometry.indices.data();
  const int triCount = geometry.TriangleCount();
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  rcHeightfield* solid = rcAllocHeightfield();
  rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris, triCount,
                          areas.data());
  rcRasterizeTriangles(&ctx, verts, vertCount, tris, areas.data(), triCount, *solid,
                       cfg.walkableClimb);
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
  rcFreeHeightField(solid);
  rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
  rcBuildDistanceField(&ctx, *chf);
  rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
  rcContourSet* contours = rcAllocContourSet();
  rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours);
  rcPolyMesh* mesh = rcAllocPolyMesh();
  rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh);
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail);
  for (int i = 0; i < mesh->npolys; ++i)
    mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? NavMeshBuilder::WALKABLE_FLAG : 0;
  dtNavMeshCreateParams params{};
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  const bool made = dtCreateNavMeshData(&params, &data, &size);
  if (made) tile.assign(data, data + size);
  dtFree(data);
  rcFreePolyMeshDetail(detail);
  rcFreePolyMesh(mesh);
  rcFreeContourSet(contours);
  rcFreeCompactHeightfield(chf);
  return made;
}

// Our bake is the surface's whole Rebuild without the cache: collecting the triangles under
// it, the Recast pipeline, and loading the tile into Detour. Bare Recast gets its triangles
// ready-made and stops at the tile's bytes.
void RunBakeAgainstRecast(const std::vector<Box>& boxes) {
  Engine engine;
  SceneObject& level = BuildLevel(engine, boxes, 8);
  NavSurface& surface = *level.Get<NavSurface>();
  surface.useCache = false;
  const NavGeometry geometry = CollectNavGeometry(level);
  std::vector<unsigned char> bareTile, ourTile;
  std::string error;
  NavMeshBuilder::Build(geometry, surface.settings(), ourTile, error);
  bool built = true;
  const auto [bareSeconds, ourSeconds] = BestOfRounds(
      5, [&] { BareRecastBake(geometry, surface.settings(), bareTile); },
      [&] { built = surface.Rebuild() && built; });
  std::printf(
      "quellmark bake_vs_recast cell=%.3fx%.3f ours_ms=%.1f bare_ms=%.1f ratio=%.3f "
      "same_tile=%d polygons=%d\n",
      surface.cellSize, surface.cellHeight, ourSeconds * 1e3, bareSeconds * 1e3,
      ourSeconds / bareSeconds, built && bareTile == ourTile ? 1 : 0, surface.polygonCount());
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
  const std::vector<int> counts = CountsFromArguments(argc, argv, {50, 200, 500});
  std::error_code ec;
  std::filesystem::path cacheDir = std::filesystem::read_symlink("/proc/self/exe", ec);
  cacheDir =
      (ec ? std::filesystem::temp_directory_path() : cacheDir.parent_path()) / "nav-bench-cache";
  for (int count : counts)
    RunAgents(boxes, count, cacheDir);
  RunQueries(boxes, cacheDir);
  RunPathsAgainstDetour(boxes, cacheDir);
  RunBakeAgainstRecast(boxes);
  return 0;
}

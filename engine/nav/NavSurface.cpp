/*
 * Gives one surface its navigation mesh, from the cache or a fresh bake, and answers world-space
 * queries on it. Queries call EnsureBuilt, which triggers Rebuild only if no build was tried
 * before; Rebuild hashes the collected geometry into a key, tries the cached file, bakes
 * otherwise, and sets impl_ only once a tile has loaded. A query subtracts worldOffset, snaps its
 * points to the mesh, asks Detour, and adds the offset back to the result. FindPath writes into
 * buffers held by impl_, so calls to it on one surface must not overlap.
 */
#include "engine/nav/NavSurface.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cfloat>
#include <chrono>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavSurfaceImpl.h"
#include "engine/nav/Navigation.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(NavSurface)

namespace {

// Taken from SurfaceImpl because its Load sizes pathPolys and pathCorners by these limits; passing
// Detour a larger one would let it write past those buffers.
constexpr int MAX_PATH_POLYS = nav_detail::SurfaceImpl::MAX_PATH_POLYS;
constexpr int MAX_CORNERS = nav_detail::SurfaceImpl::MAX_CORNERS;
constexpr float LARGEST_SEARCH = 1000.0f;  // metres: NearestPoint's box is capped at this

// Horizontal distance: y is up and is left out.
float Distance2D(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

// Defined here, where SurfaceImpl is a complete type; the header only declares it, and the
// unique_ptr needs the full type to destroy it.
NavSurface::NavSurface() = default;
NavSurface::~NavSurface() = default;

void NavSurface::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  // Recast and Detour take these as they are (a huge radius hangs the nearest-polygon search, a
  // tiny cell makes a bake of billions of cells): each is held to what a level can use.
  v.Field("agentRadius", agentRadius, {0, 25});
  v.Field("agentHeight", agentHeight, {0.01, 50});
  v.Field("maxClimb", maxClimb, {0, 50});
  v.Field("maxSlope", maxSlope, {0, 90});
  v.Field("cellSize", cellSize, {0.01, 10});
  v.Field("cellHeight", cellHeight, {0.01, 10});
  v.Field("worldOffset", worldOffset, {-1e6, 1e6});
  v.Field("useCache", useCache);
  v.Field("maxAgents", maxAgents, {1, 4096});
  v.Field("searchBox", searchBox, {0.01, 1000});
}

void NavSurface::DescribeMethods(MethodTable& m) {
  m.Method("Rebuild", &NavSurface::Rebuild);
}

// Filled by position, so the order must match the fields of NavBuildSettings; two swapped floats
// would still compile.
NavBuildSettings NavSurface::settings() const {
  return {agentRadius, agentHeight, maxClimb, maxSlope, cellSize, cellHeight};
}

void NavSurface::UseAgentVoxels() {
  const NavBuildSettings voxels = WithAgentVoxels(settings());
  cellSize = voxels.cellSize;
  cellHeight = voxels.cellHeight;
}

void NavSurface::OnEnabled() {
  engine().Service<Navigation>().AddSurface(*this);
}

// Does nothing more if a query or an agent already caused the build.
void NavSurface::OnStart() {
  EnsureBuilt();
}

// Only the registration ends here. The mesh and buildTried_ stay, so enabling the surface again
// does not bake again.
void NavSurface::OnDisabled() {
  if (auto* navigation = engine().FindService<Navigation>()) navigation->RemoveSurface(*this);
}

bool NavSurface::built() const {
  return impl_ && impl_->mesh;
}

int NavSurface::polygonCount() const {
  return built() ? impl_->polygonCount : 0;
}

// A failed build counts as tried, so later queries return at once with no mesh instead of baking
// on each call; only an explicit Rebuild tries again.
bool NavSurface::EnsureBuilt() {
  if (!buildTried_) Rebuild();
  return built();
}

// The old mesh is dropped before the new one is known to work, so after a failure the surface has
// none.
bool NavSurface::Rebuild() {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  buildTried_ = true;
  loadedFromCache_ = false;
  Navigation& navigation = engine().Service<Navigation>();
  if (impl_) {
    // Navigation is told first, while the old mesh and its crowd still exist; the reset after it
    // destroys both.
    navigation.SurfaceRebuilt(*this);
    impl_.reset();
  }

  const NavGeometry geometry = CollectNavGeometry(object());
  const NavBuildSettings buildSettings = settings();
  cacheKey_ = NavMeshBuilder::Hash(geometry, buildSettings);
  cacheFile_ = NavMeshCache::FileFor(navigation.cacheDirectory(), cacheKey_);

  std::vector<unsigned char> tile;
  std::string error;
  auto mesh = std::make_unique<nav_detail::SurfaceImpl>();
  // Empty geometry skips the cache and goes on to Build, which refuses it with a reason.
  if (useCache && !geometry.empty()) {
    // Read and Load can each fail with a reason, and both cases lead to the same clean-up. A
    // missing file leaves error empty and goes quietly on to the bake.
    if (NavMeshCache::Read(cacheFile_, cacheKey_, tile, error) && mesh->Load(tile, error)) {
      loadedFromCache_ = true;
    } else if (!error.empty()) {
      // Any doubt about a cached mesh costs one bake, never a crash: the file goes.
      std::error_code ignored;
      std::filesystem::remove(cacheFile_, ignored);
      Log::Warning("nav", "Navigation cache file {} {}; deleted it and baked the mesh again",
                   cacheFile_.string(), error);
      // A Load that failed midway may have left the object partly filled, so the bake starts with
      // a new one.
      mesh = std::make_unique<nav_detail::SurfaceImpl>();
    }
  }
  if (!loadedFromCache_) {
    // Baked bytes go through the same Load as cached ones. Build empties tile first, so nothing
    // read from a bad file remains in it.
    if (!NavMeshBuilder::Build(geometry, buildSettings, tile, error) || !mesh->Load(tile, error)) {
      Log::Debug("nav", "NavSurface on '{}' has no navigation mesh: {}", object().Path(), error);
      buildMilliseconds_ = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      return false;
    }
    // Written only after the tile has loaded. A failed write costs a bake next time, but this mesh
    // is used all the same.
    if (useCache && !NavMeshCache::Write(cacheFile_, cacheKey_, tile, error))
      Log::Debug("nav", "Navigation cache file {} {}", cacheFile_.string(), error);
  }
  impl_ = std::move(mesh);
  buildMilliseconds_ = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return true;
}

std::optional<glm::vec3> NavSurface::NearestPoint(glm::vec3 point, float maxDistance) {
  // Written as !(x >= 0) so that NaN is refused together with negative distances.
  if (!EnsureBuilt() || !(maxDistance >= 0)) return std::nullopt;
  const float reach = std::min(maxDistance, LARGEST_SEARCH);
  const glm::vec3 meshPoint = point - worldOffset;
  const auto snapped = impl_->Snap(meshPoint, glm::vec3(reach));
  // The search box is a cube whose corners lie farther away than maxDistance, so the straight
  // distance is tested too: with a limit of 1, a hit offset by 0.9 in both x and z is about 1.27
  // away and is refused.
  if (!snapped || glm::distance(snapped->point, meshPoint) > maxDistance) return std::nullopt;
  return snapped->point + worldOffset;
}

// An existing crowd is asked directly, because its box was fixed when it was made and radius no
// longer matters. Without one, the same proportions are worked out by hand: a largest radius of
// 0.5 gives 1.0, 0.75, 1.0.
glm::vec3 NavSurface::PlacementBox(float radius) const {
  if (impl_ && impl_->crowd()) {
    const float* box = impl_->crowd()->getQueryHalfExtents();
    return {box[0], box[1], box[2]};
  }
  const float largest = nav_detail::SurfaceImpl::CrowdRadius(std::max(agentRadius, radius));
  return {largest * 2.0f, largest * 1.5f, largest * 2.0f};
}

// EnsureBuilt has to come first, since the snap needs impl_ and PlacementBox does not build
// anything.
std::optional<glm::vec3> NavSurface::AgentPlacement(glm::vec3 point, float radius) {
  if (!EnsureBuilt()) return std::nullopt;
  const auto snapped = impl_->Snap(point - worldOffset, PlacementBox(radius));
  if (!snapped) return std::nullopt;
  return snapped->point + worldOffset;
}

NavPath NavSurface::FindPath(glm::vec3 from, glm::vec3 to) {
  NavPath path;
  if (!EnsureBuilt()) return path;
  const auto start = impl_->Snap(from - worldOffset, searchBox);
  const auto end = impl_->Snap(to - worldOffset, searchBox);
  if (!start || !end) {
    path.status = NavStatus::OffMesh;
    return path;
  }
  dtNavMeshQuery& query = *impl_->query;
  std::vector<dtPolyRef>& polys = impl_->pathPolys;
  int polyCount = 0;
  // Detour takes positions as pointers to three floats, hence the address of x.
  const dtStatus status = query.findPath(start->ref, end->ref, &start->point.x, &end->point.x,
                                         &impl_->filter, polys.data(), &polyCount, MAX_PATH_POLYS);
  if (dtStatusFailed(status) || polyCount == 0) {
    path.status = NavStatus::Failed;
    return path;
  }
  // Either sign is enough: Detour reports a partial result, or the last polygon is not the one the
  // target was snapped to.
  const bool partial =
      dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != end->ref;
  glm::vec3 endPoint = end->point;
  // The real end cannot be reached through these polygons, so the path is aimed at the closest
  // point of the last one instead.
  if (partial) query.closestPointOnPoly(polys[polyCount - 1], &end->point.x, &endPoint.x, nullptr);

  std::vector<float>& corners = impl_->pathCorners;
  int cornerCount = 0;
  // The null arguments skip the per-corner flags and polygon references, which NavPath is not
  // given.
  if (dtStatusFailed(query.findStraightPath(&start->point.x, &endPoint.x, polys.data(), polyCount,
                                            corners.data(), nullptr, nullptr, &cornerCount,
                                            MAX_CORNERS))) {
    path.status = NavStatus::Failed;
    return path;
  }
  path.corners.reserve(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i)
    path.corners.push_back(nav_detail::ToVec(&corners[i * 3]) + worldOffset);
  path.status = partial ? NavStatus::Partial : NavStatus::Complete;
  return path;
}

NavRayHit NavSurface::Raycast(glm::vec3 from, glm::vec3 to) {
  NavRayHit hit;
  if (!EnsureBuilt()) return hit;
  const auto start = impl_->Snap(from - worldOffset, searchBox);
  if (!start) {
    hit.status = NavStatus::OffMesh;
    return hit;
  }
  glm::vec3 end = to - worldOffset;
  // Detour casts the ray in the horizontal plane, so the target's own height is dropped and the
  // stop computed below stays level until it gets a height from the mesh.
  end.y = start->point.y;
  dtNavMeshQuery& query = *impl_->query;
  float t = 0;
  glm::vec3 normal{0};
  dtPolyRef visited[MAX_PATH_POLYS];
  int visitedCount = 0;
  if (dtStatusFailed(query.raycast(start->ref, &start->point.x, &end.x, &impl_->filter, &t,
                                   &normal.x, visited, &visitedCount, MAX_PATH_POLYS))) {
    hit.status = NavStatus::Failed;
    return hit;
  }
  // Detour sets t to a huge value when the ray reaches its end, and otherwise to the fraction
  // travelled before the wall: from x 0 to x 10 with t 0.25, the stop is at x 2.5.
  const bool blocked = t <= 1.0f;
  glm::vec3 stop = blocked ? start->point + (end - start->point) * t : end;
  // The ray runs in the plane; heights come from the polygon it ended in.
  if (visitedCount > 0) {
    // If the polygon yields no height at this spot, the start's height is kept.
    float height = stop.y;
    if (dtStatusSucceed(query.getPolyHeight(visited[visitedCount - 1], &stop.x, &height)))
      stop.y = height;
  }
  hit.status = blocked ? NavStatus::Blocked : NavStatus::Complete;
  hit.point = stop + worldOffset;
  hit.normal = blocked ? normal : glm::vec3(0);
  // Measured horizontally, so a climb adds nothing: 4 m across and 3 m up counts as 4 and not 5.
  hit.distance = Distance2D(start->point, stop);
  return hit;
}

}  // namespace qm::engine

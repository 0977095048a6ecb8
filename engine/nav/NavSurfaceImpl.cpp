#include "engine/nav/NavSurfaceImpl.h"

#include <recastnavigation/DetourAlloc.h>

#include <algorithm>
#include <cstring>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavTileCheck.h"

namespace qm::engine::nav_detail {

SurfaceImpl::SurfaceImpl() {
  filter.setIncludeFlags(NavMeshBuilder::WALKABLE_FLAG);
  filter.setExcludeFlags(0);
}

SurfaceImpl::~SurfaceImpl() {
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

bool SurfaceImpl::Load(const std::vector<unsigned char>& tileData, std::string& error) {
  if (tileData.empty()) {
    error = "empty tile";
    return false;
  }
  if (!CheckTileData(tileData.data(), tileData.size(), error)) return false;
  const int size = static_cast<int>(tileData.size());
  auto* data = static_cast<unsigned char*>(dtAlloc(tileData.size(), DT_ALLOC_PERM));
  if (!data) {
    error = "out of memory";
    return false;
  }
  std::memcpy(data, tileData.data(), tileData.size());
  mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    // A failed init leaves the bytes with us.
    dtFree(data);
    dtFreeNavMesh(mesh);
    mesh = nullptr;
    error = "the tile data is not a navigation mesh of this version";
    return false;
  }
  query = dtAllocNavMeshQuery();
  if (!query || dtStatusFailed(query->init(mesh, QUERY_NODES))) {
    error = "cannot start a query on the mesh";
    return false;
  }
  pathPolys.resize(MAX_PATH_POLYS);
  pathCorners.resize(MAX_CORNERS * 3);
  polygonCount = 0;
  const dtNavMesh* constMesh = mesh;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = constMesh->getTile(i);
    if (tile && tile->header) polygonCount += tile->header->polyCount;
  }
  return true;
}

dtCrowd* SurfaceImpl::Crowd(int maxAgents, float maxAgentRadius) {
  if (crowd_ || !mesh) return crowd_;
  crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(std::max(1, maxAgents), CrowdRadius(maxAgentRadius), mesh)) {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return nullptr;
  }
  // Velocity sampling for avoidance: 5 directions × 2 rings, refined 3 times; enough to side-step
  // in corridors at a fraction of the cost of a finer search with hundreds of agents. The
  // number of directions must stay odd: Detour 1.5.1 leaves part of its sample pattern
  // uninitialised for an even count (runs then differ from one another).
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 3;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  dtQueryFilter* crowdFilter = crowd_->getEditableFilter(0);
  crowdFilter->setIncludeFlags(NavMeshBuilder::WALKABLE_FLAG);
  crowdFilter->setExcludeFlags(0);
  return crowd_;
}

std::optional<SnappedPoint> SurfaceImpl::Snap(glm::vec3 meshPoint, glm::vec3 halfExtents) const {
  if (!query) return std::nullopt;
  SnappedPoint out;
  float nearest[3];
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  if (dtStatusFailed(query->findNearestPoly(&meshPoint.x, extents, &filter, &out.ref, nearest)) ||
      out.ref == 0)
    return std::nullopt;
  out.point = ToVec(nearest);
  return out;
}

}  // namespace qm::engine::nav_detail

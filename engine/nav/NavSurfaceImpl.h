#pragma once
// Private to engine/nav: the Detour objects behind one NavSurface (its mesh, a query for the
// surface's own questions and the crowd its agents walk in). Positions inside are in mesh
// space: world space minus the surface's world offset.
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <glm/vec3.hpp>

#include "engine/nav/NavCrowdStep.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace qm::engine::nav_detail {

inline glm::vec3 ToVec(const float* p) {
  return {p[0], p[1], p[2]};
}

struct SnappedPoint {
  dtPolyRef ref = 0;
  glm::vec3 point{0};
};

class SurfaceImpl {
 public:
  // Nodes of the surface's own A* searches: enough for any path across a 200 m level.
  static constexpr int QUERY_NODES = 4096;
  // Longest searches the surface's own queries run (polygons) and paths they return (corners).
  static constexpr int MAX_PATH_POLYS = 2048;
  static constexpr int MAX_CORNERS = 2048;

  SurfaceImpl();
  ~SurfaceImpl();
  SurfaceImpl(const SurfaceImpl&) = delete;
  SurfaceImpl& operator=(const SurfaceImpl&) = delete;

  // Takes a copy of the tile bytes.
  bool Load(const std::vector<unsigned char>& tileData, std::string& error);
  // Made on first use; capacity and the largest radius are fixed for its life.
  dtCrowd* Crowd(int maxAgents, float maxAgentRadius);
  // The largest agent radius a crowd asked for maxAgentRadius is made with.
  static float CrowdRadius(float maxAgentRadius) { return std::max(0.05f, maxAgentRadius); }
  dtCrowd* crowd() const { return crowd_; }
  // One step of the crowd, if there is one.
  void StepCrowd(float dt) {
    if (crowd_ && query) crowdStep_.Run(*crowd_, *query, dt);
  }

  std::optional<SnappedPoint> Snap(glm::vec3 meshPoint, glm::vec3 halfExtents) const;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  int polygonCount = 0;
  // Scratch space of the surface's path queries, made once with the query: a query writes
  // only what it returns and reads only that.
  std::vector<dtPolyRef> pathPolys;
  std::vector<float> pathCorners;  // x, y, z of each corner

 private:
  dtCrowd* crowd_ = nullptr;
  CrowdStep crowdStep_;
};

}  // namespace qm::engine::nav_detail

#pragma once
// One navigation mesh, baked from the static geometry under its object (see
// CollectNavGeometry) the first time the object becomes active: at its OnStart, or earlier
// when a query or an agent needs it. A surface whose geometry and settings have not changed
// loads its mesh from the cache (Navigation::cacheDirectory()) instead of baking.
//
// Each level root or arena carries one. Several may be loaded at once (all campaign levels
// share one scene); agents use the active one, the most recently activated surface that is
// still shown (Navigation::activeSurface()).
//
// The mesh stays where it was baked; worldOffset says how far the world has been shifted
// since, and every query and agent adds it (world = mesh + worldOffset), so recentring the
// world needs no new bake.
#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/nav/NavTypes.h"

namespace qm::engine {

namespace nav_detail {
class SurfaceImpl;
}

class NavSurface : public Component {
  QM_COMPONENT(NavSurface, Component)
 public:
  // Bake settings (NavBuildSettings has the meaning of each); metres and degrees.
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float maxClimb = 0.4f;
  float maxSlope = 45.0f;
  float cellSize = 0.2f;
  float cellHeight = 0.05f;
  glm::vec3 worldOffset{0, 0, 0};  // metres the world moved since the bake
  bool useCache = true;
  int maxAgents = 256;  // capacity of the surface's crowd, fixed when the crowd is made
  // Half extents (metres) of the box searched around a point that is not on the mesh: agent
  // destinations and the ends of FindPath and Raycast are snapped within it.
  glm::vec3 searchBox{2, 4, 2};

  NavSurface();
  ~NavSurface() override;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  NavBuildSettings settings() const;
  // Sets cellSize and cellHeight from the agent's radius, height and climb (WithAgentVoxels);
  // the next Rebuild bakes with them.
  void UseAgentVoxels();

  // Bakes (or loads) now unless that was already tried; whether a mesh is there.
  bool EnsureBuilt();
  // Collects the geometry again and bakes, or loads the cached mesh when nothing changed.
  // Agents on the surface rejoin its new crowd at the next frame.
  bool Rebuild();
  bool built() const;
  bool loadedFromCache() const { return loadedFromCache_; }
  // Real milliseconds the last Rebuild took (collect, then load or bake).
  double buildMilliseconds() const { return buildMilliseconds_; }
  std::uint64_t cacheKey() const { return cacheKey_; }
  std::filesystem::path cacheFile() const { return cacheFile_; }
  int polygonCount() const;

  // --- queries, world space. Each bakes first if the surface never has.
  // The closest point of the mesh within maxDistance metres (straight-line) of point.
  std::optional<glm::vec3> NearestPoint(glm::vec3 point, float maxDistance);
  // The straight path between two points, their ends snapped within searchBox.
  NavPath FindPath(glm::vec3 from, glm::vec3 to);
  // Walks a ray along the mesh from `from` towards `to` (heights follow the mesh); blocked
  // where it would leave the walkable area.
  NavRayHit Raycast(glm::vec3 from, glm::vec3 to);
  // Half extents (metres) of the box the surface's crowd searches for the mesh around an agent
  // of this radius joining it at its object: twice the crowd's largest radius across, one and a
  // half times it up and down. The crowd's largest radius is fixed when it is made.
  glm::vec3 PlacementBox(float radius) const;
  // Where such an agent joining at point would stand; nothing when the mesh is not within
  // PlacementBox of it, and the agent then stays off the mesh.
  std::optional<glm::vec3> AgentPlacement(glm::vec3 point, float radius);

  // The Detour objects; engine/nav only.
  nav_detail::SurfaceImpl* impl() const { return impl_.get(); }

 protected:
  void OnEnabled() override;
  void OnStart() override;
  void OnDisabled() override;

 private:
  std::unique_ptr<nav_detail::SurfaceImpl> impl_;
  std::filesystem::path cacheFile_;
  std::uint64_t cacheKey_ = 0;
  double buildMilliseconds_ = 0;
  bool buildTried_ = false;
  bool loadedFromCache_ = false;
};

}  // namespace qm::engine

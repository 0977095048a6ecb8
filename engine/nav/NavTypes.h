#pragma once
// Plain types of the navigation module: build settings, query results and their statuses.
// Distances are metres, angles degrees; every point is in world space (the surface's world
// offset already applied).
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qm::engine {

// How a navigation mesh is baked. The defaults suit a 0.4 m × 1.8 m character.
struct NavBuildSettings {
  float agentRadius = 0.4f;  // metres kept clear of walls and ledges
  float agentHeight = 1.8f;  // metres of headroom a walkable place needs
  float maxClimb = 0.4f;     // metres: the highest step an agent walks up
  float maxSlope = 45.0f;    // degrees from horizontal
  // Voxel size across (cellSize) and up (cellHeight). A small cell height keeps mesh heights
  // close to the floor: heights come back quantised to it.
  float cellSize = 0.2f;
  float cellHeight = 0.05f;
};

// The settings with the voxel size worked out from the agent (docs/navigation.md): a cell
// across of half the agent's radius, a cell up of half that, never so tall that the agent's
// height spans fewer than 3 cells or its climb less than one.
NavBuildSettings WithAgentVoxels(NavBuildSettings settings);

// How a path or ray query ended.
enum class NavStatus {
  Complete,   // the path reaches the end point / the ray reached its end unblocked
  Partial,    // the end cannot be reached: the path leads to the closest reachable point
  Blocked,    // a ray hit the mesh's boundary before its end
  OffMesh,    // the start or end point is not near the mesh
  NoSurface,  // no navigation mesh is built
  Failed,     // the query itself failed (out of nodes, bad data)
};
std::span<const std::string_view> FieldEnumNames(NavStatus);
std::string_view NavStatusName(NavStatus status);

struct NavPath {
  NavStatus status = NavStatus::NoSurface;
  // The straight path: start point, every turn, end point (world space).
  std::vector<glm::vec3> corners;

  bool found() const { return status == NavStatus::Complete || status == NavStatus::Partial; }
  float Length() const;  // metres along the corners
};

// A ray cast along the mesh surface from a start point towards an end point.
struct NavRayHit {
  NavStatus status = NavStatus::NoSurface;  // Complete (clear), Blocked, or why it failed
  glm::vec3 point{0};   // where the ray stopped: its end when clear, the boundary when blocked
  glm::vec3 normal{0};  // the boundary edge's normal (horizontal) when blocked
  float distance = 0;   // metres travelled (2D, along the mesh)

  bool blocked() const { return status == NavStatus::Blocked; }
};

}  // namespace qm::engine

#pragma once
// A triangle soup in world space that a navigation mesh is baked from. Frame: Y up, +Z
// forward, +X right (left-handed). Winding rule: a triangle's front is the side from which
// its corners run clockwise, the engine's rule for every mesh; with that rule
// (v1 - v0) × (v2 - v0) points out of the front, so a floor whose corners run clockwise seen
// from above is walkable and one wound the other way is a ceiling (solid, never walked on).
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace qm::engine {

class SceneObject;

struct NavGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;  // three per triangle

  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  bool empty() const { return indices.empty(); }

  void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
  // A box of full edge lengths `size` centred on `center` in the frame of `localToWorld`,
  // every face facing out.
  void AddBox(const glm::mat4& localToWorld, glm::vec3 center, glm::vec3 size);
  // A mesh in the frame of `localToWorld`: three indices per triangle, kept in their order.
  // Triangles naming a vertex out of range are skipped (returns how many were).
  int AddMesh(const glm::mat4& localToWorld, std::span<const glm::vec3> meshVertices,
              std::span<const int> meshIndices);
  void Append(const NavGeometry& other);

  // A 64-bit digest of the triangles (bit exact), for the bake cache.
  std::uint64_t Hash() const;
};

// Gathers the static walkable geometry under root (root included) in world space: every
// enabled NavObstacleBox, and every enabled solid box or mesh Collider that has no RigidBody
// on its object or above it. Hidden objects are skipped. Spheres and capsules are props, not
// level geometry, and are left out.
NavGeometry CollectNavGeometry(const SceneObject& root);

}  // namespace qm::engine

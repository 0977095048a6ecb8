/*
 * Turns a scene subtree into one indexed triangle list in world space. The walk adds an object's
 * own shapes before its children's, transforming vertices as they are added. Each adder notes the
 * vertex count before it appends and offsets its new indices by it, so earlier triangles stay
 * valid. Hash digests the lists in stored order, so the same shapes gathered in another order are
 * different input.
 */
#include "engine/nav/NavGeometry.h"

#include <glm/geometric.hpp>

#include <array>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavObstacleBox.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace qm::engine {

namespace {

glm::vec3 ToWorld(const glm::mat4& m, glm::vec3 p) {
  return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Folds bytes into a running state, so successive calls give the same digest as one call over the
// joined bytes.
void HashBytes(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;  // FNV-1a 64-bit prime
  }
}

void CollectFrom(const SceneObject& object, NavGeometry& out) {
  // Returning here also leaves out everything below a hidden object, since the children are only
  // visited at the end of this function.
  if (!object.selfShown()) return;
  const glm::mat4 localToWorld = object.transform().localToWorld();
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (const auto* box = dynamic_cast<const NavObstacleBox*>(component.get())) {
      out.AddBox(localToWorld, box->center, box->size);
      continue;
    }
    const auto* collider = dynamic_cast<const Collider*>(component.get());
    if (!collider || collider->isTrigger) continue;
    // A collider moves with the nearest body on its object or above: not static geometry.
    if (const RigidBody* body = object.GetInParent<RigidBody>(); body && body->enabled()) continue;
    if (collider->shape == ColliderShape::Box) {
      out.AddBox(localToWorld, collider->center, collider->size);
    } else if (collider->shape == ColliderShape::Mesh) {
      out.AddMesh(localToWorld, collider->vertices, collider->indices);
    }
  }
  for (const Transform* child : object.transform().children())
    CollectFrom(child->object(), out);
}

}  // namespace

void NavGeometry::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const int base = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.push_back(base);
  indices.push_back(base + 1);
  indices.push_back(base + 2);
}

void NavGeometry::AddBox(const glm::mat4& localToWorld, glm::vec3 center, glm::vec3 size) {
  const glm::vec3 h = size * 0.5f;
  std::array<glm::vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the index pick the +x, +y and +z sides: corner 5 (binary 101) lies at +x,
    // -y, +z. FACES depends on this numbering; its first quad 0, 2, 6, 4 is the -x side.
    const glm::vec3 local =
        center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    corners[i] = ToWorld(localToWorld, local);
  }
  const glm::vec3 worldCenter = ToWorld(localToWorld, center);
  // Faces as corner quads; each triangle's order is fixed below so its front faces out
  // whatever the transform (a mirroring scale included).
  static constexpr int FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                      {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), corners.begin(), corners.end());
  for (const auto& face : FACES) {
    const glm::vec3 faceCenter =
        (corners[face[0]] + corners[face[1]] + corners[face[2]] + corners[face[3]]) * 0.25f;
    const glm::vec3 outward = faceCenter - worldCenter;
    for (int t = 0; t < 2; ++t) {
      // The quad is split as a fan from its first corner: 0, 2, 6, 4 gives 0, 2, 6 and 0, 6, 4.
      int a = face[0], b = face[1 + t], c = face[2 + t];
      const glm::vec3 n = glm::cross(corners[b] - corners[a], corners[c] - corners[a]);
      // With an identity transform the top face starts as 2, 3, 7, whose cross product points down
      // while outward points up, so it becomes 2, 7, 3.
      if (glm::dot(n, outward) < 0) std::swap(b, c);
      indices.push_back(base + a);
      indices.push_back(base + b);
      indices.push_back(base + c);
    }
  }
}

int NavGeometry::AddMesh(const glm::mat4& localToWorld, std::span<const glm::vec3> meshVertices,
                         std::span<const int> meshIndices) {
  const int base = static_cast<int>(vertices.size());
  const int count = static_cast<int>(meshVertices.size());
  // Every vertex is copied, even those used only by skipped triangles, so that base + index holds
  // for the rest.
  for (glm::vec3 v : meshVertices)
    vertices.push_back(ToWorld(localToWorld, v));
  int skipped = 0;
  // One or two indices left over at the end are ignored and not counted as skipped.
  for (std::size_t i = 0; i + 2 < meshIndices.size(); i += 3) {
    const int a = meshIndices[i], b = meshIndices[i + 1], c = meshIndices[i + 2];
    // Checked before base is added: with base 8, an index of -1 would become 7, a vertex of
    // earlier geometry.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++skipped;
      continue;
    }
    indices.push_back(base + a);
    indices.push_back(base + b);
    indices.push_back(base + c);
  }
  return skipped;
}

void NavGeometry::Append(const NavGeometry& other) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (int index : other.indices)
    indices.push_back(base + index);
}

std::uint64_t NavGeometry::Hash() const {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a 64-bit offset basis
  // Hashing the counts first makes the split between vertex and index bytes part of the digest.
  const std::uint64_t counts[2] = {vertices.size(), indices.size()};
  HashBytes(h, counts, sizeof(counts));
  if (!vertices.empty()) HashBytes(h, vertices.data(), vertices.size() * sizeof(glm::vec3));
  if (!indices.empty()) HashBytes(h, indices.data(), indices.size() * sizeof(int));
  return h;
}

NavGeometry CollectNavGeometry(const SceneObject& root) {
  NavGeometry out;
  CollectFrom(root, out);
  return out;
}

}  // namespace qm::engine

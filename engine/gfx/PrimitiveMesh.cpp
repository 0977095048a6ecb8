/*
 * Turns a Primitive value into a list of loose triangles on the CPU. Flat faces go through Quad
 * and round ones through Revolve, which sweeps a profile about the Y axis. The helpers append to
 * the mesh they are given, so Build starts from an empty one and a shape can combine pieces, as
 * Cylinder does with its wall and caps.
 */
#include "engine/gfx/PrimitiveMesh.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace qm::engine {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr int SEGMENTS = 24;  // around the round shapes
// Must stay even: Sphere looks for a ring exactly on the equator, which 12 gives at r = 6.
constexpr int RINGS = 12;     // from pole to pole of a sphere

void Quad(PrimitiveMesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
          glm::vec3 normal) {
  // a b c d go round the face; uvs follow the corners.
  const MeshVertex va{a, normal, {0, 0}}, vb{b, normal, {1, 0}}, vc{c, normal, {1, 1}},
      vd{d, normal, {0, 1}};
  mesh.vertices.insert(mesh.vertices.end(), {va, vb, vc, va, vc, vd});
}

void Box(PrimitiveMesh& mesh) {
  const float h = 0.5f;
  // Each face: the normal and two in-plane axes.
  const glm::vec3 faces[6][3] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  // The face centre lies half a unit along the normal: for n = (0, 0, -1) the corners run from
  // (-0.5, -0.5, -0.5) to (0.5, 0.5, -0.5).
  for (const auto& f : faces) {
    const glm::vec3 n = f[0], u = f[1], v = f[2];
    const glm::vec3 c = n * h;
    Quad(mesh, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
  }
}

// A surface of revolution about Y: profile points (radius, height) from bottom to top, with
// their normals in the (r, y) plane.
void Revolve(PrimitiveMesh& mesh, const std::vector<glm::vec2>& profile,
             const std::vector<glm::vec2>& normals) {
  // Comparing i + 1 with the size, not i with size - 1, keeps an empty profile from wrapping the
  // unsigned count; fewer than two points add nothing.
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int s = 0; s < SEGMENTS; ++s) {
      // Steps of 15 degrees. The last one ends at a full turn with u = 1 instead of returning to
      // 0, so the texture does not run backwards across the seam.
      const float a0 = 2 * PI * s / SEGMENTS, a1 = 2 * PI * (s + 1) / SEGMENTS;
      auto at = [&](std::size_t p, float angle) {
        const glm::vec2 r = profile[p], n = normals[p];
        const float c = std::cos(angle), sn = std::sin(angle);
        return MeshVertex{{r.x * c, r.y, r.x * sn},
                          glm::normalize(glm::vec3(n.x * c, n.y, n.x * sn) + glm::vec3(1e-9f)),
                          {angle / (2 * PI), static_cast<float>(p) / (profile.size() - 1)}};
      };
      const MeshVertex p00 = at(i, a0), p01 = at(i, a1), p10 = at(i + 1, a0), p11 = at(i + 1, a1);
      mesh.vertices.insert(mesh.vertices.end(), {p00, p10, p11, p00, p11, p01});
    }
  }
}

void Sphere(PrimitiveMesh& mesh, float radius, float lowCentre, float highCentre) {
  // Lower half around lowCentre, upper half around highCentre (a capsule when they differ).
  std::vector<glm::vec2> profile, normals;
  for (int r = 0; r <= RINGS; ++r) {
    const float phi = -PI / 2 + PI * r / RINGS;
    const glm::vec2 n{std::cos(phi), std::sin(phi)};
    const float centre = r * 2 < RINGS ? lowCentre : highCentre;
    // For a capsule the equator goes in twice, at (0.5, -0.5) and (0.5, 0.5) with the same outward
    // normal; the strip between them is the straight wall.
    if (r * 2 == RINGS && lowCentre != highCentre) {
      profile.push_back({radius, lowCentre});
      normals.push_back(n);
    }
    profile.push_back({n.x * radius, centre + n.y * radius});
    normals.push_back(n);
  }
  Revolve(mesh, profile, normals);
}

void Cylinder(PrimitiveMesh& mesh) {
  Revolve(mesh, {{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}});
  for (int s = 0; s < SEGMENTS; ++s) {
    const float a0 = 2 * PI * s / SEGMENTS, a1 = 2 * PI * (s + 1) / SEGMENTS;
    // The caps need their own vertices, since their normals point along Y and the wall's point
    // outwards.
    for (float y : {-1.0f, 1.0f}) {
      const glm::vec3 n{0, y, 0};
      const MeshVertex c{{0, y, 0}, n, {0.5f, 0.5f}};
      const MeshVertex e0{{0.5f * std::cos(a0), y, 0.5f * std::sin(a0)}, n, {0, 0}};
      const MeshVertex e1{{0.5f * std::cos(a1), y, 0.5f * std::sin(a1)}, n, {1, 0}};
      mesh.vertices.insert(mesh.vertices.end(), {c, e0, e1});
    }
  }
}

}  // namespace

PrimitiveMesh PrimitiveMesh::Build(Primitive primitive) {
  PrimitiveMesh mesh;
  switch (primitive) {
    // A named mesh shares the unit box, which DrawMeshes scales to its declared bounds.
    case Primitive::Mesh:
    case Primitive::Box:
      Box(mesh);
      break;
    case Primitive::Sphere:
      Sphere(mesh, 0.5f, 0, 0);
      break;
    case Primitive::Capsule:
      Sphere(mesh, 0.5f, -0.5f, 0.5f);
      break;
    case Primitive::Cylinder:
      Cylinder(mesh);
      break;
    case Primitive::Plane:
      Quad(mesh, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
      break;
    case Primitive::Quad:
      Quad(mesh, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
           {0, 0, -1});
      break;
  }
  return mesh;
}

}  // namespace qm::engine

// Bullet shapes from a collider's fields (private to the physics module).
#include <glm/common.hpp>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/terrain/Terrain.h"

namespace qm::engine::physics_detail {

// Turns a collider's fields into a Bullet shape, plus a key that tells when that shape is out of
// date. The world stores CurrentShapeKey in the proxy just before it calls BuildShape, and a later
// key that differs makes it rebuild. BuildShape makes boxes, spheres, capsules and meshes itself
// and hands terrain to BuildHeightField. Whatever changes the built shape therefore has to show in
// the key as well.
ShapeKey CurrentShapeKey(const Collider& collider) {
  ShapeKey key;
  key.shape = collider.shape;
  key.center = collider.center;
  key.size = collider.size;
  key.radius = collider.radius;
  key.height = collider.height;
  key.axis = collider.axis;
  key.scale = glm::abs(collider.transform().worldScale());
  key.meshVersion = collider.meshVersion();
  // An added or removed element changes the key by itself; a value edited in place shows only
  // through meshVersion.
  key.vertexCount = collider.vertices.size();
  key.indexCount = collider.indices.size();
  // The geometry is the same either way, but Seat puts a trigger in an object of its own instead
  // of a body's compound, so a flip has to reseat the collider.
  key.isTrigger = collider.isTrigger;
  if (collider.shape == ColliderShape::HeightField) {
    // The terrain on the same object owns the heights: a change of them rebuilds the shape.
    if (const Terrain* terrain = collider.object().Get<Terrain>()) {
      key.meshVersion = terrain->heightsVersion();
      key.size = terrain->size;
      // BuildHeightField never reads the world scale, so scaling the object must not cause a
      // rebuild.
      key.scale = glm::vec3(1);
    }
  }
  return key;
}

namespace {

// A terrain's height map as a static height field. Bullet centres the field on its bounds, so
// the proxy keeps the offset from the terrain's corner to that centre.
std::unique_ptr<btCollisionShape> BuildHeightField(const Collider& collider, ColliderProxy& proxy) {
  const std::string path = collider.object().Path();
  const Terrain* terrain = collider.object().Get<Terrain>();
  if (!terrain) {
    Log::Debug("physics", "height-field collider on {} needs a Terrain on the same object", path);
    return nullptr;
  }
  if (collider.attachedBody()) {
    Log::Debug("physics", "height-field collider on {} cannot move with a body", path);
    return nullptr;
  }
  const TerrainHeightfield field = terrain->Heightfield();
  // The cell size below divides by samples - 1, so one sample along an axis would divide by zero.
  if (field.samplesX < 2 || field.samplesZ < 2 || field.size.x <= 0 || field.size.z <= 0) {
    Log::Debug("physics", "height-field collider on {}: the terrain has no area", path);
    return nullptr;
  }
  // Bullet keeps a pointer to the heights, not a copy, so they live in the proxy as long as the
  // shape does.
  proxy.meshVertices.assign(field.heights.begin(), field.heights.end());
  const auto [low, high] =
      std::minmax_element(proxy.meshVertices.begin(), proxy.meshVertices.end());
  const float minHeight = *low;
  // Flat ground still gets a height range: all heights at 5 give 5 to 5.001.
  const float maxHeight = std::max(*high, minHeight + 1e-3f);
  auto shape = std::make_unique<btHeightfieldTerrainShape>(
      field.samplesX, field.samplesZ, proxy.meshVertices.data(), 1.0f, minHeight, maxHeight, 1,
      PHY_FLOAT, false);
  // Bullet spaces samples one unit apart: 129 samples over 256 m scale to 2 m cells.
  shape->setLocalScaling(btVector3(field.size.x / static_cast<float>(field.samplesX - 1), 1.0f,
                                   field.size.z / static_cast<float>(field.samplesZ - 1)));
  // ColliderProxy::WorldTransform adds this to the object's position and leaves rotation out.
  proxy.shapeOffset = {field.size.x * 0.5f, (minHeight + maxHeight) * 0.5f, field.size.z * 0.5f};
  return shape;
}

}  // namespace

// Null means no shape: the collider keeps its proxy, but Seat returns without adding it to the
// world. Mesh and height-field shapes point into the proxy's buffers, so an old shape must be gone
// before this refills them.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider, ColliderProxy& proxy) {
  const glm::vec3 scale = glm::abs(collider.transform().worldScale());
  constexpr float SMALLEST = 1e-4f;  // metres: a flat box or a point sphere still collides
  const std::string path = collider.object().Path();
  switch (collider.shape) {
    case ColliderShape::Box: {
      // Bullet takes half extents: size (2, 0, 4) at scale 1 gives (1, 0.0001, 2).
      const glm::vec3 half = glm::max(glm::abs(collider.size) * scale * 0.5f, glm::vec3(SMALLEST));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet rounds a box by its margin inside its extents: thin walls need a thin one.
      box->setMargin(std::min(box->getMargin(), 0.5f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ColliderShape::Sphere: {
      // A sphere cannot stretch into an ellipsoid, so the largest axis wins: radius 0.5 at scale
      // (1, 3, 2) gives 1.5.
      const float r = std::abs(collider.radius) * std::max({scale.x, scale.y, scale.z});
      return std::make_unique<btSphereShape>(std::max(r, SMALLEST));
    }
    case ColliderShape::Capsule: {
      const int a = static_cast<int>(collider.axis);
      // The two axes across the capsule: for Y (1) they are Z (2) and X (0). This needs Axis to
      // number X, Y, Z as 0, 1, 2.
      const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
      const float r = std::max(std::abs(collider.radius) * across, SMALLEST);
      const float length = std::abs(collider.height) * scale[a];
      // The collider's height runs tip to tip, Bullet's only between the cap centres: height 2
      // with radius 0.5 leaves 1, and height 0.5 leaves 0, a plain sphere.
      const float cylinder = std::max(length - 2 * r, 0.0f);
      switch (collider.axis) {
        case Axis::X:
          return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case Axis::Y:
          return std::make_unique<btCapsuleShape>(r, cylinder);
        case Axis::Z:
          return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      }
      return nullptr;
    }
    case ColliderShape::Mesh: {
      const auto& vertices = collider.vertices;
      const auto& indices = collider.indices;
      if (indices.empty() || indices.size() % 3 != 0) {
        Log::Debug("physics", "mesh collider on {} needs three indices per triangle (has {})", path,
                   indices.size());
        return nullptr;
      }
      // Bullet reads vertices through these indices unchecked. The sign is tested before the cast,
      // which would turn -1 into a huge value.
      for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
          Log::Debug("physics", "mesh collider on {}: index {} is outside its {} vertices", path,
                     index, vertices.size());
          return nullptr;
        }
      }
      // Scale is baked into the vertices, three packed floats each, matching the stride given
      // below.
      proxy.meshVertices.clear();
      proxy.meshVertices.reserve(vertices.size() * 3);
      for (const glm::vec3& v : vertices) {
        proxy.meshVertices.push_back(v.x * scale.x);
        proxy.meshVertices.push_back(v.y * scale.y);
        proxy.meshVertices.push_back(v.z * scale.z);
      }
      proxy.meshIndices = indices;
      // The array only points at the proxy's buffers, so both must be filled before this and not
      // resized afterwards.
      proxy.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(indices.size() / 3), proxy.meshIndices.data(),
          static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices.size()),
          proxy.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      // The tree is built here from the current vertices (quantized bounds), so later edits need a
      // new shape.
      return std::make_unique<btBvhTriangleMeshShape>(proxy.meshArray.get(), true, true);
    }
    case ColliderShape::HeightField:
      return BuildHeightField(collider, proxy);
  }
  return nullptr;
}

}  // namespace qm::engine::physics_detail

#pragma once
// A collision shape on a scene object: a box, sphere, capsule or triangle mesh, solid or a
// trigger. A collider belongs to the nearest RigidBody on its object or up the hierarchy and
// moves with it; a collider with no body is static level geometry (moving its object by code
// teleports it). Sizes are in the object's local frame and scale with its world scale.
//
// Fields may be set from scene files or code. Written directly, a shape field takes effect at
// the next physics step; the setters (SetRadius, SetHeight, SetCenter, SetSize, SetMesh,
// SetMaterial, SetTrigger) take effect at once, so a query in the same frame sees them.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsTypes.h"

namespace qm::engine {

namespace physics_detail {
struct ColliderProxy;
}

enum class ColliderShape {
  Box,
  Sphere,
  Capsule,
  Mesh,
  // The height map of a Terrain on the same object, as static ground (never on a body).
  HeightField,
};
std::span<const std::string_view> FieldEnumNames(ColliderShape);

enum class Axis { X, Y, Z };
std::span<const std::string_view> FieldEnumNames(Axis);

class Collider : public Component {
  QM_COMPONENT(Collider, Component)
 public:
  // From shape to isTrigger, one after another: the world looks at them as one run of bytes
  // each step to see whether any changed (a field put between them only makes that look slower).
  ColliderShape shape = ColliderShape::Box;
  glm::vec3 center{0, 0, 0};  // local offset of the shape's centre
  glm::vec3 size{1, 1, 1};    // box: full edge lengths
  float radius = 0.5f;        // sphere and capsule
  float height = 2.0f;        // capsule: total length along its axis, caps included
  Axis axis = Axis::Y;        // capsule
  bool isTrigger = false;     // reports overlaps (OnTrigger...) instead of colliding
  PhysicsMaterial material;
  // Mesh: world-unit vertices in the object's local frame, three indices per triangle.
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;

  Collider();
  ~Collider() override;

  void VisitFields(FieldVisitor& v) override;

  void SetCenter(glm::vec3 localCenter);
  void SetSize(glm::vec3 boxSize);
  void SetRadius(float r);
  void SetHeight(float h);
  void SetTrigger(bool trigger);
  void SetMaterial(const PhysicsMaterial& m);
  void SetMesh(std::vector<glm::vec3> meshVertices, std::vector<int> meshIndices);

  // The body this collider moves with (a trigger: the body it rides on), or nullptr for static
  // geometry.
  RigidBody* attachedBody() const;
  // World-space bounds of the shape; empty (all zero) while the collider is not in a world.
  Bounds bounds() const;
  // Whether the collider is in the physics world now (enabled on a shown object).
  bool inWorld() const { return proxy_ != nullptr; }

  // The physics world's bookkeeping; not for game code.
  physics_detail::ColliderProxy* proxy() const { return proxy_; }
  void SetProxy(physics_detail::ColliderProxy* proxy) { proxy_ = proxy; }
  std::uint64_t meshVersion() const { return meshVersion_; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 public:
  void OnLayerChanged() override;
  void OnParentChanged() override;

 private:
  void ShapeChangedNow();

  physics_detail::ColliderProxy* proxy_ = nullptr;
  std::uint64_t meshVersion_ = 0;
};

}  // namespace qm::engine

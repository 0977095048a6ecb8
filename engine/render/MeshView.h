#pragma once
// Draws its object as a primitive or a named mesh with one material per sub-mesh. Headless it
// holds the state (the desktop renderer draws it) and answers bounds queries. Primitive sizes
// at scale 1, centred on the object: Box 1×1×1, Sphere diameter 1, Capsule and Cylinder 1 wide
// and 2 high, Plane 10×10 (flat, facing +Y), Quad 1×1 (flat, facing −Z). A mesh reference's
// local bounds are declared with it (meshCenter, meshSize), since headless runs load no mesh
// data. Bounds are the engine's one axis-aligned box type (engine/physics/PhysicsTypes.h).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"

namespace qm::engine {

enum class Primitive { Mesh, Box, Sphere, Capsule, Cylinder, Plane, Quad };

std::span<const std::string_view> FieldEnumNames(Primitive);

class MeshView : public Component {
  QM_COMPONENT(MeshView, Component)

 public:
  Primitive primitive = Primitive::Box;
  std::string mesh;               // mesh name when primitive is Mesh
  glm::vec3 meshCenter{0, 0, 0};  // local bounds of the mesh: centre and full size, metres
  glm::vec3 meshSize{1, 1, 1};
  std::vector<Material> materials;
  bool castShadows = true;
  bool receiveShadows = true;

  void VisitFields(FieldVisitor& v) override;

  // The first material; one is made when there is none, so game code can always tint it.
  Material& material();
  // Bounds in the object's local space, and the world-space box around them.
  Bounds LocalBounds() const;
  Bounds WorldBounds() const;
};

}  // namespace qm::engine

/*
 * Registers the component and visits the inherited mesh fields first, then the bones and the flag
 * for updating while hidden.
 */
#include "engine/render/CharacterMeshRenderer.h"

#include "engine/core/SceneObject.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(CharacterMeshRenderer)

void CharacterMeshRenderer::VisitFields(FieldVisitor& v) {
  MeshRenderer::VisitFields(v);
  v.Field("rootBone", rootBone);
  v.Field("bones", bones);
  v.Field("updateWhenHidden", updateWhenHidden);
}

}  // namespace qm::engine

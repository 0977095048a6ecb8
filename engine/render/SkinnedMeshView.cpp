/*
 * Registers the component and visits the MeshView fields first, then the bones and the flag for
 * updating while hidden.
 */
#include "engine/render/SkinnedMeshView.h"

#include "engine/core/SceneObject.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(SkinnedMeshView)

void SkinnedMeshView::VisitFields(FieldVisitor& v) {
  MeshView::VisitFields(v);
  v.Field("rootBone", rootBone);
  v.Field("bones", bones);
  v.Field("updateWhenHidden", updateWhenHidden);
}

}  // namespace qm::engine

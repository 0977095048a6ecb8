/*
 * Assigns one material to each renderer listed in AllMat and skips the entries that are empty.
 */
#include "enemies/EnemyMaterialSwapper.h"

#include "engine/render/MeshView.h"

namespace qm::game {

void EnemyMaterialSwapper::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("AllMat", AllMat);
}

void EnemyMaterialSwapper::MaterialChange(const engine::Material& mat) {
  for (const Ref<engine::MeshView>& renderer : AllMat)
    if (renderer) renderer->material() = mat;
}

QM_REGISTER_COMPONENT(EnemyMaterialSwapper)

}  // namespace qm::game

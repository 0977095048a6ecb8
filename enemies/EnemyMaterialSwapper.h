#pragma once
// On a squad soldier's ragdoll: the renderers that take over the soldier's material when the
// ragdoll replaces it, so a body falls in the uniform it wore.
#include <vector>

#include "common/GameCommon.h"
#include "engine/render/Material.h"

namespace qm::engine {
class MeshView;
}

namespace qm::game {

class EnemyMaterialSwapper : public Component {
  QM_COMPONENT(EnemyMaterialSwapper, Component)
 public:
  std::vector<Ref<engine::MeshView>> AllMat;

  void VisitFields(FieldVisitor& v) override;

  // Every renderer of AllMat shows mat.
  void MaterialChange(const engine::Material& mat);
};

}  // namespace qm::game

#pragma once
// The mesh-modifier hook: a component on the same object as a UiText or UiImage that rewrites
// the graphic's mesh after it is built (UiGradient is one). Modifiers run in component order.
#include "engine/core/Component.h"
#include "engine/ui/UiMesh.h"

namespace qm::engine {

class UiMeshModifier : public Component {
  QM_COMPONENT(UiMeshModifier, Component)
 public:
  virtual void ModifyMesh(UiMesh& mesh) = 0;
};

}  // namespace qm::engine

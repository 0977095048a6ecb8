#pragma once
// Colours a UI graphic from bottomColor at its lowest vertex to topColor at its highest,
// replacing the graphic's own vertex colours (the engine's UiGradient multiplies them). A
// graphic with no height is all bottomColor.
#include "common/GameCommon.h"
#include "engine/math/Color.h"
#include "engine/ui/UiMeshModifier.h"

namespace qm::game {

class UIVerticalGradient : public engine::UiMeshModifier {
  QM_COMPONENT(UIVerticalGradient, engine::UiMeshModifier)
 public:
  engine::Color topColor = engine::Color::White;
  engine::Color bottomColor{0, 0, 0, 1};

  void VisitFields(FieldVisitor& v) override;
  void ModifyMesh(engine::UiMesh& mesh) override;
};

}  // namespace qm::game

#pragma once
// Tints a graphic's vertices from bottom to top (vertical) or left to right (horizontal).
#include <span>
#include <string_view>

#include "engine/ui/UiMeshModifier.h"

namespace qm::engine {

enum class UiGradientDirection { Vertical, Horizontal };
std::span<const std::string_view> FieldEnumNames(UiGradientDirection);

class UiGradient : public UiMeshModifier {
  QM_COMPONENT(UiGradient, UiMeshModifier)
 public:
  Color from = Color::White;  // bottom or left
  Color to = Color::White;    // top or right
  UiGradientDirection direction = UiGradientDirection::Vertical;

  void VisitFields(FieldVisitor& v) override;
  void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace qm::engine

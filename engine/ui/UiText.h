#pragma once
// A text on the UI (laid out in its UiRect), or placed in the 3D world at its object's
// position when inWorld is set (name plates, damage numbers): sizes are then canvas units
// turned into metres by worldScale. Glyphs are drawn by the desktop window.
#include <span>
#include <string>
#include <string_view>

#include "engine/ui/UiGraphic.h"

namespace qm::engine {

enum class UiTextAlignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};
std::span<const std::string_view> FieldEnumNames(UiTextAlignment);

class UiText : public UiGraphic {
  QM_COMPONENT(UiText, UiGraphic)
 public:
  std::string text;
  float fontSize = 32;  // canvas units
  UiTextAlignment alignment = UiTextAlignment::Center;
  bool inWorld = false;
  float worldScale = 0.01f;  // metres per canvas unit, for a text in the world

  void VisitFields(FieldVisitor& v) override;
  void SetText(std::string value) { text = std::move(value); }

 protected:
  void BuildOwnMesh(UiMesh& mesh) const override;
};

}  // namespace qm::engine

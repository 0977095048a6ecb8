#pragma once
// The root of a screen-space UI: every UiRect below it is laid out in canvas units, which the
// scaler turns into screen pixels. With FitReference the scale follows the screen's width
// (match 0), its height (match 1) or a blend, measured against the reference resolution, so a
// HUD laid out for 1920x1080 keeps its proportions on any screen.
//
// Draw and hit-test order: canvases by sortOrder (then file order), and inside a canvas the
// hierarchy depth first; later is on top.
#include <glm/vec2.hpp>

#include <span>
#include <string_view>

#include "engine/core/Component.h"

namespace qm::engine {

enum class UiScaling { Pixels, FitReference };
std::span<const std::string_view> FieldEnumNames(UiScaling);

class UiCanvas : public Component {
  QM_COMPONENT(UiCanvas, Component)
 public:
  glm::vec2 referenceSize{1920, 1080};
  UiScaling scaling = UiScaling::FitReference;
  float fitHeight = 0;      // 0 width .. 1 height
  float constantScale = 1;  // Pixels: pixels per canvas unit
  int sortOrder = 0;

  void VisitFields(FieldVisitor& v) override;

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The screen in pixels (engine/render/Screen.h).
  glm::vec2 ScreenSize() const;
  static glm::vec2 ScreenSize(Engine& engine);

 protected:
  void OnCreate() override;
};

}  // namespace qm::engine

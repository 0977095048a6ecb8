/*
 * Turns the screen size and the canvas settings into one uniform scale, pixels per canvas unit.
 * UiRect::Resolve starts from it at the canvas object and passes it down to the rects below.
 * Nothing is cached, so a resized screen or a changed field counts from the next call.
 */
#include "engine/ui/UiCanvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace qm::engine {
namespace {
// Same order as the enumerators of UiScaling; keep the two in step.
constexpr std::string_view SCALE_MODE_NAMES[] = {"Pixels", "FitReference"};
}

std::span<const std::string_view> FieldEnumNames(UiScaling) {
  return SCALE_MODE_NAMES;
}

QM_REGISTER_COMPONENT(UiCanvas)

void UiCanvas::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("referenceSize", referenceSize);
  v.Field("scaling", scaling);
  v.Field("fitHeight", fitHeight);
  v.Field("constantScale", constantScale);
  v.Field("sortOrder", sortOrder);
}

void UiCanvas::OnCreate() {
  engine().Service<UiSystem>();
}

glm::vec2 UiCanvas::ScreenSize(Engine& engine) {
  const Screen& screen = engine.Service<Screen>();
  return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}
glm::vec2 UiCanvas::ScreenSize() const {
  return ScreenSize(engine());
}

// Falls back to 1 rather than return zero or less, because UiRect::Resolve divides the screen size
// by the result. With a 1920x1080 reference on a 2560x1080 screen, byWidth is 1.33 and byHeight is
// 1, so fitHeight 0.5 gives about 1.17.
float UiCanvas::ScaleFactor() const {
  if (scaling == UiScaling::Pixels) return constantScale > 0 ? constantScale : 1;
  if (referenceSize.x <= 0 || referenceSize.y <= 0) return 1;
  const glm::vec2 screen = ScreenSize();
  const float match = std::clamp(fitHeight, 0.0f, 1.0f);
  const float byWidth = screen.x / referenceSize.x;
  const float byHeight = screen.y / referenceSize.y;
  // A straight blend: at 0.5 a screen twice as wide and as tall as the reference scales by 2.
  const float scale = byWidth + (byHeight - byWidth) * match;
  return scale > 0 ? scale : 1;
}

}  // namespace qm::engine

#include "engine/ui/UiRect.h"

#include <glm/common.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/UiCanvas.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(UiRect)

void UiRect::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("anchorMin", anchorMin);
  v.Field("anchorMax", anchorMax);
  v.Field("pivot", pivot);
  v.Field("offset", offset);
  v.Field("size", size);
}

UiRect::Layout UiRect::Resolve(const SceneObject& object) {
  if (const UiCanvas* canvas = object.Get<UiCanvas>()) {
    const float scale = canvas->ScaleFactor();
    const glm::vec2 screen = canvas->ScreenSize();
    return {{{0, 0}, screen}, {scale, scale}, screen / scale};
  }
  // The parent layout: the nearest UI ancestor, or the whole screen at one pixel per unit.
  const glm::vec2 screen = UiCanvas::ScreenSize(object.engine());
  Layout parent{{{0, 0}, screen}, {1, 1}, screen};
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
    const SceneObject& above = t->object();
    if (above.Get<UiRect>() || above.Get<UiCanvas>()) {
      parent = Resolve(above);
      break;
    }
  }
  const UiRect* rect = object.Get<UiRect>();
  if (!rect) return parent;
  // Sizes go down the tree in units, never divided back out of pixels: a parent scaled to 0
  // (a popup growing in) leaves its children collapsed onto it, not undefined.
  const glm::vec2 parentPixels = parent.rect.size();
  const glm::vec2 parentUnits = parent.sizeUnits;
  const glm::vec2 anchorLow = parent.rect.min + rect->anchorMin * parentPixels;
  const glm::vec2 anchorHigh = parent.rect.min + rect->anchorMax * parentPixels;
  const glm::vec2 sizeUnits = (rect->anchorMax - rect->anchorMin) * parentUnits + rect->size;
  const glm::vec2 pivotAt =
      anchorLow + (anchorHigh - anchorLow) * rect->pivot + rect->offset * parent.pixelsPerUnit;
  const glm::vec3 scale = object.transform().localScale();
  Layout layout;
  layout.sizeUnits = sizeUnits;
  layout.pixelsPerUnit = parent.pixelsPerUnit * glm::vec2(scale.x, scale.y);
  const glm::vec2 sizePixels = sizeUnits * layout.pixelsPerUnit;
  const glm::vec2 low = pivotAt - rect->pivot * sizePixels;
  const glm::vec2 high = low + sizePixels;
  // A negative scale mirrors the rect: keep min below max.
  layout.rect = {glm::min(low, high), glm::max(low, high)};
  return layout;
}

PixelRect UiRect::ScreenRect() const {
  return Resolve(object()).rect;
}

std::array<glm::vec2, 4> UiRect::WorldCorners() const {
  const PixelRect r = ScreenRect();
  return {r.min, glm::vec2(r.min.x, r.max.y), r.max, glm::vec2(r.max.x, r.min.y)};
}

glm::vec2 UiRect::PixelsPerUnit() const {
  return Resolve(object()).pixelsPerUnit;
}

glm::vec2 UiRect::PivotScreenPosition() const {
  const PixelRect r = ScreenRect();
  return r.min + r.size() * pivot;
}

UiCanvas* UiRect::canvas() const {
  return object().GetInParent<UiCanvas>();
}

}  // namespace qm::engine

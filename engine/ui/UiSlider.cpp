/*
 * Keeps one value within its range and shows it by moving the anchors of the fill and handle
 * rects. A finger's position becomes a fraction along the slider's own UiRect and goes through
 * SetFraction, while SetValue is where listeners and bindings are told of a change. ShowValue must
 * follow every write to the value, because the anchors are not updated by anything else here.
 */
#include "engine/ui/UiSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace qm::engine {
namespace {
// Same order as the direction tests rely on by name: left to right, its reverse, bottom to top,
// its reverse.
constexpr std::string_view DIRECTION_NAMES[] = {"LeftToRight", "RightToLeft", "BottomToTop",
                                                "TopToBottom"};
}

std::span<const std::string_view> FieldEnumNames(UiSliderDirection) {
  return DIRECTION_NAMES;
}

QM_REGISTER_COMPONENT(UiSlider)

void UiSlider::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("minValue", minValue);
  v.Field("maxValue", maxValue);
  v.Field("value", value);
  v.Field("integersOnly", integersOnly);
  v.Field("interactable", interactable);
  v.Field("direction", direction);
  v.Field("fill", fill);
  v.Field("handle", handle);
  v.Field("onChange", changeBindings);
}

void UiSlider::DescribeMethods(MethodTable& m) {
  m.Method("SetValue", &UiSlider::SetValue);
  m.Method("SetFraction", &UiSlider::SetFraction);
}

void UiSlider::OnCreate() {
  // A value from the scene file is fitted before it is shown; no change is announced.
  value = Fit(value);
  ShowValue();
}

bool UiSlider::IsInteractable() const {
  return interactable && UiGroup::StateOf(object()).interactable;
}

float UiSlider::Fit(float v) const {
  // minValue may be above maxValue; sorting them first matters because std::clamp is undefined
  // when low exceeds high.
  const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  v = std::clamp(v, low, high);
  return integersOnly ? std::round(v) : v;
}

float UiSlider::fraction() const {
  // An empty range would divide by zero. With a reversed range the signs cancel: from 10 down to
  // 0, a value of 2.5 gives 0.75.
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void UiSlider::SetValueQuietly(float v) {
  value = Fit(v);
  ShowValue();
}

void UiSlider::SetValue(float v) {
  const float fitted = Fit(v);
  // Compared after fitting, so a drag that still rounds to the same integer, or pushes past an
  // end, announces nothing. The new value is stored before listeners run, so one that sets the
  // same value again stops here.
  if (fitted == value) return;
  SetValueQuietly(fitted);
  onChange.Raise(value);
  InvokeBindings(changeBindings, Arg(value), object().Path() + " onChange");
}

void UiSlider::OnPointerPress(const PointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void UiSlider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void UiSlider::SetFromPointer(glm::vec2 position) {
  const UiRect* rect = Get<UiRect>();
  if (!rect) return;
  const PixelRect area = rect->ScreenRect();
  const bool vertical =
      direction == UiSliderDirection::BottomToTop || direction == UiSliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  const float length = area.max[axis] - area.min[axis];
  // A rect collapsed on this axis has no positions to tell apart, and the division below needs a
  // length.
  if (length <= 0) return;
  // On an area from 100 to 300, a finger at 150 gives 0.25, or 0.75 when reversed; beyond the ends
  // it stays at 0 or 1.
  float t = std::clamp((position[axis] - area.min[axis]) / length, 0.0f, 1.0f);
  if (direction == UiSliderDirection::RightToLeft || direction == UiSliderDirection::TopToBottom)
    t = 1 - t;
  SetFraction(t);
}

void UiSlider::ShowValue() {
  const float t = fraction();
  const bool vertical =
      direction == UiSliderDirection::BottomToTop || direction == UiSliderDirection::TopToBottom;
  const bool reversed =
      direction == UiSliderDirection::RightToLeft || direction == UiSliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  // At t = 0.25 the bar spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed. The other axis
  // keeps its anchors.
  if (UiRect* bar = fill.get()) {
    bar->anchorMin[axis] = reversed ? 1 - t : 0;
    bar->anchorMax[axis] = reversed ? 1 : t;
  }
  if (UiRect* knob = handle.get()) {
    const float at = reversed ? 1 - t : t;
    // Both anchors meet at one point, so the knob moves without stretching along this axis.
    knob->anchorMin[axis] = knob->anchorMax[axis] = at;
  }
}

}  // namespace qm::engine

#pragma once
// A value between minimum and maximum, set by pressing or dragging along the slider's rect
// (or by code). A change raises onChange with the new value and runs the
// "onChange" bindings (a method taking a float or an int gets the value). fill's right
// (or top) anchor and handle's anchors follow the value.
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiPointerHandler.h"

namespace qm::engine {

class UiRect;

enum class UiSliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
std::span<const std::string_view> FieldEnumNames(UiSliderDirection);

class UiSlider : public Component, public UiPointerHandler {
  QM_COMPONENT(UiSlider, Component)
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool integersOnly = false;
  bool interactable = true;
  UiSliderDirection direction = UiSliderDirection::LeftToRight;
  Ref<UiRect> fill;
  Ref<UiRect> handle;
  std::vector<UiBinding> changeBindings;  // "onChange" in scene files

  Event<float> onChange;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Clamped to [minValue, maxValue] and rounded when integersOnly is set.
  void SetValue(float v);
  void SetValueQuietly(float v);
  float fraction() const;
  void SetFraction(float t) { SetValue(minValue + (maxValue - minValue) * t); }
  bool IsInteractable() const;

  bool HandlesDrag() const override { return true; }
  void OnPointerPress(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 protected:
  void OnCreate() override;

 private:
  float Fit(float v) const;
  void SetFromPointer(glm::vec2 position);
  void ShowValue();
};

}  // namespace qm::engine

/*
 * OnEnabled places the element and schedules animateElement by name; that method then starts the
 * tween that moves the offset.
 */
#include "menus/UIElementSlideIn.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"

namespace qm::game {

void UIElementSlideIn::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("startPos", startPos);
  v.Field("moveToPos", moveToPos);
  v.Field("speed", speed);
  v.Field("startWait", startWait);
  v.Field("type", type);
}

void UIElementSlideIn::DescribeMethods(MethodTable& m) {
  m.Method("animateElement", &UIElementSlideIn::animateElement);
}

void UIElementSlideIn::OnEnabled() {
  auto* rect = Get<engine::UiRect>();
  QM_FAIL_IF(!rect, "menus", "sliding element '{}' is not on the canvas", object().Path());
  // The conversion to vec2 drops z, so {0, -400, 5} places the element at {0, -400}.
  rect->offset = glm::vec2(startPos);
  // A call left from an earlier enable would start the slide before the new wait is over.
  CancelCalls("animateElement");
  CallLater("animateElement", startWait);
}

void UIElementSlideIn::animateElement() {
  auto* rect = Get<engine::UiRect>();
  QM_FAIL_IF(!rect, "menus", "sliding element '{}' is not on the canvas", object().Path());
  engine::Tweens& tweens = engine().Service<engine::Tweens>();
  // Cancelled first, so that two moves do not write the same offset.
  tweens.CancelFor(object());
  tweens.MoveUi(*rect, glm::vec2(moveToPos), speed, engine::TweenOptions().WithEase(type));
}

QM_REGISTER_COMPONENT(UIElementSlideIn)

}  // namespace qm::game

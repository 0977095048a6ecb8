/*
 * Adapts StatText to health, with an optional floor at zero.
 */
#include "player/HealthText.h"

#include "engine/ui/UiText.h"

namespace qm::game {

void HealthText::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("healthGui", value);
  v.Field("textColor", textColor);
  v.Field("showNegativeHP", showNegativeHP);
  v.Field("guiTextComponent", text);
}

// With showNegativeHP off, -15 shows as 0; otherwise it passes unchanged.
float HealthText::Displayed(float shown) const {
  return shown < 0 && !showNegativeHP ? 0 : shown;
}

QM_REGISTER_COMPONENT(HealthText)

}  // namespace qm::game

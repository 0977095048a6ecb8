#include "player/HealthText.h"

#include <fmt/core.h>

#include "engine/ui/UiText.h"

namespace qm::game {

void HealthText::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("healthGui", healthGui);
  v.Field("textColor", textColor);
  v.Field("showNegativeHP", showNegativeHP);
  v.Field("guiTextComponent", guiTextComponent);
}

void HealthText::OnStart() {
  if (!guiTextComponent) guiTextComponent = Get<engine::UiText>();
  if (engine::UiText* text = guiTextComponent.get()) text->color = textColor;
}

void HealthText::OnFrame() {
  if (healthGui == oldHealthGui) return;
  float shown = healthGui;
  if (shown < 0 && !showNegativeHP) shown = 0;
  if (engine::UiText* text = guiTextComponent.get())
    text->SetText(fmt::format("Health : {}", shown));
  oldHealthGui = healthGui;
}

QM_REGISTER_COMPONENT(HealthText)

}  // namespace qm::game

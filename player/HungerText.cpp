#include "player/HungerText.h"

#include <fmt/core.h>

#include "engine/ui/UiText.h"

namespace qm::game {

void HungerText::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("hungerGui", hungerGui);
  v.Field("textColor", textColor);
  v.Field("uiTextComponent", uiTextComponent);
}

void HungerText::OnStart() {
  if (!uiTextComponent) uiTextComponent = Get<engine::UiText>();
  if (engine::UiText* text = uiTextComponent.get()) text->color = textColor;
}

void HungerText::OnFrame() {
  if (hungerGui == oldHungerGui) return;
  float shown = hungerGui;
  if (engine::UiText* text = uiTextComponent.get())
    text->SetText(fmt::format("Hunger : {}", shown));
  oldHungerGui = hungerGui;
}

QM_REGISTER_COMPONENT(HungerText)

}  // namespace qm::game

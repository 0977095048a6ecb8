#include "player/ThirstText.h"

#include <fmt/core.h>

#include "engine/ui/UiText.h"

namespace qm::game {

void ThirstText::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("thirstGui", thirstGui);
  v.Field("textColor", textColor);
  v.Field("uiTextComponent", uiTextComponent);
}

void ThirstText::OnStart() {
  if (!uiTextComponent) uiTextComponent = Get<engine::UiText>();
  if (engine::UiText* text = uiTextComponent.get()) text->color = textColor;
}

void ThirstText::OnFrame() {
  if (thirstGui == oldThirstGui) return;
  float shown = thirstGui;
  if (engine::UiText* text = uiTextComponent.get())
    text->SetText(fmt::format("Thirst : {}", shown));
  oldThirstGui = thirstGui;
}

QM_REGISTER_COMPONENT(ThirstText)

}  // namespace qm::game

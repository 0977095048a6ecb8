/*
 * A StatText for hunger that adds no logic, only the names its fields are visited under.
 */
#include "player/HungerText.h"

#include "engine/ui/UiText.h"

namespace qm::game {

void HungerText::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("hungerGui", value);
  v.Field("textColor", textColor);
  v.Field("uiTextComponent", text);
}

QM_REGISTER_COMPONENT(HungerText)

}  // namespace qm::game

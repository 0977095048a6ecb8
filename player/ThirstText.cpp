/*
 * Ties the inherited readout fields to this kind's own scene names, so "thirstGui" fills value.
 */
#include "player/ThirstText.h"

#include "engine/ui/UiText.h"

namespace qm::game {

void ThirstText::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("thirstGui", value);
  v.Field("textColor", textColor);
  v.Field("uiTextComponent", text);
}

QM_REGISTER_COMPONENT(ThirstText)

}  // namespace qm::game

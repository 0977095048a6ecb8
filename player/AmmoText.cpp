/*
 * Copies the ammunition numbers into the UI text on the same object, using the last drawn pair to
 * skip frames without a change.
 */
#include "player/AmmoText.h"

#include <string>

#include "engine/ui/UiText.h"

namespace qm::game {

void AmmoText::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("ammoGui", ammoGui);
  v.Field("ammoGui2", ammoGui2);
  v.Field("showMags", showMags);
  v.Field("textColor", textColor);
}

void AmmoText::OnEnabled() {
  uiTextComponent = Get<engine::UiText>();
  // Forgetting the drawn pair makes the next frame write the text even if the numbers are
  // unchanged.
  oldAmmo = oldAmmo2 = NOTHING_SHOWN;
}

void AmmoText::OnFrame() {
  engine::UiText* text = uiTextComponent.get();
  if (!text || (ammoGui == oldAmmo && ammoGui2 == oldAmmo2)) return;
  text->SetText(showMags ? "Ammo : " + std::to_string(ammoGui) + " / " + std::to_string(ammoGui2)
                         : "Ammo : " + std::to_string(ammoGui2));
  oldAmmo = ammoGui;
  oldAmmo2 = ammoGui2;
}

QM_REGISTER_COMPONENT(AmmoText)

}  // namespace qm::game

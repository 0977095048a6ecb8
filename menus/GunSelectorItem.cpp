/*
 * Sets a card's buttons from the preferences on each enable and fades its image by whether the
 * card is centred. GunSelector calls setUpNewIndex, which stores the fade target; StartFade acts
 * on it at once if the card is shown, otherwise OnEnabled starts the fade later.
 */
#include "menus/GunSelectorItem.h"

#include <fmt/format.h>

#include "engine/prefs/Preferences.h"
#include "engine/ui/UiImage.h"
#include "menus/UiFades.h"

namespace qm::game {

namespace {
void Show(const Ref<SceneObject>& target, bool shown) {
  if (target) target->SetShown(shown);
}
}  // namespace

// Index 2 gives "Gun2Bought".
std::string GunBoughtKey(int gunIndex) {
  return fmt::format("Gun{}Bought", gunIndex);
}

void GunSelectorItem::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("weaponName", weaponName);
  v.Field("gunIndex", gunIndex);
  v.Field("gunPrice", gunPrice);
  v.Field("selectButton", selectButton);
  v.Field("selectedText", selectedText);
  v.Field("buyObj", buyObj);
  v.Field("gun3D", gun3D);
}

void GunSelectorItem::DescribeMethods(MethodTable& m) {
  m.Method("setUpNewIndex", &GunSelectorItem::setUpNewIndex);
  m.Method("purchaseGun", &GunSelectorItem::purchaseGun);
  m.Method("selectGun", &GunSelectorItem::selectGun);
}

bool GunSelectorItem::owned() const {
  return engine().prefs().GetInt(GunBoughtKey(gunIndex), 0) != 0;
}

void GunSelectorItem::ShowChosen(bool chosen) {
  Show(selectButton, !chosen);
  Show(selectedText, chosen);
}

void GunSelectorItem::OnEnabled() {
  if (owned()) {
    Show(buyObj, false);
    // With no choice stored, the default of -1 keeps the card of gun 0 from showing as chosen.
    ShowChosen(engine().prefs().GetInt("SelectedGunIndex", -1) == gunIndex);
  } else {
    Show(buyObj, true);
    Show(selectButton, false);
    Show(selectedText, false);
  }
  StartFade();
}

void GunSelectorItem::OnDisabled() {
  // The model is an object of its own, so it is switched off with the card; setUpNewIndex shows it
  // again.
  Show(gun3D, false);
}

void GunSelectorItem::setUpNewIndex(int index) {
  const bool centred = index == gunIndex;
  Show(gun3D, centred);
  fadeTarget_ = centred ? CENTRED_ALPHA : SIDE_ALPHA;
  StartFade();
}

void GunSelectorItem::StartFade() {
  if (fadeTarget_ < 0 || !object().shownInScene()) return;  // when the card is next shown
  auto* image = Get<engine::UiImage>();
  QM_FAIL_IF(!image, "menus", "gun card '{}' has no image to fade", object().Path());
  // From where the image stands, so a card that stays on its side does not flash up first.
  StopRoutine("Fade");
  // Going from 0.5 to 0.9 takes 0.4 s.
  StartRoutine(FadeGraphicAlpha(Ref<engine::UiGraphic>(image), fadeTarget_, FADE_RATE), "Fade");
}

QM_REGISTER_COMPONENT(GunSelectorItem)

}  // namespace qm::game

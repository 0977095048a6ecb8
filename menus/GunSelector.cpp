/*
 * Keeps two indexes apart: currentGunIndex is the card in view, moved by the next and previous
 * buttons, while the chosen gun lives in the preferences and changes on a purchase or selection. A
 * purchase checks the card and the cash, stores the new balance and the ownership flag, then
 * refreshes the menu through Paid and the cards through Choose. The cards read ownership from the
 * same preferences, under keys built by GunBoughtKey.
 */
#include "menus/GunSelector.h"

#include <glm/common.hpp>

#include "engine/prefs/Preferences.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "menus/GunSelectorItem.h"
#include "menus/MainMenuController.h"
#include "session/GamePrefs.h"

namespace qm::game {

namespace {
constexpr std::string_view selectedGunKey = "SelectedGunIndex";
constexpr std::string_view firstTimeKey = "UserFirstTime";
}  // namespace

void GunSelector::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("currentGunIndex", currentGunIndex);
  v.Field("nextGunBtn", nextGunBtn);
  v.Field("previosGunBtn", previosGunBtn);
  v.Field("buttonsParent", buttonsParent);
  v.Field("weapons", weapons);
  v.Field("weaponsMainPopupObj", weaponsMainPopupObj);
  v.Field("mainMenu", mainMenu);
  v.Field("weaponPrice", weaponPrice);
}

void GunSelector::DescribeMethods(MethodTable& m) {
  using C = GunSelector;
  m.Method("nextGunOnClick", &C::nextGunOnClick);
  m.Method("previosGunOnClick", &C::previosGunOnClick);
  m.Method("doneSelection", &C::doneSelection);
  m.Method("selectWeapon", &C::selectWeapon);
  m.Method("purchaseWeapon", &C::purchaseWeapon);
  m.Method("PurchaseGun", &C::PurchaseGun);
  m.Method("GunPurchased", &C::GunPurchased);
  m.Method("updateButtonsInfo", &C::updateButtonsInfo);
}

void GunSelector::OnEnabled() {
  // The first carousel enabled keeps the shared instance; a later one does not replace it.
  if (!instance) instance = this;
  updateButtonsInfo();
  engine::Preferences& prefs = engine().prefs();
  // What counts is that the key exists, not its value of 0, so later openings skip this.
  if (!prefs.Has(firstTimeKey)) {
    prefs.SetInt(firstTimeKey, 0);
    purchaseWeapon(0);
  }
}

void GunSelector::OnDestroyed() {
  if (instance.get() == this) instance = nullptr;
}

// Gives null for an index outside the list or an empty slot, so the purchase methods call it
// before any cash changes.
GunSelectorItem* GunSelector::Card(int index) const {
  QM_FAIL_IF_V(index < 0 || index >= static_cast<int>(weapons.size()) || !weapons[index], nullptr,
               "menus", "gun carousel '{}' has no card {}", object().Path(), index);
  return weapons[index].get();
}

void GunSelector::Click() {
  if (mainMenu) mainMenu->Click();
}

void GunSelector::updateButtonsInfo() {
  const int cards = static_cast<int>(weapons.size());
  // An empty list is handled apart, since an upper bound of -1 would make the index -1. With 5
  // cards, 7 becomes 4.
  currentGunIndex = cards == 0 ? 0 : glm::clamp(currentGunIndex, 0, cards - 1);
  if (previosGunBtn) previosGunBtn->SetInteractable(currentGunIndex != 0);
  // With no cards both buttons are off, as 0 + 1 is not below 0.
  if (nextGunBtn) nextGunBtn->SetInteractable(currentGunIndex + 1 < cards);
  for (const Ref<GunSelectorItem>& card : weapons)
    if (card) card->setUpNewIndex(currentGunIndex);
}

void GunSelector::nextGunOnClick() {
  Click();
  if (currentGunIndex + 1 >= static_cast<int>(weapons.size())) return;  // already the last card
  SlideTo(currentGunIndex + 1);
}

void GunSelector::previosGunOnClick() {
  Click();
  if (currentGunIndex <= 0) return;  // already the first card
  SlideTo(currentGunIndex - 1);
}

void GunSelector::SlideTo(int index) {
  currentGunIndex = index;
  if (buttonsParent) {
    engine::Tweens& tweens = engine().Service<engine::Tweens>();
    // A quick second tap ends the slide under way, and the new one starts from where the column
    // stands.
    tweens.Cancel(slide_);
    const glm::vec3 from = buttonsParent->transform().localPosition();
    // Card 2 puts the column at (-183, 460, -170).
    const glm::vec3 to = COLUMN_ORIGIN + glm::vec3(0, index * CARD_STEP, 0);
    const Ref<SceneObject> column = buttonsParent;
    slide_ = tweens.Value(
        *buttonsParent, 0, 1, SLIDE_TIME,
        [column, from, to](float t) {
          // The column may be gone before the tween ends.
          if (!column) return;
          // The ease takes t past 1 for a while, which carries the column beyond its goal and
          // back.
          const glm::vec3 at = from + (to - from) * t;
          column->transform().SetLocalPosition(at);
          // A column laid out on the canvas moves by its offset.
          if (auto* rect = column->Get<engine::UiRect>()) rect->offset = glm::vec2(at);
        },
        engine::TweenOptions().WithEase(engine::Ease::BackOut));
  }
  // Also runs when there is no column, so the buttons and cards still follow the index.
  updateButtonsInfo();
}

void GunSelector::Paid() {
  if (!mainMenu) return;
  mainMenu->updateDollarsText();
  mainMenu->showSpendCurrencyParticles();
}

// Stores the choice, then gives the chosen card its label and the other owned cards their select
// button. Cards not owned are left as they are.
void GunSelector::Choose(int index, bool bought) {
  engine().prefs().SetInt(selectedGunKey, index);
  const GunSelectorItem* chosen = Card(index);
  for (const Ref<GunSelectorItem>& card : weapons) {
    if (!card) continue;
    if (card.get() == chosen) {
      card->ShowChosen(true);
      if (bought && card->buyObj) card->buyObj->SetShown(false);
    } else if (card->owned()) {
      card->ShowChosen(false);
    }
  }
}

// Charges the card's own gunPrice, where PurchaseGun charges the weaponPrice entry. A gun priced
// at 500 needs at least 501 Dollars here.
void GunSelector::purchaseWeapon(int index) {
  GunSelectorItem* card = Card(index);
  if (!card) return;
  engine::Preferences& prefs = engine().prefs();
  const int dollars = prefs.GetInt(GamePrefs::gameCashKey, 0);
  if (dollars <= card->gunPrice) return;  // more than the price, as the first gun's gift needs
  Click();
  prefs.SetInt(GunBoughtKey(index), 1);
  prefs.SetInt(GamePrefs::gameCashKey, dollars - card->gunPrice);
  Paid();
  Choose(index, true);
}

// Checks the price entry and the card, takes the cash and saves it, then leaves the ownership flag
// and the display to GunPurchased. Exactly 500 Dollars pay for a price of 500.
void GunSelector::PurchaseGun(int index) {
  QM_FAIL_IF(index < 0 || index >= static_cast<int>(weaponPrice.size()), "menus",
             "gun carousel '{}' has no price for gun {}", object().Path(), index);
  if (!Card(index)) return;
  engine::Preferences& prefs = engine().prefs();
  const int dollars = prefs.GetInt(GamePrefs::gameCashKey, 0);
  if (dollars < weaponPrice[index]) return;
  prefs.SetInt(GamePrefs::gameCashKey, dollars - weaponPrice[index]);
  prefs.Save();
  GunPurchased(index);
}

// Grants the gun without charging for it; PurchaseGun has already taken the price.
void GunSelector::GunPurchased(int index) {
  if (!Card(index)) return;
  Click();
  engine().prefs().SetInt(GunBoughtKey(index), 1);
  Paid();
  Choose(index, true);
}

void GunSelector::selectWeapon(int index) {
  if (!Card(index)) return;
  Click();
  Choose(index, false);
}

void GunSelector::doneSelection() {
  Click();
  object().SetShown(false);
  if (weaponsMainPopupObj) weaponsMainPopupObj->SetShown(true);
}

QM_REGISTER_COMPONENT(GunSelector)

}  // namespace qm::game

/*
 * Reads the stored gun choice and throwable counts, draws them into the popup and writes purchases
 * back. Preferences hold the lasting state, while selectedGunIndex and the two quantity texts are
 * copies taken from them. OnEnabled hides the icons, seeds the first-opening values and then calls
 * checkGunStats, which redraws the gun, the warning and the counts. Buy and AddGrenade change one
 * stored count and refresh its text through ShowCount.
 */
#include "menus/WeaponsMainPopup.h"

#include <string>

#include "engine/prefs/Preferences.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "menus/MainMenuController.h"
#include "session/GamePrefs.h"
#include "session/Globals.h"

namespace qm::game {

namespace {
constexpr std::string_view selectedGunKey = "SelectedGunIndex";
constexpr std::string_view firstTimeKey = "FirstTime";
constexpr std::string_view flashbangKey = "Flashbang";

// A reference that is not set is skipped, so the callers need no null checks of their own.
void Show(const Ref<SceneObject>& target, bool shown) {
  if (target) target->SetShown(shown);
}
}  // namespace

void WeaponsMainPopup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("startButton", startButton);
  v.Field("gunsWarningSign", gunsWarningSign);
  v.Field("gunsIcons", gunsIcons);
  v.Field("selectedGunIndex", selectedGunIndex);
  v.Field("gunsSlector", gunsSlector);
  v.Field("grenadesUnlockBlock", grenadesUnlockBlock);
  v.Field("grandesLockedBlock", grandesLockedBlock);
  v.Field("grenadeQuanityText", grenadeQuanityText);
  v.Field("flashbangQuantityText", flashbangQuantityText);
  v.Field("mainMenu", mainMenu);
  v.Field("noCashPanel", noCashPanel);
  v.Field("noVideoEffect", noVideoEffect);
}

void WeaponsMainPopup::DescribeMethods(MethodTable& m) {
  using C = WeaponsMainPopup;
  m.Method("openGunSelector", &C::openGunSelector);
  m.Method("buyFlashbangOnClick", &C::buyFlashbangOnClick);
  m.Method("buyGrenadeOnClick", &C::buyGrenadeOnClick);
  m.Method("OffEffect", &C::OffEffect);
  m.Method("checkGunStats", &C::checkGunStats);
}

void WeaponsMainPopup::OnEnabled() {
  // A popup enabled while another holds the shared reference leaves it alone.
  if (!instance) instance = this;
  for (const Ref<SceneObject>& icon : gunsIcons)
    Show(icon, false);
  engine::Preferences& prefs = engine().prefs();
  // The key's presence is the marker, not its value, so the 0 stored here is enough to skip this
  // branch next time.
  if (!prefs.Has(firstTimeKey)) {
    prefs.SetInt(firstTimeKey, 0);
    prefs.SetInt(selectedGunKey, 0);
    if (prefs.GetInt(GamePrefs::grenadeAmo, 0) == FIRST_RUN_GRENADES)
      prefs.SetInt(GamePrefs::grenadeAmo, FIRST_OPENING_GRENADES);
  }
  // Runs last because it reads the gun and grenade values seeded above.
  checkGunStats();
}

void WeaponsMainPopup::OnDestroyed() {
  // A popup that does not hold the shared reference must not clear it for the one that does.
  if (instance.get() == this) instance = nullptr;
}

void WeaponsMainPopup::ShowIcon(int icon) {
  for (int i = 0; i < static_cast<int>(gunsIcons.size()); ++i)
    Show(gunsIcons[i], i == icon);
}

void WeaponsMainPopup::checkGunStats() {
  engine::Preferences& prefs = engine().prefs();
  selectedGunIndex = prefs.GetInt(selectedGunKey, -1);
  // Icon 0 stands for no gun, so 4 icons mean 3 guns, with valid indices 0 to 2.
  const int guns = static_cast<int>(gunsIcons.size()) - 1;
  if (selectedGunIndex < -1 || selectedGunIndex >= guns) {
    Log::Debug("menus", "loadout popup '{}' has no icon for the stored gun {}", object().Path(),
               selectedGunIndex);
    // Only the field falls back to no gun; the stored choice stays as it was.
    selectedGunIndex = -1;
  }
  if (selectedGunIndex == -1) {
    ShowIcon(0);
    if (startButton) startButton->SetInteractable(false);
    Show(gunsWarningSign, true);
  } else {
    ShowIcon(selectedGunIndex + 1);
    if (startButton) startButton->SetInteractable(true);
    const int level = Globals::currentLevelNumber;
    // Both level tests are strict: level 2 warns about nothing, level 3 about gun 0, and level 9
    // about guns 0 and 1.
    const bool weak = (level > WEAK_FIRST_GUN_ABOVE && selectedGunIndex == 0) ||
                      (level > WEAK_SECOND_GUN_ABOVE && selectedGunIndex <= 1);
    Show(gunsWarningSign, weak);
  }
  Show(grenadesUnlockBlock, true);
  ShowCount(false, prefs.GetInt(GamePrefs::grenadeAmo, 0));
  ShowCount(true, prefs.GetInt(flashbangKey, 0));
  Show(grandesLockedBlock, false);
}

void WeaponsMainPopup::ShowCount(bool isFlash, int count) {
  const Ref<engine::UiText>& text = isFlash ? flashbangQuantityText : grenadeQuanityText;
  if (text) text->text = std::to_string(count);
}

void WeaponsMainPopup::Buy(bool isFlash) {
  if (mainMenu) mainMenu->Click();
  engine::Preferences& prefs = engine().prefs();
  const int dollars = prefs.GetInt(GamePrefs::gameCashKey, 0);
  // Exactly 600 is enough and leaves 0; 599 opens the panel and returns before anything is stored.
  if (dollars < GRENADE_PRICE) {
    Show(noCashPanel, true);
    return;
  }
  prefs.SetInt(GamePrefs::gameCashKey, dollars - GRENADE_PRICE);
  if (mainMenu) {
    mainMenu->updateDollarsText();
    mainMenu->showSpendCurrencyParticles();
  }
  const std::string_view key = isFlash ? flashbangKey : GamePrefs::grenadeAmo;
  const int count = prefs.GetInt(key, 0) + 1;
  prefs.SetInt(key, count);
  ShowCount(isFlash, count);
}

void WeaponsMainPopup::buyGrenadeOnClick() {
  Buy(false);
}
void WeaponsMainPopup::buyFlashbangOnClick() {
  Buy(true);
}

// Leaves the cash alone, unlike Buy. A missing count reads as 0, so an amount of 2 then stores and
// shows 2.
void WeaponsMainPopup::AddGrenade(bool isFlash, int amount) {
  if (mainMenu) mainMenu->showSpendCurrencyParticles();
  engine::Preferences& prefs = engine().prefs();
  const std::string_view key = isFlash ? flashbangKey : GamePrefs::grenadeAmo;
  const int count = prefs.GetInt(key, 0) + amount;
  prefs.SetInt(key, count);
  ShowCount(isFlash, count);
}

void WeaponsMainPopup::OffEffect() {
  Show(noVideoEffect, false);
}

void WeaponsMainPopup::openGunSelector() {
  if (mainMenu) mainMenu->Click();
  object().SetShown(false);
  Show(gunsSlector, true);
}

QM_REGISTER_COMPONENT(WeaponsMainPopup)

}  // namespace qm::game

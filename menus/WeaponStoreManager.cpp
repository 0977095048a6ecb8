/*
 * Drives the store from stored preferences: a tab or class button writes its choice, then
 * InitWeaponStoreManager reads the stored values back into three flags that decide which item list
 * is on display. InitSelectedWeaponArray copies that list, ShowItem picks one entry as
 * currentWeapon, and InitWeaponAttributes redraws the texts and the select button from it.
 * Selecting and buying act on currentWeapon and write under the key ChoiceKey gives for the
 * current tab. CheckItemNames has to run before a purchase, because a bought item is recorded
 * under its own name.
 */
#include "menus/WeaponStoreManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>

#include "engine/prefs/Preferences.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "menus/MainMenuController.h"
#include "menus/WeaponStoreItem.h"
#include "services/AdMediator.h"
#include "session/GamePrefs.h"

namespace qm::game {

namespace {

// Keys the game stores for other things: an item named like one would overwrite it.
constexpr std::array<std::string_view, 33> KEYS_IN_USE{"radar",
                                                       "playerWeapon",
                                                       "Grenades",
                                                       "weaponType",
                                                       "primaryWeapon",
                                                       "secondaryWeapon",
                                                       "Dollars",
                                                       "playerSecondaryWeapon",
                                                       "sound",
                                                       "music",
                                                       "selectedLevel",
                                                       "gameMode",
                                                       "default",
                                                       "LevelsCleared",
                                                       "Game Type",
                                                       "Flashbang",
                                                       "SelectedGunIndex",
                                                       "isManualShoot",
                                                       "isfirsttime",
                                                       "Sound",
                                                       "Sensitivity",
                                                       "StartCashAwarded",
                                                       "Animation",
                                                       "rate_us",
                                                       "_game_counter_",
                                                       "UserAge",
                                                       "UserConsent",
                                                       "GetConcent",
                                                       "FirstTime",
                                                       "UserFirstTime",
                                                       "MinimapCameraHeight",
                                                       "MySliderValue",
                                                       "isLevel5FailedOnce"};

// Works byte by byte on its own copy of the text. The lambda takes unsigned char because
// std::toupper is undefined for negative values, which a plain char can hold for bytes above 127.
std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// A child by a path of names under root, or null.
SceneObject* FindUnder(SceneObject& root, std::string_view path) {
  Transform* child = root.transform().FindChild(path);
  return child ? &child->object() : nullptr;
}

// An unset reference is skipped, here and in SetInteractable, so the callers below can name every
// panel and button without testing each one.
void SetShown(const Ref<SceneObject>& target, bool shown) {
  if (target) target->SetShown(shown);
}

void SetInteractable(const Ref<engine::UiButton>& button, bool value) {
  if (button) button->SetInteractable(value);
}

}  // namespace

void WeaponCatalog::Primary::VisitFields(FieldVisitor& v) {
  v.Field("assaultWeapons", assaultWeapons);
  v.Field("sniperWeapons", sniperWeapons);
}
void WeaponCatalog::Secondary::VisitFields(FieldVisitor& v) {
  v.Field("knifes", knifes);
  v.Field("pistols", pistols);
}
void WeaponCatalog::VisitFields(FieldVisitor& v) {
  v.Field("primaryWeapon", primaryWeapon);
  v.Field("secondaryWeapon", secondaryWeapon);
}

// The current item, its index and the tab flags are not visited: InitWeaponStoreManager derives
// the flags from the stored choices, and InitSelectedWeaponArray sets the item and index.
void WeaponStoreManager::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("weapons", weapons);
  v.Field("weaponSprites", weaponSprites);
  v.Field("btn_Back", btn_Back);
  v.Field("btn_Start", btn_Start);
  v.Field("btn_NextWeapon", btn_NextWeapon);
  v.Field("btn_PrivousWeapon", btn_PrivousWeapon);
  v.Field("btn_SelectWeapon", btn_SelectWeapon);
  v.Field("btn_BuyGrenade", btn_BuyGrenade);
  v.Field("btn_WatchVideo", btn_WatchVideo);
  v.Field("btn_TapToChangeWeapon", btn_TapToChangeWeapon);
  v.Field("btn_PrimaryWeapon", btn_PrimaryWeapon);
  v.Field("btn_SecondaryWeapon", btn_SecondaryWeapon);
  v.Field("btn_AssaultWeapon", btn_AssaultWeapon);
  v.Field("btn_SniperWeapon", btn_SniperWeapon);
  v.Field("btn_PistolWeapon", btn_PistolWeapon);
  v.Field("btn_KnifeWeapon", btn_KnifeWeapon);
  v.Field("btn_BackFromWeaponSelection", btn_BackFromWeaponSelection);
  v.Field("highLight_btn_PrimaryWeapon", highLight_btn_PrimaryWeapon);
  v.Field("highLight_btn_SecondaryWeapon", highLight_btn_SecondaryWeapon);
  v.Field("highLight_btn_AssaultWeapon", highLight_btn_AssaultWeapon);
  v.Field("highLight_btn_SniperWeapon", highLight_btn_SniperWeapon);
  v.Field("panel_MainWeaponStore", panel_MainWeaponStore);
  v.Field("panel_WeaponSelection", panel_WeaponSelection);
  v.Field("panel_PrimaryWeapons", panel_PrimaryWeapons);
  v.Field("panel_SecondaryWeapons", panel_SecondaryWeapons);
  v.Field("panel_AssaultWeapon", panel_AssaultWeapon);
  v.Field("panel_SniperWeapons", panel_SniperWeapons);
  v.Field("panel_PistolWeapons", panel_PistolWeapons);
  v.Field("panel_KnifeWeapon", panel_KnifeWeapon);
  v.Field("panel_InfoWeapon", panel_InfoWeapon);
  v.Field("spr_SelectedButton", spr_SelectedButton);
  v.Field("spr_UnSelectedButton", spr_UnSelectedButton);
  v.Field("img_SelectedWeapon", img_SelectedWeapon);
  v.Field("txt_weaponName", txt_weaponName);
  v.Field("txt_weaponScope", txt_weaponScope);
  v.Field("txt_weaponClip", txt_weaponClip);
  v.Field("txt_weaponDamage", txt_weaponDamage);
  v.Field("txt_weaponStability", txt_weaponStability);
  v.Field("txt_grenadeQuanity", txt_grenadeQuanity);
  v.Field("panel_NoCash", panel_NoCash);
  v.Field("bg", bg);
  v.Field("top1", top1);
  v.Field("top2", top2);
  v.Field("grenadePrice", grenadePrice);
  v.Field("lastSS", lastSS);
}

// The strings are separate from the C++ names, so renaming a method leaves its entry's name as it
// was. OnClickBtnHighLight is the only entry that takes an argument, the name of a button.
void WeaponStoreManager::DescribeMethods(MethodTable& m) {
  using W = WeaponStoreManager;
  m.Method("OnBack", &W::OnBack);
  m.Method("OnStart", &W::OnStartButton);
  m.Method("OnNextWeapon", &W::OnNextWeapon);
  m.Method("OnPreviousWeapon", &W::OnPreviousWeapon);
  m.Method("OnSelectWeapon", &W::OnSelectWeapon);
  m.Method("OnBuyWeapon", &W::OnBuyWeapon);
  m.Method("OnBuyGrenade", &W::OnBuyGrenade);
  m.Method("OnWatchVideo", &W::OnWatchVideo);
  m.Method("OnTapToChangeWeapon", &W::OnTapToChangeWeapon);
  m.Method("OnPrimaryWeapon", &W::OnPrimaryWeapon);
  m.Method("OnSecondaryWeapon", &W::OnSecondaryWeapon);
  m.Method("OnAssaultWeapon", &W::OnAssaultWeapon);
  m.Method("OnSniperWeapon", &W::OnSniperWeapon);
  m.Method("OnPistolWeapon", &W::OnPistolWeapon);
  m.Method("OnKnifeWeapon", &W::OnKnifeWeapon);
  m.Method("OnBackFromWeaponSelection", &W::OnBackFromWeaponSelection);
  m.Method("OnClickBtnHighLight", &W::OnClickBtnHighLight);
  m.Method("AddGrenade", &W::AddGrenade);
  m.Method("AfterWatchAd", &W::AfterWatchAd);
}

// --- lifecycle

void WeaponStoreManager::OnCreate() {
  // Pairs the address of each button field with its handler, so a single loop can wire them all.
  // OnBuyWeapon has no button here: it is reached through OnSelectWeapon or by its name in
  // DescribeMethods.
  const std::pair<Ref<engine::UiButton>*, void (WeaponStoreManager::*)()> wiring[] = {
      {&btn_Back, &WeaponStoreManager::OnBack},
      {&btn_Start, &WeaponStoreManager::OnStartButton},
      {&btn_NextWeapon, &WeaponStoreManager::OnNextWeapon},
      {&btn_PrivousWeapon, &WeaponStoreManager::OnPreviousWeapon},
      {&btn_SelectWeapon, &WeaponStoreManager::OnSelectWeapon},
      {&btn_BuyGrenade, &WeaponStoreManager::OnBuyGrenade},
      {&btn_WatchVideo, &WeaponStoreManager::OnWatchVideo},
      {&btn_TapToChangeWeapon, &WeaponStoreManager::OnTapToChangeWeapon},
      {&btn_PrimaryWeapon, &WeaponStoreManager::OnPrimaryWeapon},
      {&btn_SecondaryWeapon, &WeaponStoreManager::OnSecondaryWeapon},
      {&btn_AssaultWeapon, &WeaponStoreManager::OnAssaultWeapon},
      {&btn_SniperWeapon, &WeaponStoreManager::OnSniperWeapon},
      {&btn_PistolWeapon, &WeaponStoreManager::OnPistolWeapon},
      {&btn_KnifeWeapon, &WeaponStoreManager::OnKnifeWeapon},
      {&btn_BackFromWeaponSelection, &WeaponStoreManager::OnBackFromWeaponSelection}};
  const Ref<WeaponStoreManager> self(this);
  for (const auto& [button, handler] : wiring) {
    // A button left unset is passed over; its handler can still be reached through the method
    // table.
    if (!*button) continue;
    (*button)->onClick.Subscribe([self, handler = handler] {
      // The store is looked up again at each click and nothing happens if it is gone. The handler
      // pointer is copied into the closure because the wiring table is a local that ends with
      // OnCreate.
      if (WeaponStoreManager* store = self.get()) (store->*handler)();
    });
  }
}

void WeaponStoreManager::OnStart() {
  // The name check comes first: until it has filled badNames_, HasUsableName would accept every
  // item.
  CheckItemNames();
  InitWeaponStoreManager();
  ShowGrenades();
  InitAllWeapons();
}

// Walks the four lists in a fixed order and puts each item whose name cannot serve as a purchase
// key into badNames_, which OnBuyWeapon consults. Such an item is still displayed, and can be
// chosen if it needs no purchase.
void WeaponStoreManager::CheckItemNames() {
  // The set holds plain item pointers, so it is rebuilt from nothing on each run instead of
  // keeping entries from an earlier one.
  badNames_.clear();
  std::map<std::string, const WeaponStoreItem*> seen;
  const engine::Preferences& prefs = engine().prefs();
  for (const auto* list :
       {&weapons.primaryWeapon.assaultWeapons, &weapons.primaryWeapon.sniperWeapons,
        &weapons.secondaryWeapon.pistols, &weapons.secondaryWeapon.knifes})
    for (const Ref<WeaponStoreItem>& ref : *list) {
      const WeaponStoreItem* item = ref.get();
      if (!item) continue;
      const std::string& name = item->weaponName;
      std::string problem;
      // The tests form a chain, so an item gets one reason at most. With two different items named
      // "AK", the first in list order passes and the second is refused; the same item listed twice
      // does not clash with itself.
      if (name.empty()) {
        problem = "has no name";
      } else if (seen.contains(name) && seen[name] != item) {
        problem = "has the name of '" + seen[name]->object().Path() + "'";
      } else if (std::find(KEYS_IN_USE.begin(), KEYS_IN_USE.end(), name) != KEYS_IN_USE.end() ||
                 (prefs.Has(name) && prefs.GetString(name, "") != purchasedValue)) {
        // The list catches reserved keys even before anything is stored under them, and the
        // comparison is case-sensitive, which is why both "sound" and "Sound" are in it. The
        // preference test catches other keys already holding a value. A stored "Purchased" passes,
        // since that is what an earlier purchase of this item leaves behind.
        problem = "is named after a stored key the game uses for something else";
      }
      // emplace keeps an existing entry, so the first holder of a name stays the one that later
      // duplicates are compared with and reported against.
      seen.emplace(name, item);
      if (problem.empty()) continue;
      badNames_.insert(item);
      Log::Warning("menus", "store item '{}' ({}) {}: it cannot be bought", item->object().Path(),
                   name, problem);
    }
}

bool WeaponStoreManager::HasUsableName(const WeaponStoreItem& item) const {
  return !badNames_.contains(&item);
}

// --- pages, tabs and classes

void WeaponStoreManager::InitWeaponStoreManager() {
  const std::string type = GamePrefs::GetStringGameKeyValue(GamePrefs::selectedLastWeaponTypeKey);
  if (type == "PrimaryWeapon") {
    isPrimaryWeaponSelected = true;
    SetInteractable(btn_PrimaryWeapon, false);
    SetInteractable(btn_SecondaryWeapon, true);
    // Anything other than "Assault", an unset value included, counts as sniper. The secondary
    // branch treats anything other than "Pistol" as knife in the same way.
    isAssaultWeaponSelected =
        GamePrefs::GetStringGameKeyValue(GamePrefs::selectedLastPrimaryWeaponKey) == "Assault";
    SetInteractable(btn_AssaultWeapon, !isAssaultWeaponSelected);
    SetInteractable(btn_SniperWeapon, isAssaultWeaponSelected);
  } else if (type == "SecondaryWeapon") {
    isPrimaryWeaponSelected = false;
    SetInteractable(btn_PrimaryWeapon, true);
    SetInteractable(btn_SecondaryWeapon, false);
    isPistolsWeaponSelected =
        GamePrefs::GetStringGameKeyValue(GamePrefs::selectedLastSecondaryWeaponKey) == "Pistol";
    SetInteractable(btn_PistolWeapon, !isPistolsWeaponSelected);
    SetInteractable(btn_KnifeWeapon, isPistolsWeaponSelected);
  }
  // The item list is rebuilt only while the selection page is up, which also returns the display
  // to the first item. On the main page only the flags change, and OnTapToChangeWeapon builds the
  // list from them when the page opens.
  if (SelectionPageShown()) {
    InitSelectedWeaponArray();
    InitWeaponAttributes();
  }
  InitWeaponSprite();
}

void WeaponStoreManager::InitAllWeapons() {
  allWeapons.clear();
  for (const auto* list : {&weapons.primaryWeapon.assaultWeapons,
                           &weapons.primaryWeapon.sniperWeapons, &weapons.secondaryWeapon.pistols})
    allWeapons.insert(allWeapons.end(), list->begin(), list->end());
}

bool WeaponStoreManager::SelectionPageShown() const {
  // The exact comparison works because SetPage writes exactly 1 or 0. A page with an alpha in
  // between counts as not shown.
  return panel_WeaponSelection && panel_WeaponSelection->alpha == 1;
}

// Alpha and the two input flags change together, so a page made invisible is also marked as taking
// no input while the other page is in use.
void WeaponStoreManager::SetPage(const Ref<engine::UiGroup>& page, bool shown) {
  if (!page) return;
  page->alpha = shown ? 1.0f : 0.0f;
  page->interactable = shown;
  page->catchesInput = shown;
}

// The highlight moves before the early return, so pressing the tab that is already stored still
// updates it. The new type has to be stored before InitWeaponStoreManager runs, because that
// method takes the tab from the preference and not from an argument.
void WeaponStoreManager::OnPrimaryWeapon() {
  OnClickBtnHighLight("btn_PrimaryWeapon");
  if (GamePrefs::GetStringGameKeyValue(GamePrefs::selectedLastWeaponTypeKey) == "PrimaryWeapon")
    return;
  GamePrefs::SetStringGameKeyValue(GamePrefs::selectedLastWeaponTypeKey, "PrimaryWeapon");
  InitWeaponStoreManager();
}

void WeaponStoreManager::OnSecondaryWeapon() {
  OnClickBtnHighLight("btn_SecondaryWeapon");
  if (GamePrefs::GetStringGameKeyValue(GamePrefs::selectedLastWeaponTypeKey) == "SecondaryWeapon")
    return;
  GamePrefs::SetStringGameKeyValue(GamePrefs::selectedLastWeaponTypeKey, "SecondaryWeapon");
  InitWeaponStoreManager();
}

// Changes the primary class only, not the tab. While "SecondaryWeapon" is the stored type,
// InitWeaponStoreManager does not read this key, so the new class shows once the primary tab is
// chosen.
void WeaponStoreManager::OnAssaultWeapon() {
  OnClickBtnHighLight("btn_AssaultWeapon");
  if (GamePrefs::GetStringGameKeyValue(GamePrefs::selectedLastPrimaryWeaponKey) == "Assault")
    return;
  GamePrefs::SetStringGameKeyValue(GamePrefs::selectedLastPrimaryWeaponKey, "Assault");
  InitWeaponStoreManager();
}

void WeaponStoreManager::OnSniperWeapon() {
  OnClickBtnHighLight("btn_SniperWeapon");
  if (GamePrefs::GetStringGameKeyValue(GamePrefs::selectedLastPrimaryWeaponKey) == "Sniper") return;
  GamePrefs::SetStringGameKeyValue(GamePrefs::selectedLastPrimaryWeaponKey, "Sniper");
  InitWeaponStoreManager();
}

// Pistol and knife have no highlight object, so these two handlers leave the highlight and lastSS
// alone.
void WeaponStoreManager::OnPistolWeapon() {
  if (GamePrefs::GetStringGameKeyValue(GamePrefs::selectedLastSecondaryWeaponKey) == "Pistol")
    return;
  GamePrefs::SetStringGameKeyValue(GamePrefs::selectedLastSecondaryWeaponKey, "Pistol");
  InitWeaponStoreManager();
}

void WeaponStoreManager::OnKnifeWeapon() {
  if (GamePrefs::GetStringGameKeyValue(GamePrefs::selectedLastSecondaryWeaponKey) == "Knife")
    return;
  GamePrefs::SetStringGameKeyValue(GamePrefs::selectedLastSecondaryWeaponKey, "Knife");
  InitWeaponStoreManager();
}

// Shows the highlight whose button name matches and hides the other three; a name that matches
// none hides all four. The name is kept in lastSS so that OnTapToChangeWeapon can restore the
// highlight when the page opens again.
void WeaponStoreManager::OnClickBtnHighLight(std::string ss) {
  lastSS = ss;
  SetShown(highLight_btn_PrimaryWeapon, ss == "btn_PrimaryWeapon");
  SetShown(highLight_btn_SecondaryWeapon, ss == "btn_SecondaryWeapon");
  SetShown(highLight_btn_AssaultWeapon, ss == "btn_AssaultWeapon");
  SetShown(highLight_btn_SniperWeapon, ss == "btn_SniperWeapon");
}

void WeaponStoreManager::OnTapToChangeWeapon() {
  SetShown(top1, false);
  SetShown(top2, true);
  OnClickBtnHighLight(lastSS);
  SetPage(panel_MainWeaponStore, false);
  SetPage(panel_WeaponSelection, true);
  // The flags already hold the stored tab and class from the last InitWeaponStoreManager, so
  // filling the list is enough here.
  InitSelectedWeaponArray();
}

void WeaponStoreManager::OnBackFromWeaponSelection() {
  SetShown(top2, false);
  SetShown(top1, true);
  SetShown(panel_AssaultWeapon, false);
  SetShown(panel_SniperWeapons, false);
  SetShown(panel_PistolWeapons, false);
  SetPage(panel_WeaponSelection, false);
  SetPage(panel_MainWeaponStore, true);
  // The chosen primary weapon may have changed on the selection page, so the main page's picture
  // is read again from the preference.
  InitWeaponSprite();
}

// --- the shown class and item

void WeaponStoreManager::InitSelectedWeaponArray() {
  SetShown(panel_PrimaryWeapons, isPrimaryWeaponSelected);
  SetShown(panel_SecondaryWeapons, !isPrimaryWeaponSelected);
  if (isPrimaryWeaponSelected) {
    currentlySelectedWeapons = isAssaultWeaponSelected ? weapons.primaryWeapon.assaultWeapons
                                                       : weapons.primaryWeapon.sniperWeapons;
    SetShown(panel_AssaultWeapon, isAssaultWeaponSelected);
    SetShown(panel_SniperWeapons, !isAssaultWeaponSelected);
  } else {
    currentlySelectedWeapons =
        isPistolsWeaponSelected ? weapons.secondaryWeapon.pistols : weapons.secondaryWeapon.knifes;
    SetShown(panel_PistolWeapons, isPistolsWeaponSelected);
    SetShown(panel_KnifeWeapon, !isPistolsWeaponSelected);
  }
  for (const Ref<WeaponStoreItem>& item : currentlySelectedWeapons)
    if (item) item->object().SetShown(false);
  // Index and item are reset before the empty check, because an index from a longer list could lie
  // past the end of this one. With an empty list currentWeapon stays null, so InitWeaponAttributes
  // returns without drawing.
  weaponIndex = 0;
  currentWeapon = nullptr;
  if (currentlySelectedWeapons.empty()) {
    SetShown(panel_InfoWeapon, false);
    return;
  }
  SetShown(panel_InfoWeapon, true);
  ShowItem(0);
}

// The index must lie within currentlySelectedWeapons, as it is not checked here: callers pass 0
// for a list known to hold items, or a wrapped neighbour. All items are hidden first so that one
// at most is visible. A null entry shows nothing and leaves the texts unchanged.
void WeaponStoreManager::ShowItem(int index) {
  weaponIndex = index;
  for (const Ref<WeaponStoreItem>& item : currentlySelectedWeapons)
    if (item) item->object().SetShown(false);
  currentWeapon = currentlySelectedWeapons[static_cast<std::size_t>(index)];
  if (currentWeapon) currentWeapon->object().SetShown(true);
  InitWeaponAttributes();
}

// Wraps after the last item: with three items the index goes 0, 1, 2, 0. The zero test is needed
// because the wrapped index 0 would lie outside an empty list.
void WeaponStoreManager::OnNextWeapon() {
  const int count = static_cast<int>(currentlySelectedWeapons.size());
  if (count == 0) return;
  ShowItem(weaponIndex + 1 >= count ? 0 : weaponIndex + 1);
}

void WeaponStoreManager::OnPreviousWeapon() {
  const int count = static_cast<int>(currentlySelectedWeapons.size());
  if (count == 0) return;
  // The count is a signed int, so stepping back from 0 gives -1, which is caught and becomes the
  // last index, 2 for three items.
  ShowItem(weaponIndex - 1 < 0 ? count - 1 : weaponIndex - 1);
}

// Primary and secondary choices are stored under separate keys, so equipping a pistol leaves the
// chosen rifle in place. The key follows the open tab, not the item's own weaponType, so an item
// has to sit in the list that fits its type.
std::string_view WeaponStoreManager::ChoiceKey() const {
  return isPrimaryWeaponSelected ? GamePrefs::selectedWeapon : GamePrefs::selectedSecondaryWeapon;
}

// Redraws everything that depends on currentWeapon and the stored choice, so it must be called
// again after either one changes.
void WeaponStoreManager::InitWeaponAttributes() {
  WeaponStoreItem* item = currentWeapon.get();
  if (!item) return;
  if (txt_weaponName) txt_weaponName->SetText(UpperCase(item->weaponName));
  // Scope, damage and stability are texts to which a percent sign is added, so "70" is shown as
  // "70%" and the item's field should not contain the sign. The clip size is shown as it stands.
  if (txt_weaponScope) txt_weaponScope->SetText(item->weaponScope + "%");
  if (txt_weaponDamage) txt_weaponDamage->SetText(item->weaponDamage + "%");
  if (txt_weaponStability) txt_weaponStability->SetText(item->weaponStability + "%");
  if (txt_weaponClip) txt_weaponClip->SetText(item->weaponClipSize);

  // These two values give the select button three states. If the stored number equals the item's,
  // it reads "Equipped" and is off; if the item is free or bought but not chosen, it reads
  // "Select"; otherwise the label is hidden and the buy object shows the price. Being chosen takes
  // precedence over the ownership test.
  const bool chosen = GamePrefs::GetIntegerGameKeyValue(ChoiceKey()) == item->weaponIndex;
  const bool owned =
      !item->isPurchaseable || GamePrefs::GetStringGameKeyValue(item->weaponName) == purchasedValue;
  if (engine::UiButton* select = btn_SelectWeapon.get()) {
    select->SetInteractable(!chosen);
    // The children are found by name, so renaming them in the scene cuts them off from this code.
    // A missing label or buy object is skipped silently, a missing price text with a debug line.
    SceneObject* label = FindUnder(select->object(), "Text");
    SceneObject* buy = FindUnder(select->object(), "Btn_BuyWeapon");
    if (label) label->SetShown(chosen || owned);
    if (buy) buy->SetShown(!chosen && !owned);
    if (label && (chosen || owned))
      if (auto* text = label->Get<engine::UiText>()) text->SetText(chosen ? "Equipped" : "Select");
    if (!chosen && !owned) {
      SceneObject* price = FindUnder(select->object(), "Btn_BuyWeapon/txt_WeaponPrice");
      auto* priceText = price ? price->Get<engine::UiText>() : nullptr;
      if (priceText)
        priceText->SetText(std::to_string(item->weaponPrice));
      else
        Log::Debug("menus", "the select button has no Btn_BuyWeapon/txt_WeaponPrice");
    }
  }
  // With a single item, next and previous would only lead back to it, so both buttons are switched
  // off.
  const bool several = currentlySelectedWeapons.size() > 1;
  SetInteractable(btn_NextWeapon, several);
  SetInteractable(btn_PrivousWeapon, several);
}

// Shows the picture of the chosen primary weapon; the secondary choice is not read here.
void WeaponStoreManager::InitWeaponSprite() {
  if (!img_SelectedWeapon) return;
  const int number = GamePrefs::GetIntegerGameKeyValue(GamePrefs::selectedWeapon);
  // The stored number is used directly as an index, so weaponSprites needs an entry for each
  // weapon number that can be chosen: five pictures cover 0 to 4, and 5 is refused.
  QM_FAIL_IF(number < 0 || number >= static_cast<int>(weaponSprites.size()), "menus",
             "no store picture for weapon {}", number);
  img_SelectedWeapon->SetSprite(weaponSprites[static_cast<std::size_t>(number)]);
}

// --- buying and choosing

void WeaponStoreManager::OnSelectWeapon() {
  WeaponStoreItem* item = currentWeapon.get();
  QM_FAIL_IF(!item, "menus", "no store item on display");
  // This is the same ownership test that decides the button's label, so the one button either buys
  // or equips. OnBuyWeapon also equips what it buys, hence the return.
  if (item->isPurchaseable &&
      GamePrefs::GetStringGameKeyValue(item->weaponName) != purchasedValue) {
    OnBuyWeapon();
    return;
  }
  GamePrefs::SetIntegerGameKeyValue(ChoiceKey(), item->weaponIndex);
  InitWeaponAttributes();
}

void WeaponStoreManager::OnBuyWeapon() {
  WeaponStoreItem* item = currentWeapon.get();
  QM_FAIL_IF(!item, "menus", "no store item on display");
  // Checked before any money is taken, because the purchase is written under the item's name and
  // would replace whatever value another feature or item keeps there.
  QM_FAIL_IF(!HasUsableName(*item), "menus", "store item '{}' cannot be bought: its name",
             item->object().Path());
  const int balance = GamePrefs::GetIntegerGameKeyValue(GamePrefs::gameCashKey);
  // A balance equal to the price is enough: 500 against a price of 500 buys the weapon and leaves
  // 0. With 499 the no-cash panel opens and nothing is written.
  if (balance < item->weaponPrice) {
    DislayCoinsMessage();
    return;
  }
  GamePrefs::SetIntegerGameKeyValue(GamePrefs::gameCashKey, balance - item->weaponPrice);
  GamePrefs::SetStringGameKeyValue(item->weaponName, purchasedValue);
  // The menu is told only after the new balance is stored. Without a menu the purchase still
  // stands, and only the text update and the particles are left out.
  if (MainMenuController* menu = Menu()) {
    menu->updateDollarsText();
    menu->showSpendCurrencyParticles();
  }
  // A bought weapon is equipped at once, so the redraw turns the price into "Equipped" without a
  // second press.
  GamePrefs::SetIntegerGameKeyValue(ChoiceKey(), item->weaponIndex);
  InitWeaponAttributes();
}

void WeaponStoreManager::DislayCoinsMessage() {
  QM_FAIL_IF(!panel_NoCash, "menus", "the store has no no-cash panel");
  panel_NoCash->SetShown(true);
}

// Follows the same order as a weapon purchase: check, pay, store, then refresh. At the default
// price of 300, a balance of 650 becomes 350. Grenades can be bought repeatedly, so no ownership
// is recorded.
void WeaponStoreManager::OnBuyGrenade() {
  const int balance = GamePrefs::GetIntegerGameKeyValue(GamePrefs::gameCashKey);
  if (balance < grenadePrice) {
    DislayCoinsMessage();
    return;
  }
  GamePrefs::SetIntegerGameKeyValue(GamePrefs::gameCashKey, balance - grenadePrice);
  GamePrefs::SetVariableIntegerGameKeyValue(GamePrefs::grenadeAmo, 1);
  if (MainMenuController* menu = Menu()) {
    menu->updateDollarsText();
    menu->showSpendCurrencyParticles();
  }
  ShowGrenades();
}

void WeaponStoreManager::OnWatchVideo() {
  // Nothing is paid out here: the reward waits for the outcome passed to OnVideoClosed.
  AdMediator::s_ShowRewardVideo(AdMediator::ForScreen(*this, &WeaponStoreManager::OnVideoClosed));
}

void WeaponStoreManager::OnVideoClosed(bool finished) {
  if (finished) AddGrenade();
}

// Gives the reward without checking that a video was watched; that test is in OnVideoClosed.
// AfterWatchAd and the method table lead straight here.
void WeaponStoreManager::AddGrenade() {
  if (MainMenuController* menu = Menu()) menu->showSpendCurrencyParticles();
  GamePrefs::SetVariableIntegerGameKeyValue(GamePrefs::grenadeAmo, GRENADES_PER_VIDEO);
  ShowGrenades();
}

// Reads the count from the preference, so it has to follow the write that changes it. A stored 3
// is shown as "X 3".
void WeaponStoreManager::ShowGrenades() {
  if (txt_grenadeQuanity)
    txt_grenadeQuanity->SetText(
        "X " + std::to_string(GamePrefs::GetIntegerGameKeyValue(GamePrefs::grenadeAmo)));
}

// --- leaving

MainMenuController* WeaponStoreManager::Menu() const {
  MainMenuController* menu = engine().FindFirst<MainMenuController>(true);
  if (!menu) Log::Debug("menus", "the store finds no main menu");
  return menu;
}

void WeaponStoreManager::OnBack() {
  if (MainMenuController* menu = Menu()) menu->backeFromGunSelection();
}

void WeaponStoreManager::OnStartButton() {
  if (MainMenuController* menu = Menu()) menu->nextFromGunSelection();
}

// --- tab button pictures

void WeaponStoreManager::SwapSprites(const Ref<engine::UiButton>& chosen,
                                     const Ref<engine::UiButton>& other, bool firstChosen) {
  // Uses the button's own target image if one is set, otherwise an image on the button's object.
  // If the button is unset or has neither, its half of the swap is skipped.
  auto picture = [](const Ref<engine::UiButton>& button) -> engine::UiImage* {
    if (!button) return nullptr;
    if (button->targetImage) return button->targetImage.get();
    return button->object().Get<engine::UiImage>();
  };
  // The first button gets the selected picture only if firstChosen is true; if it is false the two
  // pictures are exchanged, so one call always sets both sides.
  if (engine::UiImage* a = picture(chosen))
    a->SetSprite(firstChosen ? spr_SelectedButton : spr_UnSelectedButton);
  if (engine::UiImage* b = picture(other))
    b->SetSprite(firstChosen ? spr_UnSelectedButton : spr_SelectedButton);
}

// Expects "Primary", not the stored form "PrimaryWeapon": any text but "Primary" marks the
// secondary button as selected.
void WeaponStoreManager::SwapeWeaponTypeButtonSprites(std::string type) {
  SwapSprites(btn_PrimaryWeapon, btn_SecondaryWeapon, type == "Primary");
}

void WeaponStoreManager::SwapePrimaryWeaponButtonSprites(std::string type) {
  SwapSprites(btn_AssaultWeapon, btn_SniperWeapon, type == "Assault");
}

// As in the two methods above, only an exact match picks the first button, so any text but
// "Pistol" marks the knife button.
void WeaponStoreManager::SwapeSecondaryWeaponButtonSprites(std::string type) {
  SwapSprites(btn_PistolWeapon, btn_KnifeWeapon, type == "Pistol");
}

QM_REGISTER_COMPONENT(WeaponStoreManager)

}  // namespace qm::game

#pragma once
// The weapon store of the main menu: the player browses four classes of weapons (assault and
// sniper rifles as primary weapons, pistols and knives as secondary ones), buys weapons with
// Dollars, chooses one primary and one secondary weapon, and buys grenades with Dollars or gets
// them for a rewarded video. Every choice is written to the preference store at once, where
// the gameplay scene reads it. Its start and back buttons hand control back to the main menu.
//
// Two pages share the screen, swapped by alpha and input: the main page (the chosen weapon's
// picture, grenades, start and back) and the selection page (tabs, classes and one item shown
// at a time with its stats and its Equipped / Select / price button).
//
// Item names are the keys of their bought state, so the store checks them when it starts: an
// empty name, a name used twice, or a name that is a key the game uses for something else
// ("Dollars" would become "Purchased") makes that item impossible to buy, with one log line.
#include <set>
#include <string>
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class UiButton;
class UiGroup;
class UiImage;
class UiText;
}  // namespace qm::engine

namespace qm::game {

class MainMenuController;
class WeaponStoreItem;

struct WeaponCatalog {
  struct Primary {
    std::vector<Ref<WeaponStoreItem>> assaultWeapons;
    std::vector<Ref<WeaponStoreItem>> sniperWeapons;
    void VisitFields(FieldVisitor& v);
  };
  struct Secondary {
    std::vector<Ref<WeaponStoreItem>> knifes;
    std::vector<Ref<WeaponStoreItem>> pistols;
    void VisitFields(FieldVisitor& v);
  };
  Primary primaryWeapon;
  Secondary secondaryWeapon;
  void VisitFields(FieldVisitor& v);
};

class WeaponStoreManager : public Component {
  QM_COMPONENT(WeaponStoreManager, Component)
 public:
  static constexpr std::string_view purchasedValue = "Purchased";
  static constexpr int GRENADES_PER_VIDEO = 3;

  WeaponCatalog weapons;
  std::vector<std::string> weaponSprites;  // pictures by weapon number

  Ref<engine::UiButton> btn_Back, btn_Start, btn_NextWeapon, btn_PrivousWeapon, btn_SelectWeapon,
      btn_BuyGrenade, btn_WatchVideo, btn_TapToChangeWeapon, btn_PrimaryWeapon, btn_SecondaryWeapon,
      btn_AssaultWeapon, btn_SniperWeapon, btn_PistolWeapon, btn_KnifeWeapon,
      btn_BackFromWeaponSelection;
  Ref<SceneObject> highLight_btn_PrimaryWeapon, highLight_btn_SecondaryWeapon,
      highLight_btn_AssaultWeapon, highLight_btn_SniperWeapon;
  Ref<engine::UiGroup> panel_MainWeaponStore, panel_WeaponSelection;
  Ref<SceneObject> panel_PrimaryWeapons, panel_SecondaryWeapons, panel_AssaultWeapon,
      panel_SniperWeapons, panel_PistolWeapons, panel_KnifeWeapon, panel_InfoWeapon;
  std::string spr_SelectedButton, spr_UnSelectedButton;
  Ref<engine::UiImage> img_SelectedWeapon;
  Ref<engine::UiText> txt_weaponName, txt_weaponScope, txt_weaponClip, txt_weaponDamage,
      txt_weaponStability, txt_grenadeQuanity;
  Ref<SceneObject> panel_NoCash;
  Ref<SceneObject> bg, top1, top2;
  int grenadePrice = 300;  // Dollars
  std::string lastSS = "btn_SniperWeapon";

  // Runtime state (not saved).
  std::vector<Ref<WeaponStoreItem>> allWeapons;
  std::vector<Ref<WeaponStoreItem>> currentlySelectedWeapons;
  Ref<WeaponStoreItem> currentWeapon;
  int weaponIndex = 0;
  bool isPrimaryWeaponSelected = false;
  bool isAssaultWeaponSelected = false;
  bool isPistolsWeaponSelected = false;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void OnBack();
  // The start button's handler, reached by name as "OnStart" (the C++ name OnStart is the
  // component's start callback).
  void OnStartButton();
  void OnNextWeapon();
  void OnPreviousWeapon();
  void OnSelectWeapon();
  void OnBuyWeapon();
  void OnBuyGrenade();
  void OnWatchVideo();
  void OnTapToChangeWeapon();
  void OnPrimaryWeapon();
  void OnSecondaryWeapon();
  void OnAssaultWeapon();
  void OnSniperWeapon();
  void OnPistolWeapon();
  void OnKnifeWeapon();
  void OnBackFromWeaponSelection();

  void InitWeaponStoreManager();
  void InitAllWeapons();
  void InitSelectedWeaponArray();
  void InitWeaponAttributes();
  void InitWeaponSprite();
  void OnClickBtnHighLight(std::string ss);
  void DislayCoinsMessage();
  void AddGrenade();
  void AfterWatchAd() { AddGrenade(); }
  void SwapeWeaponTypeButtonSprites(std::string type);
  void SwapePrimaryWeaponButtonSprites(std::string type);
  void SwapeSecondaryWeaponButtonSprites(std::string type);

  // Whether the item's name passed the start check (it may be bought).
  bool HasUsableName(const WeaponStoreItem& item) const;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void OnVideoClosed(bool finished);  // pays only for a video watched to the end
  bool SelectionPageShown() const;
  std::string_view ChoiceKey() const;
  void ShowItem(int index);
  void ShowGrenades();
  void CheckItemNames();
  MainMenuController* Menu() const;
  void SetPage(const Ref<engine::UiGroup>& page, bool shown);
  void SwapSprites(const Ref<engine::UiButton>& chosen, const Ref<engine::UiButton>& other,
                   bool firstChosen);

  std::set<const WeaponStoreItem*> badNames_;
};

}  // namespace qm::game

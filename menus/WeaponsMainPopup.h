#pragma once
// The older pre-match loadout popup of the main menu: the chosen gun's icon, a warning when the
// gun is weak for the campaign level, and grenades and flashbangs at 600 Dollars each (the
// no-cash panel opens when the player has fewer). Its gun button opens the gun carousel.
//
// On the first opening ever it chooses the first gun, and gives 3 grenades only while the count
// still reads the first-run 5: grenades the player bought or won before are kept.
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class UiButton;
class UiText;
}  // namespace qm::engine

namespace qm::game {

class MainMenuController;

class WeaponsMainPopup : public Component {
  QM_COMPONENT(WeaponsMainPopup, Component)
 public:
  static constexpr int GRENADE_PRICE = 600;  // Dollars, a grenade or a flashbang
  static constexpr int FIRST_RUN_GRENADES = 5;
  static constexpr int FIRST_OPENING_GRENADES = 3;
  static constexpr int WEAK_FIRST_GUN_ABOVE = 2;  // campaign levels
  static constexpr int WEAK_SECOND_GUN_ABOVE = 8;

  static inline Ref<WeaponsMainPopup> instance;

  Ref<engine::UiButton> startButton;
  Ref<SceneObject> gunsWarningSign;
  std::vector<Ref<SceneObject>> gunsIcons;  // 0: no gun chosen, i + 1: gun i
  int selectedGunIndex = -1;
  Ref<SceneObject> gunsSlector;
  Ref<SceneObject> grenadesUnlockBlock;
  Ref<SceneObject> grandesLockedBlock;
  Ref<engine::UiText> grenadeQuanityText;
  Ref<engine::UiText> flashbangQuantityText;
  Ref<MainMenuController> mainMenu;
  Ref<SceneObject> noCashPanel;
  Ref<SceneObject> noVideoEffect;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void openGunSelector();
  void buyFlashbangOnClick();
  void buyGrenadeOnClick();
  void AddGrenade(bool isFlash, int amount);
  void OffEffect();
  void checkGunStats();

 protected:
  void OnEnabled() override;
  void OnDestroyed() override;

 private:
  void Buy(bool isFlash);
  void ShowCount(bool isFlash, int count);
  void ShowIcon(int icon);
};

}  // namespace qm::game

#pragma once
// The main menu scene's conductor. It shows the menu 2 s after it is enabled, takes the player
// through the mode choice ("Campaign" or "Zombies"), the campaign's level choice and the weapon
// store, and finally loads the gameplay scene while reporting the mission start. It owns the
// Dollars labels and their coin animations, the sound switch, the sensitivity slider, the exit
// dialog, the one-time welcome reward of 300 Dollars and the store links. The store and the
// no-cash panel call back into it.
//
// Times are seconds of game time (the menu runs at time scale 1).
#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class SoundSource;
class ParticleSource;
class UiImage;
class UiRect;
class UiSlider;
class UiText;
struct SceneLoadOperation;
}  // namespace qm::engine

namespace qm::game {

class LevelButton;
class WeaponStoreManager;

class MainMenuController : public Component {
  QM_COMPONENT(MainMenuController, Component)
 public:
  static constexpr std::string_view soundKey = "Sound";
  static constexpr std::string_view sensitivityKey = "Sensitivity";
  static constexpr std::string_view startCashKey = "StartCashAwarded";
  static constexpr std::string_view levelsClearedKey = "LevelsCleared";
  static constexpr int ZOMBIES_UNLOCK_LEVELS = 5;  // "LevelsCleared" that opens the zombies mode
  static constexpr int WELCOME_REWARD = 300;       // Dollars
  static constexpr int VIDEO_REWARD = 100;         // Dollars
  static constexpr float MENU_DELAY = 2;           // seconds from enabling to the menu
  static constexpr float BACK_DELAY = 0.2f;        // seconds before the menu comes back
  static constexpr float COIN_DELAY = 0.5f;        // seconds before added coins land
  static constexpr float MUSIC_RATE = 0.5f;        // volume per second
  static constexpr float WIDE_SCREEN_MATCH = 0.85f;

  Ref<SceneObject> mainMenuParent;
  Ref<SceneObject> slectionmode;
  Ref<SceneObject> levelSelectionParent;
  std::vector<Ref<LevelButton>> levelBtns;  // level n at index n - 1
  Ref<SceneObject> gunSelectionParent;
  Ref<WeaponStoreManager> wsm;
  Ref<SceneObject> loadingScreen;
  Ref<engine::UiRect> topBar;
  Ref<engine::UiText> totalDollarsText;
  Ref<engine::UiText> totalDollarsText2;
  Ref<engine::UiText> totalDollarsText3;
  int dollars = 0;
  Ref<engine::ParticleSource> spendCurrenyParticles;
  Ref<SceneObject> currencyParent;
  Ref<SceneObject> welcomeMsgObj;
  std::string soundsOn;   // sprite
  std::string soundsOff;  // sprite
  Ref<engine::UiImage> soundsImg;
  Ref<SceneObject> settingsObj;
  Ref<engine::UiSlider> sensitivitySlider;
  Ref<SceneObject> mainBg;
  Ref<SceneObject> poplocked;
  Ref<SceneObject> exitDialog;
  Ref<SceneObject> btnMoreGame;
  Ref<SceneObject> btnRateGame;
  Ref<SceneObject> rateDialog;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Mode and level choice.
  void nextFromMainMenu();
  void nextFromMainMenuNew();
  void backFromModeSelection();
  void OnZombiesMode();
  void nextFromZombies();
  void levelSelected(int num);
  void nextFromlevelSelection();
  void backFomLevelSelection();
  // The store's back and start.
  void backeFromGunSelection();
  void nextFromGunSelection();
  void showStoreOnClick();
  void backFromStore();
  // Dollars.
  void updateDollarsText();
  void SetDollars(int num);
  void showSpendCurrencyParticles();
  void takeStartCashOnClick();
  void GiveStartRewardPopup();
  void addRewardAfterWatchingAd();
  // Sound, settings, exit and links.
  void setUpSound();
  void soundsBtnOnClick();
  void settingsOnClick();
  void backFromSetting();
  void OnSensitivityValueChanged();
  void OnClickExit();
  void OnClickExitNO();
  void OnClickExitYES();
  void OnBtnRate();
  void OnBtnMore();
  void ShowRate();
  void showTopBar();
  // The button click sound (btnClick).
  void Click();
  void hideTopBar();
  // Handlers with no effect.
  void watchVideoOnClick() {}
  void BlurScreen() {}
  void OnConsent() {}
  void TestAds() {}
  void YesPP() {}
  void rateUsOnClick() {}
  void OnYesMG() {}

  Routine showMainMenu(float waitTime);
  Routine showAddCurrencyParticles(glm::vec3 startPos, int amountToAd, float startWait);
  Routine fadeInMusic();
  Routine fadeOutMusic();
  Routine _DelayLoadLevel();

  engine::SoundSource* music() const;
  // The gameplay scene's background load once the level has been started, else null.
  const engine::SceneLoadOperation* levelLoad() const { return levelLoad_.get(); }

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnStart() override;

 private:
  void Show(const Ref<SceneObject>& target, bool shown) const;
  void OpenStore(std::string_view mode);

  Ref<engine::SoundSource> btnClick_;
  Ref<engine::SoundSource> startGameSound_;
  Ref<engine::SoundSource> music_;
  std::shared_ptr<engine::SceneLoadOperation> levelLoad_;
  bool levelStarting_ = false;
  bool welcomeRewardLanding_ = false;
};

}  // namespace qm::game

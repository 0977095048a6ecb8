#pragma once
// The screens of the gameplay scene: the level briefing with its start button, the HUD
// counters, the hint screen and countdown, the bomb button, the objective popup hook and the
// level-end panels, the pause menu with its sound switch, look sensitivity and fire-mode
// toggle, the flashbang instructions, the hold-to-unlock bar of security machines and the
// on-screen marker of the level's target. It only shows, hides and fills objects; the session
// controller (GameController, through its field ui) takes the decisions.
#include <string>
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class SoundSource;
class Collider;
class UiButton;
class UiImage;
class UiSlider;
class UiText;
}  // namespace qm::engine

namespace qm::game {

class GameController;
class InputControl;
class ObjectiveCompletePanel;
class SecurityMachine;
class SmoothLook;
class UnlockSecurityButton;
enum class LevelType;

class GameplayUI : public Component {
  QM_COMPONENT(GameplayUI, Component)
 public:
  // The target marker is placed after the camera has settled for the frame (its late frame
  // runs at 30), so it sits on its object even while the view is shaken or turned.
  static constexpr int FRAME_PRIORITY = 40;
  Ref<SceneObject> hudParent;
  Ref<SceneObject> levelStartParent;
  Ref<SceneObject> startMissionBtn;
  Ref<SceneObject> missionCompleteParent;
  Ref<SceneObject> hpParent;
  Ref<SceneObject> gameOverParent;
  Ref<SceneObject> hintMenuParent;
  Ref<SceneObject> hintBtnObj;
  Ref<SceneObject> hintDeatilObj;
  Ref<engine::UiText> hintDetailText;
  Ref<engine::UiText> missionDetailText;
  Ref<engine::UiText> ObjectiveDetailsText;
  Ref<engine::UiText> totalRewardText;
  Ref<engine::UiText> enemiesKilledVal;
  Ref<engine::UiText> headShotsVal;
  Ref<engine::UiText> healthRemainingVal;
  Ref<engine::UiText> enemiesKilledBonus;
  Ref<engine::UiText> headShotsBonus;
  Ref<engine::UiText> healthRemainingBonus;
  Ref<SceneObject> hostageLevelCompleteParent;
  Ref<SceneObject> loadingScreen;
  Ref<SceneObject> timerObj;  // carries the CountdownTimer
  Ref<SceneObject> flashbangBtn;
  Ref<SceneObject> grenadeBtn;
  Ref<SceneObject> flashBangInstructionPopup;
  Ref<engine::UiText> ammoText;
  Ref<engine::UiImage> ammoFillImage;
  Ref<engine::UiText> HPText;
  Ref<engine::UiText> grenadeCountText;
  Ref<engine::UiText> flashbangCountText;
  Ref<SceneObject> headShotEffect;
  Ref<SceneObject> bombBtn;  // carries a UiButton
  Ref<SceneObject> plantBombCompletedParent;
  Ref<SceneObject> pauseMenuParent;
  Ref<engine::SoundSource> btnClick;  // the first audio source on this object, taken at enable
  int totalRewardEarned = 0;          // the last campaign reward paid
  Ref<engine::UiButton> doubleRewardBtn;
  Ref<engine::UiSlider> sensitivityslider;
  Ref<GameController> gc;
  Ref<engine::UiImage> soundsImg;
  std::string soundsOn;  // sprite names
  std::string soundsOff;
  Ref<SmoothLook> smoothMouseLook;
  Ref<InputControl> inputControl;
  Ref<engine::UiButton> autoAimBtn;
  Ref<SceneObject> fireButton;
  Ref<SceneObject> notAutoShoot;
  bool isAutoAim = true;
  static inline Ref<GameplayUI> instanse;
  Ref<engine::UiText> enemyCount;
  bool isSecurityMachineInit = false;  // the third-person unlock view is up
  Ref<SceneObject> btn_UnLockSecurity;
  Ref<engine::UiSlider> unlockSecurityBar;
  float increasingOffset = 1;  // bar units per 1/60 s of scaled time while the button is held
  Ref<SceneObject> uiElement;  // the on-screen marker of a world object (no radar owned)
  Ref<SceneObject> worldSpaceObject;
  Ref<engine::UiText> text_Distance;
  Ref<engine::UiText> levelReward;
  Ref<SceneObject> enemiesLevelCompleteUI;
  Ref<engine::UiText> amoLeftText;
  Ref<engine::UiText> totalAmo;
  Ref<ObjectiveCompletePanel> objectivePanel;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // The briefing; run as a routine on the session controller.
  Routine showLevelStartDetails(std::string message, std::vector<std::string> objectives);
  Routine showHud();
  void SetSliderValue();
  void AutoAimPress();
  void showGrenadeBtns();
  void hideGrenadeBtns();
  void setUpHUdButton();
  void showFlashBangInstructions();
  void gotFlashBangInstructions();
  void showPauseMenu();
  void hidePauseMenu();
  void setUpSound();
  void soundsBtnOnClick();
  void sensitivitySliderOnClick();
  void RegisterEventOnUnlockedSecurityButton(SecurityMachine* machine, SceneObject* camPos,
                                             SceneObject* thirdPersonPos,
                                             engine::Collider* collider, int count);
  void UnRegisterEventOnUnlockedSecurityButton(SecurityMachine* machine);
  void UpdateUnlockSecurityBar(UnlockSecurityButton& btn);
  void SetSecurityBarStats(bool status, float value);
  void showHintAndTimer();
  void showHintDetails(std::string hintText);
  void loadMainMenu();
  void restartLevel();
  void updateAmmoInfo(int bulletsLeft, int totalBullets, int amo, int maxAmo);
  void updateHealth(int health);
  void updateFlashCounter(int val);
  void updateGrenadeCounter(int val);
  void showBombBtn();
  void enableBombBtn();
  void hideBombBtn();
  void ObjectiveCompleted(int index);
  void SetWorldSpaceObject(SceneObject* obj);
  void SetUIIdentifierElement(bool value);

  // Level ends.
  void showMissionCompleteUI(int enemiesKilled, int enemiesReward, int headShots,
                             int headshotsReward, int healthRemaining, int healthBonusReward,
                             LevelType type);
  void ZombiesModeCompleted();
  void showGameOver();
  void showHostageLevelComplete();
  void showBombTimer();
  // Pays the last campaign reward once more, once per completion.
  void doubleReward();

  void PlayClick();
  bool rewardPaid() const { return rewardPaid_; }
  bool rewardDoubled() const { return rewardDoubled_; }

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;

 private:
  // Places the marker over its world object and writes the distance to it.
  void FollowWorldSpaceObject();

  int autoAimListener_ = 0;  // the fire-mode toggle's click subscription; 0 none
  bool rewardPaid_ = false;
  bool rewardDoubled_ = false;
};

}  // namespace qm::game

#include "session/GameplayUI.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "services/AdMediator.h"
#include "services/AnalyticsSession.h"
#include "session/CountdownTimer.h"
#include "session/GameController.h"
#include "session/GamePrefs.h"
#include "session/Globals.h"
#include "session/LevelController.h"
#include "session/ObjectiveCompletePanel.h"

namespace qm::game {

namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* target = object.get()) target->SetShown(shown);
}

void Write(const Ref<engine::UiText>& text, std::string value) {
  if (engine::UiText* target = text.get()) target->SetText(std::move(value));
}

// Overshoots a little past 1 and settles back: the start button pops in.
float EaseOutBack(float t) {
  constexpr float C1 = 1.70158f;
  constexpr float C3 = C1 + 1;
  float u = t - 1;
  return 1 + C3 * u * u * u + C1 * u * u;
}

}  // namespace

void GameplayUI::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("hudParent", hudParent);
  v.Field("levelStartParent", levelStartParent);
  v.Field("startMissionBtn", startMissionBtn);
  v.Field("missionCompleteParent", missionCompleteParent);
  v.Field("hpParent", hpParent);
  v.Field("gameOverParent", gameOverParent);
  v.Field("hintMenuParent", hintMenuParent);
  v.Field("hintBtnObj", hintBtnObj);
  v.Field("hintDeatilObj", hintDeatilObj);
  v.Field("hintDetailText", hintDetailText);
  v.Field("missionDetailText", missionDetailText);
  v.Field("ObjectiveDetailsText", ObjectiveDetailsText);
  v.Field("totalRewardText", totalRewardText);
  v.Field("enemiesKilledVal", enemiesKilledVal);
  v.Field("headShotsVal", headShotsVal);
  v.Field("healthRemainingVal", healthRemainingVal);
  v.Field("enemiesKilledBonus", enemiesKilledBonus);
  v.Field("headShotsBonus", headShotsBonus);
  v.Field("healthRemainingBonus", healthRemainingBonus);
  v.Field("hostageLevelCompleteParent", hostageLevelCompleteParent);
  v.Field("loadingScreen", loadingScreen);
  v.Field("timerObj", timerObj);
  v.Field("flashbangBtn", flashbangBtn);
  v.Field("grenadeBtn", grenadeBtn);
  v.Field("flashBangInstructionPopup", flashBangInstructionPopup);
  v.Field("ammoText", ammoText);
  v.Field("ammoFillImage", ammoFillImage);
  v.Field("HPText", HPText);
  v.Field("grenadeCountText", grenadeCountText);
  v.Field("flashbangCountText", flashbangCountText);
  v.Field("headShotEffect", headShotEffect);
  v.Field("bombBtn", bombBtn);
  v.Field("plantBombCompletedParent", plantBombCompletedParent);
  v.Field("pauseMenuParent", pauseMenuParent);
  v.Field("totalRewardEarned", totalRewardEarned);
  v.Field("doubleRewardBtn", doubleRewardBtn);
  v.Field("sensitivityslider", sensitivityslider);
  v.Field("gc", gc);
  v.Field("fireButton", fireButton);
  v.Field("notAutoShoot", notAutoShoot);
  v.Field("isAutoAim", isAutoAim);
  v.Field("enemyCount", enemyCount);
  v.Field("uiElement", uiElement);
  v.Field("worldSpaceObject", worldSpaceObject);
  v.Field("levelReward", levelReward);
  v.Field("enemiesLevelCompleteUI", enemiesLevelCompleteUI);
  v.Field("amoLeftText", amoLeftText);
  v.Field("totalAmo", totalAmo);
  v.Field("objectivePanel", objectivePanel);
}

void GameplayUI::DescribeMethods(MethodTable& m) {
  m.Method("showHintAndTimer", &GameplayUI::showHintAndTimer);
  m.Method("loadMainMenu", &GameplayUI::loadMainMenu);
  m.Method("restartLevel", &GameplayUI::restartLevel);
  m.Method("showBombBtn", &GameplayUI::showBombBtn);
  m.Method("enableBombBtn", &GameplayUI::enableBombBtn);
  m.Method("hideBombBtn", &GameplayUI::hideBombBtn);
  m.Method("ObjectiveCompleted", &GameplayUI::ObjectiveCompleted);
  m.Method("ZombiesModeCompleted", &GameplayUI::ZombiesModeCompleted);
  m.Method("showGameOver", &GameplayUI::showGameOver);
  m.Method("showHostageLevelComplete", &GameplayUI::showHostageLevelComplete);
  m.Method("showBombTimer", &GameplayUI::showBombTimer);
  m.Method("doubleReward", &GameplayUI::doubleReward);
  m.Routine("showHud", &GameplayUI::showHud);
}

void GameplayUI::OnCreate() {
  instanse = this;
  if (uiElement) text_Distance = uiElement->GetInChildren<engine::UiText>(true);
}

void GameplayUI::OnEnabled() {
  bool manual = GamePrefs::GetStringGameKeyValue("isManualShoot") == "YES";
  isAutoAim = !manual;
  Show(notAutoShoot, manual);
  Show(fireButton, manual);
  btnClick = Get<engine::AudioSource>();
}

void GameplayUI::PlayClick() {
  if (engine::AudioSource* click = btnClick.get()) click->Play();
}

Routine GameplayUI::showLevelStartDetails(std::string message,
                                          std::vector<std::string> objectives) {
  Write(missionDetailText,
        "Level " + std::to_string(Globals::currentLevelNumber) + "\n" + message + "\n");
  if (engine::UiText* details = ObjectiveDetailsText.get()) {
    std::string text = details->text;
    for (std::size_t i = 0; i < objectives.size(); ++i)
      text += std::to_string(i + 1) + ".  " + objectives[i] + "\n";
    details->SetText(text);
  }
  if (startMissionBtn) startMissionBtn->transform().SetLocalScale({0, 0, 0});
  co_await Seconds(1.5f);
  Show(levelStartParent, true);
  co_await Seconds(2.5f);
  Show(startMissionBtn, true);
  // The start button pops in over 0.3 s of scaled time.
  constexpr float POP_SECONDS = 0.3f;
  float elapsed = 0;
  while (elapsed < POP_SECONDS) {
    co_await NextFrame();
    elapsed += clock().frameTime();
    float scale = EaseOutBack(std::min(elapsed / POP_SECONDS, 1.0f));
    if (startMissionBtn) startMissionBtn->transform().SetLocalScale({scale, scale, scale});
  }
}

Routine GameplayUI::showHud() {
  Show(levelStartParent, false);
  Show(hudParent, true);
  co_await NextFrame();
}

void GameplayUI::showHintAndTimer() {
  Show(hintMenuParent, true);
  Show(hudParent, false);
  Show(timerObj, true);
}

void GameplayUI::showHintDetails(std::string hintText) {
  Write(hintDetailText, std::move(hintText));
  Show(hintBtnObj, false);
  Show(hintDeatilObj, true);
}

void GameplayUI::loadMainMenu() {
  PlayClick();
  Log::Debug("ui", "Home call");
  Show(loadingScreen, true);
  engine().scenes().Load("MainMenu");
}

void GameplayUI::restartLevel() {
  PlayClick();
  Log::Debug("ui", "Replay call");
  Show(loadingScreen, true);
  engine().scenes().Load(engine().scenes().activeName());
}

void GameplayUI::updateAmmoInfo(int bulletsLeft, int totalBullets, int amo, int maxAmo) {
  Write(ammoText, std::to_string(bulletsLeft) + "/" + std::to_string(totalBullets));
  if (engine::UiImage* fill = ammoFillImage.get()) {
    // An empty magazine size reads as an empty bar, not a division by zero.
    fill->SetFillAmount(totalBullets > 0
                            ? static_cast<float>(bulletsLeft) / static_cast<float>(totalBullets)
                            : 0.0f);
  }
  Write(amoLeftText, std::to_string(amo));
  Write(totalAmo, std::to_string(maxAmo));
}

void GameplayUI::updateHealth(int health) {
  Write(HPText, std::to_string(health));
}

void GameplayUI::updateFlashCounter(int val) {
  Write(flashbangCountText, std::to_string(val));
}

void GameplayUI::updateGrenadeCounter(int val) {
  Write(grenadeCountText, std::to_string(val));
}

void GameplayUI::showBombBtn() {
  Show(bombBtn, true);
  if (bombBtn)
    if (auto* button = bombBtn->Get<engine::UiButton>()) button->SetInteractable(false);
}

void GameplayUI::enableBombBtn() {
  if (bombBtn)
    if (auto* button = bombBtn->Get<engine::UiButton>()) button->SetInteractable(true);
}

void GameplayUI::hideBombBtn() {
  Show(bombBtn, false);
}

void GameplayUI::ObjectiveCompleted(int index) {
  QM_FAIL_IF(!objectivePanel, "ui", "no objective popup");
  objectivePanel->InitPanel(index);
}

void GameplayUI::SetWorldSpaceObject(SceneObject* obj) {
  worldSpaceObject = obj;
}

void GameplayUI::SetUIIdentifierElement(bool value) {
  Show(uiElement, value);
}

void GameplayUI::showMissionCompleteUI(int enemiesKilled, int enemiesReward, int headShots,
                                       int headshotsReward, int healthRemaining,
                                       int healthBonusReward, LevelType /*type*/) {
  GamePrefs::RaiseIntegerGameKeyValue("LevelsCleared", Globals::currentLevelNumber);
  AdMediator::s_ShowInterstitial(0.5f);
  Show(enemiesLevelCompleteUI, true);
  Show(hudParent, false);
  Show(missionCompleteParent, true);
  int levelRewardValue = gc && gc->level ? gc->level->GetLevelReward() : 0;
  Write(enemiesKilledVal, std::to_string(enemiesKilled));
  Write(enemiesKilledBonus, std::to_string(enemiesReward));
  Write(headShotsVal, std::to_string(headShots));
  Write(headShotsBonus, std::to_string(headshotsReward));
  Write(healthRemainingVal, std::to_string(healthRemaining) + "%");
  Write(healthRemainingBonus, std::to_string(healthBonusReward));
  Write(levelReward, std::to_string(levelRewardValue));
  totalRewardEarned = enemiesReward + headshotsReward + healthBonusReward + levelRewardValue;
  Write(totalRewardText, std::to_string(totalRewardEarned));
  GamePrefs::SetVariableIntegerGameKeyValue(GamePrefs::gameCashKey, totalRewardEarned);
  rewardPaid_ = true;
  rewardDoubled_ = false;
  if (doubleRewardBtn) doubleRewardBtn->SetInteractable(true);
  AnalyticsSession::MissionCompleted(
      AnalyticsSession::MissionId(false, Globals::currentLevelNumber));
}

void GameplayUI::ZombiesModeCompleted() {
  Show(enemiesLevelCompleteUI, true);
  Show(hudParent, false);
  Show(missionCompleteParent, true);
  AdMediator::s_ShowInterstitial(0.5f);
  AnalyticsSession::MissionCompleted(
      AnalyticsSession::MissionId(true, Globals::currentLevelNumber));
}

void GameplayUI::showGameOver() {
  AdMediator::s_ShowInterstitial(0.5f);
  Show(hudParent, false);
  Show(gameOverParent, true);
  Globals::levelsFailedOnTrot += 1;
  if (Globals::levelsFailedOnTrot >= 4) Globals::levelsFailedOnTrot = 0;
  bool zombies = GamePrefs::GetStringGameKeyValue(GamePrefs::gameModeKey) == "Zombies";
  AnalyticsSession::MissionFailed(AnalyticsSession::MissionId(zombies, Globals::currentLevelNumber),
                                  "none");
}

void GameplayUI::showHostageLevelComplete() {
  Show(hudParent, false);
  GamePrefs::RaiseIntegerGameKeyValue("LevelsCleared", Globals::currentLevelNumber);
  Show(hostageLevelCompleteParent, true);
}

void GameplayUI::showBombTimer() {
  QM_FAIL_IF(!timerObj, "ui", "no countdown object");
  if (auto* timer = timerObj->Get<CountdownTimer>()) {
    timer->detonateBomb = true;
    timer->totalTime = 15;
    timer->addtionalText = " to move away from the bomb";
  }
  timerObj->SetShown(true);
}

void GameplayUI::doubleReward() {
  QM_FAIL_IF(!rewardPaid_ || rewardDoubled_, "ui",
             "double reward refused: no reward paid, or already doubled");
  rewardDoubled_ = true;
  Write(totalRewardText, std::to_string(2 * totalRewardEarned));
  GamePrefs::SetVariableIntegerGameKeyValue(GamePrefs::gameCashKey, totalRewardEarned);
}

QM_REGISTER_COMPONENT(GameplayUI)

}  // namespace qm::game

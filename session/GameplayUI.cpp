/*
 * Switches the panels of the gameplay screen, writes the HUD's numbers and keeps the player's
 * settings for fire mode, look sensitivity and sound. The settings live in the preference store
 * and are read back when the screen or its pause panel opens. The end panels do more than show
 * results: depending on the ending they pay Dollars, raise the cleared level, count failures or
 * report the mission. The security unlock bar and the marker over a world object are moved a frame
 * at a time, the first by its button and the second by the late frame step.
 */
#include "session/GameplayUI.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/SoundSource.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiText.h"
#include "player/InputControl.h"
#include "player/SmoothLook.h"
#include "services/AdMediator.h"
#include "services/AnalyticsSession.h"
#include "session/CountdownTimer.h"
#include "session/GameController.h"
#include "session/GamePrefs.h"
#include "session/Globals.h"
#include "session/HudNumbers.h"
#include "session/LevelController.h"
#include "session/ObjectiveCompletePanel.h"
#include "session/UnlockSecurityButton.h"

namespace qm::game {

namespace {
constexpr std::string_view MAIN_MENU_SCENE = "MainMenu";
}  // namespace

namespace {

// An unset or vanished reference is skipped quietly, so a scene that leaves a panel out needs no
// check at the call.
void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* target = object.get()) target->SetShown(shown);
}

void Write(const Ref<engine::UiText>& text, std::string value) {
  if (engine::UiText* target = text.get()) target->SetText(std::move(value));
}

constexpr float DEFAULT_SLIDER_VALUE = 0.5f;
constexpr float BAR_STEP_SECONDS = 1.0f / 60;  // the unlock bar grows increasingOffset per step
constexpr float BAR_FULL_MARGIN = 0.5f;        // below the maximum that counts as full
constexpr int FIRST_LEVEL_WITH_THROWABLES = 6;
constexpr int FLASHBANG_LESSON_LEVEL = 5;
constexpr int LEVEL_WITHOUT_THROWABLES = 15;

// Overshoots a little past 1 and settles back: the start button pops in.
float EaseOutBack(float t) {
  constexpr float C1 = 1.70158f;
  constexpr float C3 = C1 + 1;
  // u runs from -1 to 0 while t runs from 0 to 1. At t = 0 the sum is 1 - 2.70158 + 1.70158 = 0,
  // at t = 0.7 it is about 1.08, and at t = 1 it is exactly 1.
  float u = t - 1;
  return 1 + C3 * u * u * u + C1 * u * u;
}

}  // namespace

// The strings repeat the members' spelling, odd ones included; changing one changes the name the
// visitor is given. The distance label and the click sound are absent because OnCreate and
// OnEnabled look them up.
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
  v.Field("soundsImg", soundsImg);
  v.Field("soundsOn", soundsOn);
  v.Field("soundsOff", soundsOff);
  v.Field("smoothMouseLook", smoothMouseLook);
  v.Field("inputControl", inputControl);
  v.Field("autoAimBtn", autoAimBtn);
  v.Field("fireButton", fireButton);
  v.Field("notAutoShoot", notAutoShoot);
  v.Field("isAutoAim", isAutoAim);
  v.Field("enemyCount", enemyCount);
  v.Field("isSecurityMachineInit", isSecurityMachineInit);
  v.Field("btn_UnLockSecurity", btn_UnLockSecurity);
  v.Field("unlockSecurityBar", unlockSecurityBar);
  v.Field("increasingOffset", increasingOffset);
  v.Field("uiElement", uiElement);
  v.Field("worldSpaceObject", worldSpaceObject);
  v.Field("levelReward", levelReward);
  v.Field("enemiesLevelCompleteUI", enemiesLevelCompleteUI);
  v.Field("amoLeftText", amoLeftText);
  v.Field("totalAmo", totalAmo);
  v.Field("objectivePanel", objectivePanel);
}

// showHud is entered through Routine because it is a coroutine; the others are plain calls.
void GameplayUI::DescribeMethods(MethodTable& m) {
  m.Method("SetSliderValue", &GameplayUI::SetSliderValue);
  m.Method("AutoAimPress", &GameplayUI::AutoAimPress);
  m.Method("showGrenadeBtns", &GameplayUI::showGrenadeBtns);
  m.Method("hideGrenadeBtns", &GameplayUI::hideGrenadeBtns);
  m.Method("setUpHUdButton", &GameplayUI::setUpHUdButton);
  m.Method("showFlashBangInstructions", &GameplayUI::showFlashBangInstructions);
  m.Method("gotFlashBangInstructions", &GameplayUI::gotFlashBangInstructions);
  m.Method("showPauseMenu", &GameplayUI::showPauseMenu);
  m.Method("hidePauseMenu", &GameplayUI::hidePauseMenu);
  m.Method("setUpSound", &GameplayUI::setUpSound);
  m.Method("soundsBtnOnClick", &GameplayUI::soundsBtnOnClick);
  m.Method("sensitivitySliderOnClick", &GameplayUI::sensitivitySliderOnClick);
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
  // Hidden until a machine registers, which shows it again.
  Show(btn_UnLockSecurity, false);
}

void GameplayUI::OnEnabled() {
  // Exactly "YES" means manual fire. An absent key reads as "null" and so gives auto aim.
  bool manual = GamePrefs::GetStringGameKeyValue("isManualShoot") == "YES";
  isAutoAim = !manual;
  Show(notAutoShoot, manual);
  Show(fireButton, manual);
  btnClick = Get<engine::SoundSource>();
  SetSliderValue();
  // An id of 0 stands for "not subscribed". Without that test a second enable could subscribe
  // twice, and one press would then switch the mode and switch it straight back.
  if (engine::UiButton* toggle = autoAimBtn.get(); toggle && autoAimListener_ == 0)
    autoAimListener_ = toggle->onClick.Subscribe([this] { AutoAimPress(); });
}

// The subscribed lambda holds `this`, so it must not outlive the enabled state. The id is cleared
// even when the button is gone, which lets the next enable subscribe afresh.
void GameplayUI::OnDisabled() {
  if (engine::UiButton* toggle = autoAimBtn.get(); toggle && autoAimListener_ != 0)
    toggle->onClick.Unsubscribe(autoAimListener_);
  autoAimListener_ = 0;
}

void GameplayUI::OnLateFrame() {
  FollowWorldSpaceObject();
}

void GameplayUI::FollowWorldSpaceObject() {
  SceneObject* marker = uiElement.get();
  // A hidden marker is left as it is; SetUIIdentifierElement is what shows or hides it.
  if (!marker || !marker->shownInScene()) return;
  SceneObject* target = worldSpaceObject.get();
  // A level with nothing to point at shows no marker.
  if (auto* image = marker->Get<engine::UiImage>();
      image && image->enabled() != (target != nullptr))
    image->SetEnabled(target != nullptr);
  if (!target) return;
  engine::Camera* camera = engine::Camera::Main(engine());
  engine::UiRect* rect = marker->Get<engine::UiRect>();
  engine::UiCanvas* canvas = rect ? rect->canvas() : nullptr;
  if (!camera || !canvas) return;
  const glm::vec3 position = target->transform().position();
  // The marker's own size goes in, so that it stops half its width or height short of the canvas
  // edge instead of being cut off there.
  rect->offset = GameController::WorldToCanvasPosition(canvas->object(), *camera, position,
                                                       rect->size.x, rect->size.y);
  if (gc && gc->fpsPlayer) {
    // Measured from the first-person player, not from the camera. The cast below drops the
    // fraction, so 12.9 shows as "12m".
    const float metres = glm::distance(gc->fpsPlayer->transform().position(), position);
    Write(text_Distance, std::to_string(static_cast<int>(metres)) + "m");
  }
}

void GameplayUI::SetSliderValue() {
  if (engine::UiSlider* slider = sensitivityslider.get())
    slider->SetValueQuietly(engine().prefs().GetFloat("MySliderValue", DEFAULT_SLIDER_VALUE));
}

// Flips between manual fire and auto aim. GamePrefs writes "YES" again at each launch, so the
// choice holds for the running game and not beyond it.
void GameplayUI::AutoAimPress() {
  // This has to come before isAutoAim changes: the old auto aim state equals the new manual state.
  // A press during auto aim passes true here and ends in manual fire.
  if (InputControl* record = inputControl.get()) record->WeaponOperateState(isAutoAim);
  const bool wasManual = GamePrefs::GetStringGameKeyValue("isManualShoot") == "YES";
  GamePrefs::SetStringGameKeyValue("isManualShoot", wasManual ? "NO" : "YES");
  engine().prefs().Save();
  isAutoAim = wasManual;
  Show(notAutoShoot, !wasManual);
  Show(fireButton, !wasManual);
}

void GameplayUI::showGrenadeBtns() {
  Show(grenadeBtn, true);
  Show(flashbangBtn, true);
}

void GameplayUI::hideGrenadeBtns() {
  Show(grenadeBtn, false);
  Show(flashbangBtn, false);
}

void GameplayUI::setUpHUdButton() {
  const int level = Globals::currentLevelNumber;
  // Level 15 is tested here, ahead of the last branch, because it would otherwise count as a level
  // from 6 up and get both buttons.
  if (level < FLASHBANG_LESSON_LEVEL || level == LEVEL_WITHOUT_THROWABLES) {
    hideGrenadeBtns();
  } else if (level == FLASHBANG_LESSON_LEVEL) {
    // Level 5 brings the flashbang lesson only once "isLevel5FailedOnce" is 1; until then it has
    // neither button. The lesson leaves the grenade button hidden, and gotFlashBangInstructions
    // shows the flashbang one.
    if (engine().prefs().GetInt("isLevel5FailedOnce", 0) == 1) {
      showFlashBangInstructions();
      Show(grenadeBtn, false);
    } else {
      hideGrenadeBtns();
    }
  } else if (level >= FIRST_LEVEL_WITH_THROWABLES) {
    showGrenadeBtns();
  }
}

void GameplayUI::showFlashBangInstructions() {
  Show(hudParent, false);
  Show(flashBangInstructionPopup, true);
}

void GameplayUI::gotFlashBangInstructions() {
  Show(hudParent, true);
  Show(flashBangInstructionPopup, false);
  Show(flashbangBtn, true);
}

// Swaps the HUD for the pause panel; no line here stops the clock, so that is left to the caller.
void GameplayUI::showPauseMenu() {
  Show(hudParent, false);
  if (engine::UiSlider* slider = sensitivityslider.get())
    slider->SetValueQuietly(engine().prefs().GetFloat("Sensitivity", DEFAULT_SLIDER_VALUE));
  // Run before the panel is shown, so the sound switch already carries the right sprite when it
  // appears.
  setUpSound();
  Show(pauseMenuParent, true);
  AdMediator::s_ShowInterstitial(0.5f);
}

void GameplayUI::hidePauseMenu() {
  Show(hudParent, true);
  Show(pauseMenuParent, false);
}

void GameplayUI::setUpSound() {
  // "Sound" uses 1 for on, and an absent key counts as on. GamePrefs::gameSoundKey is spelled
  // "sound" and works the other way round, with 0 for on, so the two must not be swapped.
  const bool on = engine().prefs().GetInt("Sound", 1) == 1;
  // The volume is set before the image is looked up, so a scene without the switch still follows
  // the setting.
  engine().Service<engine::VoiceMixer>().SetListenerVolume(on ? 1.0f : 0.0f);
  engine::UiImage* image = soundsImg.get();
  if (!image) return;
  image->SetSprite(on ? soundsOn : soundsOff);
  // The switch takes its sprite's own size.
  if (const engine::Sprite* sprite = image->FindSprite(); sprite && !sprite->flat())
    if (auto* rect = image->Get<engine::UiRect>()) rect->size = sprite->size;
}

// Only the stored value is flipped here; setUpSound reads it back and applies it, which keeps
// volume and sprite in step with the store.
void GameplayUI::soundsBtnOnClick() {
  const bool on = engine().prefs().GetInt("Sound", 1) == 1;
  engine().prefs().SetInt("Sound", on ? 0 : 1);
  Log::Debug("ui", "Called");
  setUpSound();
}

void GameplayUI::sensitivitySliderOnClick() {
  engine::UiSlider* slider = sensitivityslider.get();
  QM_FAIL_IF(!slider, "ui", "no sensitivity slider");
  // Both keys take the same value because both restore the slider: showPauseMenu reads
  // "Sensitivity" and SetSliderValue reads "MySliderValue". Writing one alone would make the
  // slider show different positions.
  engine().prefs().SetFloat("Sensitivity", slider->value);
  engine().prefs().SetFloat("MySliderValue", slider->value);
  // updateSensitivity takes no value, so the new one is stored before the call.
  if (SmoothLook* look = smoothMouseLook.get()) look->updateSensitivity();
}

void GameplayUI::RegisterEventOnUnlockedSecurityButton(SecurityMachine*, SceneObject*, SceneObject*,
                                                       engine::Collider*, int count) {
  // The count becomes the bar's full length, so a larger count means a longer hold at the same
  // increasingOffset.
  if (engine::UiSlider* bar = unlockSecurityBar.get()) bar->maxValue = static_cast<float>(count);
  Show(btn_UnLockSecurity, true);
}

void GameplayUI::UnRegisterEventOnUnlockedSecurityButton(SecurityMachine*) {
  Show(btn_UnLockSecurity, false);
}

// Meant to be called once a frame while the button is held: each call adds one frame's worth of
// progress, and two calls in a frame would fill the bar twice as fast.
void GameplayUI::UpdateUnlockSecurityBar(UnlockSecurityButton& btn) {
  engine::UiSlider* bar = unlockSecurityBar.get();
  QM_FAIL_IF(!bar, "ui", "no unlock bar");
  // The flag makes the switch to the second camera happen on the first call of an unlock and not
  // again on every frame of it.
  if (!isSecurityMachineInit) {
    if (GameController* controller = GameController::instance.get())
      controller->EnableSecondaryCamAndPlayer();
    isSecurityMachineInit = true;
  }
  if (!bar->object().selfShown()) bar->object().SetShown(true);
  // The step is per 1/60 s of scaled time, so a hold lasts as long at any frame rate.
  bar->SetValueQuietly(bar->value + increasingOffset * (clock().frameTime() / BAR_STEP_SECONDS));
  // With a count of 100 and an increasingOffset of 0.5 the bar is full at 99.5, after 199 steps of
  // 1/60 s, or about 3.3 s. At 30 frames a second each frame adds 1.0.
  if (bar->value < bar->maxValue - BAR_FULL_MARGIN) return;
  // The player may still be holding the button when the bar fills, so the press is ended from
  // here.
  btn.SetIsPressed(false);
  isSecurityMachineInit = false;
  if (GameController* controller = GameController::instance.get()) controller->UnLockTheSecurity();
  Show(btn_UnLockSecurity, false);
  // Emptying the bar makes the next machine start from 0.
  SetSecurityBarStats(false, 0);
}

void GameplayUI::SetSecurityBarStats(bool status, float value) {
  engine::UiSlider* bar = unlockSecurityBar.get();
  QM_FAIL_IF(!bar, "ui", "no unlock bar");
  bar->object().SetShown(status);
  bar->SetValueQuietly(value);
}

void GameplayUI::PlayClick() {
  if (engine::SoundSource* click = btnClick.get()) click->Play();
}

// The text and the list are taken by value, so the coroutine owns them; references could dangle
// once it is suspended.
Routine GameplayUI::showLevelStartDetails(std::string message,
                                          std::vector<std::string> objectives) {
  Write(missionDetailText,
        "Level " + std::to_string(Globals::currentLevelNumber) + "\n" + message + "\n");
  if (engine::UiText* details = ObjectiveDetailsText.get()) {
    // The objectives are added after the text already in the label, numbered from 1 to match the
    // 1-based indices used elsewhere.
    std::string text = details->text;
    for (std::size_t i = 0; i < objectives.size(); ++i)
      text += std::to_string(i + 1) + ".  " + objectives[i] + "\n";
    details->SetText(text);
  }
  // Set to nothing while the routine still waits, so the button does not flash up at full size
  // before its pop. The panel comes after 1.5 s, the button after 4 s.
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
    // The last frame usually runs past 0.3 s. Capping the ratio at 1 makes the final scale exactly
    // 1, whatever the frame rate.
    float scale = EaseOutBack(std::min(elapsed / POP_SECONDS, 1.0f));
    if (startMissionBtn) startMissionBtn->transform().SetLocalScale({scale, scale, scale});
  }
}

Routine GameplayUI::showHud() {
  Show(levelStartParent, false);
  Show(hudParent, true);
  // Whoever waits on this routine continues a frame after the panels were switched. The co_await
  // is also what makes the function a coroutine.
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
  // Without the menu scene the loading screen would stay up for good: the player keeps the
  // panel, with one line saying why.
  if (engine().scenes().IndexOf(MAIN_MENU_SCENE) < 0) {
    Log::Warning("ui", "Home: the scene list has no \"{}\" scene yet; staying on this panel",
                 MAIN_MENU_SCENE);
    return;
  }
  Show(loadingScreen, true);
  engine().scenes().Load(MAIN_MENU_SCENE);
}

// Loads the active scene again and leaves Globals alone, so the same level number and the count of
// failures carry over into the new try.
void GameplayUI::restartLevel() {
  PlayClick();
  Log::Debug("ui", "Replay call");
  Show(loadingScreen, true);
  engine().scenes().Load(engine().scenes().activeName());
}

void GameplayUI::updateAmmoInfo(int bulletsLeft, int totalBullets, int amo, int maxAmo) {
  ShowNumberPair(ammoText, bulletsLeft, totalBullets);
  // 12 bullets of 30 fill the bar to 0.4. The casts matter: integer division would give 0 for
  // every partly used magazine.
  if (engine::UiImage* fill = ammoFillImage.get()) {
    // An empty magazine size reads as an empty bar, not a division by zero.
    fill->SetFillAmount(totalBullets > 0
                            ? static_cast<float>(bulletsLeft) / static_cast<float>(totalBullets)
                            : 0.0f);
  }
  ShowNumber(amoLeftText, amo);
  ShowNumber(totalAmo, maxAmo);
}

void GameplayUI::updateHealth(int health) {
  ShowNumber(HPText, health);
}

void GameplayUI::updateFlashCounter(int val) {
  ShowNumber(flashbangCountText, val);
}

void GameplayUI::updateGrenadeCounter(int val) {
  ShowNumber(grenadeCountText, val);
}

void GameplayUI::showBombBtn() {
  Show(bombBtn, true);
  // The button appears locked; enableBombBtn is the separate step that lets it be pressed.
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

// Null is a valid target: the marker's image is then switched off by FollowWorldSpaceObject.
void GameplayUI::SetWorldSpaceObject(SceneObject* obj) {
  worldSpaceObject = obj;
}

void GameplayUI::SetUIIdentifierElement(bool value) {
  Show(uiElement, value);
}

// Shows the campaign result and also pays it, so every call adds Dollars. The caller must make it
// once per session, which the controller's latched result provides for.
void GameplayUI::showMissionCompleteUI(int enemiesKilled, int enemiesReward, int headShots,
                                       int headshotsReward, int healthRemaining,
                                       int healthBonusReward, LevelType /*type*/) {
  // Replaying level 3 after clearing level 7 leaves the key at 7.
  GamePrefs::RaiseIntegerGameKeyValue("LevelsCleared", Globals::currentLevelNumber);
  AdMediator::s_ShowInterstitial(0.5f);
  Show(enemiesLevelCompleteUI, true);
  Show(hudParent, false);
  Show(missionCompleteParent, true);
  // The level's own reward is read here rather than passed in, and counts as 0 when no controller
  // or level is set.
  int levelRewardValue = gc && gc->level ? gc->level->GetLevelReward() : 0;
  Write(enemiesKilledVal, std::to_string(enemiesKilled));
  Write(enemiesKilledBonus, std::to_string(enemiesReward));
  Write(headShotsVal, std::to_string(headShots));
  Write(headShotsBonus, std::to_string(headshotsReward));
  Write(healthRemainingVal, std::to_string(healthRemaining) + "%");
  Write(healthRemainingBonus, std::to_string(healthBonusReward));
  Write(levelReward, std::to_string(levelRewardValue));
  // Rewards of 200, 150 and 100 with a level reward of 500 make 950. Each partial sum is held at
  // the int limit, so a huge reward cannot wrap to a negative one.
  totalRewardEarned =
      GamePrefs::SaturatingAdd(GamePrefs::SaturatingAdd(enemiesReward, headshotsReward),
                               GamePrefs::SaturatingAdd(healthBonusReward, levelRewardValue));
  Write(totalRewardText, std::to_string(totalRewardEarned));
  GamePrefs::SetVariableIntegerGameKeyValue(GamePrefs::gameCashKey, totalRewardEarned);
  // These two flags open the way for a single doubleReward on the sum just paid.
  rewardPaid_ = true;
  rewardDoubled_ = false;
  if (doubleRewardBtn) doubleRewardBtn->SetInteractable(true);
  AnalyticsSession::MissionCompleted(
      AnalyticsSession::MissionId(false, Globals::currentLevelNumber));
}

// Pays no Dollars, leaves "LevelsCleared" alone and does not set rewardPaid_, so this ending does
// not open the way for doubleReward.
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
  // The count goes 1, 2, 3 and then back to 0 on the fourth failure, so readers see values from 0
  // to 3.
  if (Globals::levelsFailedOnTrot >= 4) Globals::levelsFailedOnTrot = 0;
  bool zombies = GamePrefs::GetStringGameKeyValue(GamePrefs::gameModeKey) == "Zombies";
  AnalyticsSession::MissionFailed(AnalyticsSession::MissionId(zombies, Globals::currentLevelNumber),
                                  "none");
}

// Raises the cleared level like the campaign ending, but pays nothing and reports no mission
// itself.
void GameplayUI::showHostageLevelComplete() {
  Show(hudParent, false);
  GamePrefs::RaiseIntegerGameKeyValue("LevelsCleared", Globals::currentLevelNumber);
  Show(hostageLevelCompleteParent, true);
}

void GameplayUI::showBombTimer() {
  QM_FAIL_IF(!timerObj, "ui", "no countdown object");
  // The countdown is set up before its object is shown, so it does not appear with its earlier
  // time and text.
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
  // Marked before the payment, so a repeated press is refused by the check above.
  rewardDoubled_ = true;
  Write(totalRewardText,
        std::to_string(GamePrefs::SaturatingAdd(totalRewardEarned, totalRewardEarned)));
  // The first half was paid with the result panel, so the same sum is added once more, not twice.
  // After a reward of 950 the label reads 1900 and the balance grows by another 950.
  GamePrefs::SetVariableIntegerGameKeyValue(GamePrefs::gameCashKey, totalRewardEarned);
}

QM_REGISTER_COMPONENT(GameplayUI)

}  // namespace qm::game

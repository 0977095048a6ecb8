/*
 * Runs the main menu as a set of panels that button handlers show and hide, with short routines
 * for whatever takes time. The path leads from the menu to the mode choice, for the campaign
 * through the level choice, then to the weapon store and the background load. OpenStore writes the
 * mode to the preferences, where the store's back button and _DelayLoadLevel read it later; the
 * chosen level travels in Globals. The Dollars balance lives in the preferences too, and the
 * dollars field is a copy refreshed by updateDollarsText.
 */
#include "menus/MainMenuController.h"

#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/fx/ParticleSource.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "menus/LevelButton.h"
#include "menus/MenuScenes.h"
#include "menus/WeaponStoreManager.h"
#include "services/AdMediator.h"
#include "services/AnalyticsSession.h"
#include "services/AppGlobals.h"
#include "session/GamePrefs.h"
#include "session/GameStart.h"
#include "session/Globals.h"

namespace qm::game {

namespace {
constexpr float INTERSTITIAL_DELAY = 0.5f;  // seconds of real time
constexpr int COIN_BURST = 15;              // particles
constexpr float COUNTER_POP_SCALE = 0.5f;
constexpr float COUNTER_POP_SECONDS = 0.2f;
}  // namespace

void MainMenuController::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("mainMenuParent", mainMenuParent);
  v.Field("slectionmode", slectionmode);
  v.Field("levelSelectionParent", levelSelectionParent);
  v.Field("levelBtns", levelBtns);
  v.Field("gunSelectionParent", gunSelectionParent);
  v.Field("wsm", wsm);
  v.Field("loadingScreen", loadingScreen);
  v.Field("topBar", topBar);
  v.Field("totalDollarsText", totalDollarsText);
  v.Field("totalDollarsText2", totalDollarsText2);
  v.Field("totalDollarsText3", totalDollarsText3);
  v.Field("dollars", dollars);
  v.Field("spendCurrenyParticles", spendCurrenyParticles);
  v.Field("currencyParent", currencyParent);
  v.Field("welcomeMsgObj", welcomeMsgObj);
  v.Field("soundsOn", soundsOn);
  v.Field("soundsOff", soundsOff);
  v.Field("soundsImg", soundsImg);
  v.Field("settingsObj", settingsObj);
  v.Field("sensitivitySlider", sensitivitySlider);
  v.Field("mainBg", mainBg);
  v.Field("poplocked", poplocked);
  v.Field("exitDialog", exitDialog);
  v.Field("btnMoreGame", btnMoreGame);
  v.Field("btnRateGame", btnRateGame);
  v.Field("rateDialog", rateDialog);
}

// The strings repeat the method names exactly, odd spellings included. CallLater refers to
// BlurScreen and GiveStartRewardPopup by such strings, so renaming either means changing both
// places.
void MainMenuController::DescribeMethods(MethodTable& m) {
  using C = MainMenuController;
  m.Method("nextFromMainMenu", &C::nextFromMainMenu);
  m.Method("nextFromMainMenuNew", &C::nextFromMainMenuNew);
  m.Method("backFromModeSelection", &C::backFromModeSelection);
  m.Method("OnZombiesMode", &C::OnZombiesMode);
  m.Method("nextFromZombies", &C::nextFromZombies);
  m.Method("levelSelected", &C::levelSelected);
  m.Method("nextFromlevelSelection", &C::nextFromlevelSelection);
  m.Method("backFomLevelSelection", &C::backFomLevelSelection);
  m.Method("backeFromGunSelection", &C::backeFromGunSelection);
  m.Method("nextFromGunSelection", &C::nextFromGunSelection);
  m.Method("showStoreOnClick", &C::showStoreOnClick);
  m.Method("backFromStore", &C::backFromStore);
  m.Method("updateDollarsText", &C::updateDollarsText);
  m.Method("SetDollars", &C::SetDollars);
  m.Method("showSpendCurrencyParticles", &C::showSpendCurrencyParticles);
  m.Method("takeStartCashOnClick", &C::takeStartCashOnClick);
  m.Method("GiveStartRewardPopup", &C::GiveStartRewardPopup);
  m.Method("addRewardAfterWatchingAd", &C::addRewardAfterWatchingAd);
  m.Method("soundsBtnOnClick", &C::soundsBtnOnClick);
  m.Method("settingsOnClick", &C::settingsOnClick);
  m.Method("backFromSetting", &C::backFromSetting);
  m.Method("OnSensitivityValueChanged", &C::OnSensitivityValueChanged);
  m.Method("OnClickExit", &C::OnClickExit);
  m.Method("OnClickExitNO", &C::OnClickExitNO);
  m.Method("OnClickExitYES", &C::OnClickExitYES);
  m.Method("OnBtnRate", &C::OnBtnRate);
  m.Method("OnBtnMore", &C::OnBtnMore);
  m.Method("watchVideoOnClick", &C::watchVideoOnClick);
  m.Method("BlurScreen", &C::BlurScreen);
  m.Method("OnConsent", &C::OnConsent);
  m.Method("TestAds", &C::TestAds);
  m.Method("YesPP", &C::YesPP);
  m.Method("rateUsOnClick", &C::rateUsOnClick);
  m.Method("OnYesMG", &C::OnYesMG);
  m.Routine("showMainMenu", &C::showMainMenu);
}

// --- lifecycle

void MainMenuController::OnCreate() {
  Globals::levelsFailedOnTrot = 0;
  const auto sources = object().GetAll<engine::SoundSource>();
  // The sources are told apart only by their order on the object. With fewer than three none is
  // assigned, and the menu runs on without click, start sound or music, because their users test
  // the references first.
  if (sources.size() >= 3) {
    btnClick_ = sources[0];
    startGameSound_ = sources[1];
    music_ = sources[2];
  } else {
    Log::Debug("menus", "the main menu needs three audio sources (click, start, music), not {}",
               sources.size());
  }
  // The menu's waits run in game time, so with a time scale still at 0 the menu would not appear.
  clock().SetTimeScale(1);
  hideTopBar();
  updateDollarsText();
  setUpSound();
  CallLater("BlurScreen", 2);
  StartRoutine(fadeInMusic(), "fadeInMusic");
  // With 4 levels cleared the lock shows, with 5 it is hidden. This is worked out once per
  // creation, while OnZombiesMode reads the count again at each tap.
  Show(poplocked, GamePrefs::GetIntegerGameKeyValue(levelsClearedKey) < ZOMBIES_UNLOCK_LEVELS);
}

void MainMenuController::OnEnabled() {
  StartRoutine(showMainMenu(MENU_DELAY), "showMainMenu");
}

void MainMenuController::OnStart() {
  Show(mainBg, true);
  if (AppGlobals::isiPhone8()) {
    if (auto* canvas = Get<engine::UiCanvas>()) canvas->fitHeight = WIDE_SCREEN_MATCH;
  }
}

// --- helpers

engine::SoundSource* MainMenuController::music() const {
  return music_.get();
}

void MainMenuController::Click() {
  if (btnClick_) btnClick_->Play();
}

// Accepts an unassigned reference, so a handler still carries out its remaining steps when the
// scene leaves a panel out.
void MainMenuController::Show(const Ref<SceneObject>& target, bool shown) const {
  if (target) target->SetShown(shown);
}

void MainMenuController::showTopBar() {
  if (topBar) topBar->object().SetShown(true);
  Show(mainMenuParent, true);
}

// Takes rateDialog down as well, which showTopBar does not bring back. Only ShowRate does, so a
// path that comes through here needs showMainMenu to get the dialog again.
void MainMenuController::hideTopBar() {
  if (topBar) topBar->object().SetShown(false);
  Show(mainMenuParent, false);
  Show(rateDialog, false);  // shown again with the menu, when it runs its rate-us rule again
}

void MainMenuController::ShowRate() {
  Show(btnMoreGame, true);
  Show(btnRateGame, true);
  Show(rateDialog, true);
}

// Waits before it touches anything, so a caller can hide its own panel at once and let the menu
// follow. After enabling, the menu comes at 2 s and the welcome offer, if still open, at 3 s.
Routine MainMenuController::showMainMenu(float waitTime) {
  co_await Seconds(waitTime);
  showTopBar();
  ShowRate();
  // Not offered again while the reward is on its way (the key is written when it lands).
  if (GamePrefs::GetIntegerGameKeyValue(startCashKey) == 0 && !welcomeRewardLanding_)
    CallLater("GiveStartRewardPopup", 1);
}

// --- mode and level

void MainMenuController::nextFromMainMenu() {
  Click();
  hideTopBar();
  Show(slectionmode, true);
}

void MainMenuController::nextFromMainMenuNew() {
  Click();
  Show(slectionmode, false);
  Show(levelSelectionParent, true);
}

void MainMenuController::backFromModeSelection() {
  Click();
  Show(slectionmode, false);
  StartRoutine(showMainMenu(BACK_DELAY), "showMainMenu");
}

// Below 5 cleared levels the tap only makes its click. From 5 on it goes straight to the store, as
// this mode has no level choice.
void MainMenuController::OnZombiesMode() {
  Click();
  if (GamePrefs::GetIntegerGameKeyValue(levelsClearedKey) >= ZOMBIES_UNLOCK_LEVELS)
    nextFromZombies();
}

void MainMenuController::OpenStore(std::string_view mode) {
  hideTopBar();
  Show(gunSelectionParent, true);
  if (wsm) {
    Show(wsm->bg, true);
    Show(wsm->top1, true);
  }
  Show(mainBg, false);
  // Later steps compare this text with "Zombies" exactly, and any other value is treated as the
  // campaign.
  GamePrefs::SetStringGameKeyValue(GamePrefs::gameModeKey, mode);
}

void MainMenuController::nextFromZombies() {
  Show(slectionmode, false);
  OpenStore("Zombies");
}

void MainMenuController::levelSelected(int num) {
  Click();
  QM_FAIL_IF(num < 1, "menus", "there is no campaign level {}", num);
  // Levels count from 1 and the vector from 0: for num 3 the button at index 2 gets the chosen
  // scale and the others the normal one. An empty slot is skipped but keeps its number, so later
  // buttons do not shift.
  for (std::size_t i = 0; i < levelBtns.size(); ++i)
    if (LevelButton* button = levelBtns[i].get())
      button->HightLight(static_cast<int>(i) + 1 == num ? LevelButton::CHOSEN_SCALE
                                                        : LevelButton::NORMAL_SCALE);
  Globals::currentLevelNumber = num;
}

void MainMenuController::nextFromlevelSelection() {
  Click();
  Show(levelSelectionParent, false);
  OpenStore("Campaign");
}

// The bar and the menu return at once. The routine then adds what showTopBar leaves out: the rate
// dialog and a welcome offer that is still open.
void MainMenuController::backFomLevelSelection() {
  Click();
  Show(levelSelectionParent, false);
  showTopBar();
  StartRoutine(showMainMenu(BACK_DELAY), "showMainMenu");
}

// Goes back to where the store was entered from. Zombies skipped the level choice, so it returns
// to the main menu after 0.2 s; the campaign gets its level list back immediately.
void MainMenuController::backeFromGunSelection() {
  Click();
  const std::string mode = GamePrefs::GetStringGameKeyValue(GamePrefs::gameModeKey);
  Show(gunSelectionParent, false);
  // Undoes what OpenStore showed piece by piece, so a panel added there has to be taken down here
  // too.
  if (wsm) {
    Show(wsm->bg, false);
    Show(wsm->top1, false);
  }
  hideTopBar();
  if (mode == "Zombies")
    StartRoutine(showMainMenu(BACK_DELAY), "showMainMenu");
  else
    Show(levelSelectionParent, true);
  Show(mainBg, true);
}

// Leaves topBar and rateDialog alone, unlike hideTopBar, so backFromStore has just this one step
// to reverse.
void MainMenuController::showStoreOnClick() {
  Show(mainMenuParent, false);
}

void MainMenuController::backFromStore() {
  Show(mainMenuParent, true);
}

// --- starting the level

void MainMenuController::nextFromGunSelection() {
  QM_FAIL_IF(levelStarting_, "menus", "start tapped again while the level is loading");
  // Cleared again only when the load fails, so one visit to the menu cannot start two loads.
  levelStarting_ = true;
  if (startGameSound_) startGameSound_->Play();
  Show(loadingScreen, true);
  // Both fades steer the same volume at the same rate, one towards 1 and the other towards 0. A
  // start tapped within the first 2 s would otherwise leave them pulling against each other.
  StopRoutine("fadeInMusic");
  StartRoutine(fadeOutMusic(), "fadeOutMusic");
  StartRoutine(_DelayLoadLevel(), "_DelayLoadLevel");
}

Routine MainMenuController::_DelayLoadLevel() {
  // Lets a frame pass with the loading screen shown before the load begins.
  co_await NextFrame();
  const bool zombies = GamePrefs::GetStringGameKeyValue(GamePrefs::gameModeKey) == "Zombies";
  const std::string_view scene = zombies ? ZOMBIES_SCENE : CAMPAIGN_SCENE;
  levelLoad_ = engine().scenes().LoadInBackground(scene);
  if (levelLoad_->failed) {
    // Nothing to play: the player gets the store back instead of a loading screen for ever.
    Log::Debug("menus", "the gameplay scene {} cannot be loaded", scene);
    // Dropping the operation makes levelLoad() null again, and clearing the flag lets the player
    // press start once more.
    levelLoad_.reset();
    Show(loadingScreen, false);
    levelStarting_ = false;
    co_return;
  }
  // Comes after the failure check, so a load that fails at once reports no mission.
  AnalyticsSession::MissionBegin(AnalyticsSession::MissionId(zombies, Globals::currentLevelNumber));
}

// --- Dollars

void MainMenuController::updateDollarsText() {
  // Reads the stored balance afresh, so it has to run after each write to the cash key for the
  // field and the labels to agree.
  dollars = GamePrefs::GetIntegerGameKeyValue(GamePrefs::gameCashKey);
  const std::string text = std::to_string(dollars);
  for (const Ref<engine::UiText>* label :
       {&totalDollarsText, &totalDollarsText2, &totalDollarsText3})
    if (*label) (*label)->SetText(text);
}

// Adds num to the balance instead of replacing it: with 200 stored, SetDollars(50) leaves 250 and
// SetDollars(-50) leaves 150.
void MainMenuController::SetDollars(int num) {
  engine::Preferences& prefs = engine().prefs();
  prefs.SetInt(GamePrefs::gameCashKey, prefs.GetInt(GamePrefs::gameCashKey, 0) + num);
  updateDollarsText();
}

void MainMenuController::showSpendCurrencyParticles() {
  if (spendCurrenyParticles) {
    spendCurrenyParticles->Emit(COIN_BURST);
    if (auto* coinSound = spendCurrenyParticles->Get<engine::SoundSource>()) coinSound->Play();
  }
  if (currencyParent) {
    // Every burst starts from half size, even if an earlier pop is still running, and BackOut
    // overshoots full size slightly before settling.
    const float s = COUNTER_POP_SCALE;
    currencyParent->transform().SetLocalScale({s, s, s});
    engine().Service<engine::Tweens>().Scale(
        *currencyParent, {1, 1, 1}, COUNTER_POP_SECONDS,
        engine::TweenOptions().WithEase(engine::Ease::BackOut));
  }
}

Routine MainMenuController::showAddCurrencyParticles(glm::vec3 /*startPos*/, int amountToAd,
                                                     float startWait) {
  if (startWait > 0) co_await Seconds(startWait);
  co_await Seconds(COIN_DELAY);
  showSpendCurrencyParticles();
  engine::Preferences& prefs = engine().prefs();
  // The balance is read after the waits, so a change made meanwhile is kept. With 500 at the tap
  // and 200 spent during the wait, the welcome reward gives 300 + 300 = 600.
  const int total = prefs.GetInt(GamePrefs::gameCashKey, 0) + amountToAd;
  prefs.SetInt(GamePrefs::gameCashKey, total);
  // The welcome reward counts as taken only once its Dollars are in.
  if (welcomeRewardLanding_ && amountToAd == WELCOME_REWARD) {
    // The amount is what tells the rewards apart: a video reward of 100 landing in between leaves
    // the welcome flag up. The two reward constants must therefore stay different.
    prefs.SetInt(startCashKey, 1);
    welcomeRewardLanding_ = false;
  }
  updateDollarsText();
}

// Tests again because a second has passed since showMainMenu asked, and the reward may have been
// taken in that time.
void MainMenuController::GiveStartRewardPopup() {
  if (GamePrefs::GetIntegerGameKeyValue(startCashKey) != 0 || welcomeRewardLanding_) return;
  Show(welcomeMsgObj, true);
}

void MainMenuController::takeStartCashOnClick() {
  QM_FAIL_IF(welcomeRewardLanding_ || GamePrefs::GetIntegerGameKeyValue(startCashKey) != 0, "menus",
             "the welcome reward is already taken");
  Click();
  // Set in the tap itself, because the key is written only when the coins land half a second
  // later. Without the flag a second tap in that gap would pay 300 twice.
  welcomeRewardLanding_ = true;
  Show(welcomeMsgObj, false);
  StartRoutine(showAddCurrencyParticles({0, 0, 0}, WELCOME_REWARD, 0));
}

void MainMenuController::addRewardAfterWatchingAd() {
  StartRoutine(showAddCurrencyParticles({0, 0, 0}, VIDEO_REWARD, 0));
}

// --- sound, settings, exit, links

void MainMenuController::setUpSound() {
  const bool on = engine().prefs().GetInt(soundKey, 1) == 1;
  if (soundsImg) {
    soundsImg->sizeToSprite = true;
    soundsImg->SetSprite(on ? soundsOn : soundsOff);
  }
  engine().Service<engine::VoiceMixer>().SetListenerVolume(on ? 1.0f : 0.0f);
}

void MainMenuController::soundsBtnOnClick() {
  const bool on = engine().prefs().GetInt(soundKey, 1) == 1;
  engine().prefs().SetInt(soundKey, on ? 0 : 1);
  setUpSound();
}

// Hides the menu and the bar directly, because hideTopBar would also take rateDialog down and
// backFromSetting calls only showTopBar to restore things.
void MainMenuController::settingsOnClick() {
  Click();
  // The slider gets the stored value, or 0.5 when none was saved, before the panel becomes
  // visible.
  if (sensitivitySlider)
    sensitivitySlider->SetValueQuietly(engine().prefs().GetFloat(sensitivityKey, 0.5f));
  Show(mainMenuParent, false);
  if (topBar) topBar->object().SetShown(false);
  Show(settingsObj, true);
  AdMediator::s_ShowInterstitial(INTERSTITIAL_DELAY);
}

void MainMenuController::backFromSetting() {
  Click();
  Show(settingsObj, false);
  showTopBar();
}

// Stores each change as it happens, which is why backFromSetting has nothing to save.
void MainMenuController::OnSensitivityValueChanged() {
  QM_FAIL_IF(!sensitivitySlider, "menus", "the main menu has no sensitivity slider");
  engine().prefs().SetFloat(sensitivityKey, sensitivitySlider->value);
}

void MainMenuController::OnClickExit() {
  Show(exitDialog, true);
  AdMediator::s_ShowInterstitial(INTERSTITIAL_DELAY);
}

void MainMenuController::OnClickExitNO() {
  Show(exitDialog, false);
}

void MainMenuController::OnClickExitYES() {
  engine().Service<engine::Platform>().Quit();
}

void MainMenuController::OnBtnRate() {
  AppGlobals::RateGame();
}

void MainMenuController::OnBtnMore() {
  AppGlobals::MoreGame();
}

// --- music

Routine MainMenuController::fadeInMusic() {
  if (!music_) co_return;
  music_->volume = 0;
  music_->Play();
  // The exact comparison with 1 relies on StepTowards stopping at its target instead of passing
  // it. At 0.5 per second the climb takes about 2 s.
  while (music_ && music_->volume != 1) {
    co_await NextFrame();
    // The source may have gone away during the wait, so it is tested again before use.
    if (!music_) co_return;
    music_->volume = engine::StepTowards(music_->volume, 1, MUSIC_RATE * clock().frameTime());
  }
}

// Starts from whatever volume the fade-in had reached: from 0.4 it needs about 0.8 s. It runs
// alongside the level load, which does not wait for it.
Routine MainMenuController::fadeOutMusic() {
  while (music_ && music_->volume > 0) {
    music_->volume = engine::StepTowards(music_->volume, 0, MUSIC_RATE * clock().frameTime());
    co_await NextFrame();
  }
}

QM_REGISTER_COMPONENT(MainMenuController)

}  // namespace qm::game

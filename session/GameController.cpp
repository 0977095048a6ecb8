/*
 * Runs one play session: it sets the scene up, passes button presses to the input record,
 * refreshes the HUD and settles how the session ends. OnCreate takes either the zombie or the
 * campaign path, and the campaign path finds the level that many later calls read. Endings pass
 * through ClaimResult, where the first one wins; their later steps are delayed calls on scaled
 * time, so a pause holds them. Throwable counts and the chosen weapons live in the preferences,
 * with copies here.
 */
#include "session/GameController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "enemies/CharacterDamage.h"
#include "enemies/EnemyBase.h"
#include "enemies/HostageLevelScript.h"
#include "enemies/NpcAI.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "player/InputControl.h"
#include "player/IronSights.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothLook.h"
#include "player/WeaponBehaviour.h"
#include "services/AdMediator.h"
#include "session/GamePrefs.h"
#include "session/GameplayUI.h"
#include "session/Globals.h"
#include "session/HudNumbers.h"
#include "session/LevelController.h"
#include "session/LootBoxScreen.h"
#include "session/MysteryChest.h"
#include "session/ObjectiveCompletePanel.h"
#include "session/SecurityMachine.h"
#include "session/TouchInputController.h"

namespace qm::game {

namespace {

constexpr float MUSIC_VOLUME = 0.4f;
constexpr float MUSIC_FADE_PER_SECOND = 0.5f;   // volume per scaled second: 0.8 s from silence
constexpr float MISSION_COMPLETE_DELAY = 5.0f;  // scaled seconds before the reward screen
constexpr float FREEZE_DELAY = 1.5f;            // scaled seconds from game over to the freeze
constexpr float BOMB_SAFE_DISTANCE = 7.0f;      // metres
constexpr float BOMB_PLAYER_DAMAGE = 200.0f;
constexpr float BOMB_NPC_DAMAGE = 100.0f;
constexpr float RELOAD_PRESS_SECONDS = 0.2f;  // scaled seconds the reload request stays up
constexpr int GRENADE = 1;
constexpr int FLASHBANG = 2;
constexpr int THROWABLE_BUTTONS_FROM_LEVEL = 6;  // the throwable buttons come back after a throw
constexpr float NOT_ENOUGH_CASH_TIME = 3.0f;     // scaled seconds the notice stays

// An empty or destroyed reference is ignored, so callers can pass scene fields that were left
// unset.
void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* target = object.get()) target->SetShown(shown);
}

}  // namespace

const char* SessionResultName(SessionResult result) {
  switch (result) {
    case SessionResult::Running:
      return "running";
    case SessionResult::MissionComplete:
      return "mission_complete";
    case SessionResult::GameOver:
      return "game_over";
  }
  // Reached by a value outside the enum, which is then reported as a running session.
  return "running";
}

void GameController::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("weapons", weapons);
  v.Field("playerWeapons", playerWeapons);
  v.Field("input", input);
  v.Field("level", level);
  v.Field("mainPlayer", mainPlayer);
  v.Field("fpsPlayer", fpsPlayer);
  v.Field("ui", ui);
  v.Field("levels", levels);
  v.Field("playerHP", playerHP);
  v.Field("headShots", headShots);
  v.Field("isGrenadeSelected", isGrenadeSelected);
  v.Field("mainGunIndex", mainGunIndex);
  v.Field("falseEffectObj", falseEffectObj);
  v.Field("grenadeCount", grenadeCount);
  v.Field("flashCount", flashCount);
  v.Field("segments", segments);
  v.Field("subsegments", subsegments);
  v.Field("music", music);
  v.Field("deathClips", deathClips);
  v.Field("allMiniMaps", allMiniMaps);
  v.Field("shootBtn", shootBtn);
  v.Field("thirdPersonModel", thirdPersonModel);
  v.Field("thirdPersonCam", thirdPersonCam);
  v.Field("objectivesPanel", objectivesPanel);
  v.Field("radar", radar);
  v.Field("controlsUI", controlsUI);
  v.Field("useBtn", useBtn);
  v.Field("objectiveScreen", objectiveScreen);
  v.Field("btn_ObjectiveScreen", btn_ObjectiveScreen);
  v.Field("btn_CloseObjectiveScreen", btn_CloseObjectiveScreen);
  v.Field("txt_CashInhand", txt_CashInhand);
  v.Field("currentMachine", currentMachine);
  v.Field("flashSound", flashSound);
  v.Field("_fpsPlayer", _fpsPlayer);
  v.Field("isIconOnMapCreated", isIconOnMapCreated);
  v.Field("notCash", notCash);
  v.Field("currentChestBox", currentChestBox);
  v.Field("btn_OpenChestBox", btn_OpenChestBox);
  v.Field("txt_ChestPrice", txt_ChestPrice);
}

// These texts are used to reach methods by name: CallLater asks for "freezeGame" and the chest
// button's binding for "OnOpenChestBox". A renamed entry has to be changed in those places too,
// and odd spellings such as "detotanteBomb" are part of the name.
void GameController::DescribeMethods(MethodTable& m) {
  m.Method("startMissionOnClick", &GameController::startMissionOnClick);
  m.Method("onFireBtnDown", &GameController::onFireBtnDown);
  m.Method("onFireBtnUp", &GameController::onFireBtnUp);
  m.Method("onUseBtnDown", &GameController::onUseBtnDown);
  m.Method("onUseBtnUp", &GameController::onUseBtnUp);
  m.Method("throughGrenade", &GameController::throughGrenade);
  m.Method("selectBomb", &GameController::selectBomb);
  m.Method("reloadWeapon", &GameController::reloadWeapon);
  m.Method("stopReload", &GameController::stopReload);
  m.Method("Zooming", &GameController::Zooming);
  m.Method("Crouch", &GameController::Crouch);
  m.Method("Jump", &GameController::Jump);
  m.Method("pauseGameOnClick", &GameController::pauseGameOnClick);
  m.Method("resumeGameOnclick", &GameController::resumeGameOnclick);
  m.Method("showHintOnClick", &GameController::showHintOnClick);
  m.Method("hintGotItOnClick", &GameController::hintGotItOnClick);
  m.Method("OnObjectiveScreen", &GameController::OnObjectiveScreen);
  m.Method("OnBack", &GameController::OnBack);
  m.Method("SetUseButtonSprite", &GameController::SetUseButtonSprite);
  m.Method("showFlashEffect", &GameController::showFlashEffect);
  m.Method("CustomFlashBang", &GameController::CustomFlashBang);
  m.Method("creaateIconOnMap", &GameController::creaateIconOnMap);
  m.Method("setUpEnvoirment", &GameController::setUpEnvoirment);
  m.Method("InitGunControls", &GameController::InitGunControls);
  m.Method("InitObjectivePanel", &GameController::InitObjectivePanel);
  m.Method("InitPlayerWeapon", &GameController::InitPlayerWeapon);
  m.Method("Delay", &GameController::Delay);
  m.Method("EnableSecondaryCamAndPlayer", &GameController::EnableSecondaryCamAndPlayer);
  m.Method("UnLockTheSecurity", &GameController::UnLockTheSecurity);
  m.Method("EnableFirstPerson", &GameController::EnableFirstPerson);
  m.Method("PlayUnlockingSound", &GameController::PlayUnlockingSound);
  m.Method("selectMainGun", &GameController::selectMainGun);
  m.Method("SetUseButton", &GameController::SetUseButton);
  m.Method("SetMap", &GameController::SetMap);
  m.Method("InitGameUIPanel", &GameController::InitGameUIPanel);
  m.Method("InitCashInHand", &GameController::InitCashInHand);
  m.Method("CompleteObjective", &GameController::CompleteObjective);
  m.Method("AddHeadShot", &GameController::AddHeadShot);
  m.Method("setMissionCompleted", &GameController::setMissionCompleted);
  m.Method("DelayLevelComplete", &GameController::DelayLevelComplete);
  m.Method("setGameOver", &GameController::setGameOver);
  m.Method("freezeGame", &GameController::freezeGame);
  m.Method("takePlayerDamage", &GameController::takePlayerDamage);
  m.Method("takePlayerInput", &GameController::takePlayerInput);
  m.Method("showHintMenu", &GameController::showHintMenu);
  m.Method("hitPipe", &GameController::hitPipe);
  m.Method("setHostageLevelCompleted", &GameController::setHostageLevelCompleted);
  m.Method("hostagesBurnt", &GameController::hostagesBurnt);
  m.Method("showBombBtn", &GameController::showBombBtn);
  m.Method("enablePlantBomb", &GameController::enablePlantBomb);
  m.Method("plantBombOnClick", &GameController::plantBombOnClick);
  m.Method("ChangePlayerPosition", &GameController::ChangePlayerPosition);
  m.Method("detotanteBomb", &GameController::detotanteBomb);
  m.Method("clearBombLevel", &GameController::clearBombLevel);
  m.Method("doubleRewardOnClick", &GameController::doubleRewardOnClick);
  m.Method("doubltTheReward", &GameController::doubltTheReward);
  m.Method("OnOpenChestBox", &GameController::OnOpenChestBox);
  m.Method("ResponOnOpen", &GameController::ResponOnOpen);
  m.Method("NotEnoughCash", &GameController::NotEnoughCash);
  m.Method("DelayCash", &GameController::DelayCash);
  m.Method("OnOpenBox", &GameController::OnOpenBox);
  m.Method("OnWatchVideo", &GameController::OnWatchVideo);
  m.Routine("fadeInMusic", &GameController::fadeInMusic);
  m.Routine("fadeOutMusic", &GameController::fadeOutMusic);
}

// Each press flips primary and reads the weapon number from the matching preference:
// selectedSecondaryWeapon after it turns true, selectedWeapon after it turns false. A throwable in
// hand is put away first.
void GameController::selectMainGun() {
  if (TouchInputController* glue = input.get()) glue->deselectGrenade();
  primary = !primary;
  const int number = GamePrefs::GetIntegerGameKeyValue(primary ? GamePrefs::selectedSecondaryWeapon
                                                               : GamePrefs::selectedWeapon);
  Log::Debug("session", "weapon swap selects weapon {}", number);
  PlayerWeapons* list = playerWeapons.get();
  QM_FAIL_IF(!list, "session", "weapon swap: the session has no weapon list");
  // Run on this object, as the button's own routine; the switch tells the session when done.
  StartRoutine(list->SelectWeapon(number, false, false), "SelectWeapon");
}

bool GameController::IsZombieScene() const {
  // The scene's name first: it is at hand, while the mode is looked up in the store, and the
  // campaign asks every frame.
  return engine().scenes().activeName() == "GamePlayZombies" &&
         GamePrefs::GetStringGameKeyValue(GamePrefs::gameModeKey) == "Zombies";
}

// ---- set-up ------------------------------------------------------------------------------

void GameController::OnCreate() {
  Show(shootBtn, GamePrefs::GetStringGameKeyValue("isManualShoot") == "YES");
  // The throwable counts follow the store, so a throw never writes back a scene value.
  grenadeCount = GamePrefs::GetIntegerGameKeyValue(GamePrefs::grenadeAmo);
  flashCount = GamePrefs::GetIntegerGameKeyValue("Flashbang");
  mainGunIndex = GamePrefs::GetIntegerGameKeyValue(GamePrefs::selectedWeapon);
  if (playerWeapons) playerWeapons->firstWeapon = mainGunIndex;
  // Pausing, the hint, the freeze after game over and two level endings all set the scale to 0.
  // Without this reset a scene loaded after one of them would stand still.
  clock().SetTimeScale(1);
  if (IsZombieScene()) {
    SetUpChestButton();
    InitCashInHand();
  } else {
    SetUpCampaignLevel();
  }
  // A missing "Sound" entry counts as 1, so a new player hears sound; a stored value other than 1
  // silences the listener.
  engine().Service<engine::VoiceMixer>().SetListenerVolume(
      engine().prefs().GetInt("Sound", 1) == 1 ? 1.0f : 0.0f);
  StartRoutine(fadeInMusic(), "fadeInMusic");
  if (!instance) instance = this;  // a controller of an earlier scene reads as empty
  InitGameUIPanel();
}

void GameController::SetUpCampaignLevel() {
  if (engine::UiButton* open = btn_ObjectiveScreen.get())
    open->onClick.Subscribe([this] { OnObjectiveScreen(); });
  if (engine::UiButton* close = btn_CloseObjectiveScreen.get())
    close->onClick.Subscribe([this] { OnBack(); });
  for (const Ref<SceneObject>& root : levels)
    Show(root, false);
  // Level numbers start at 1, so level 5 uses levels[4]. A number outside the list or an empty
  // slot ends the set-up here, when the level roots are already hidden.
  int number = Globals::currentLevelNumber;
  QM_FAIL_IF(number < 1 || number > static_cast<int>(levels.size()) ||
                 !levels[static_cast<std::size_t>(number - 1)],
             "session", "there is no level {} (the scene has {} level roots)", number,
             levels.size());
  SceneObject& root = *levels[static_cast<std::size_t>(number - 1)];
  root.SetShown(true);
  level = root.Get<LevelController>();
  QM_FAIL_IF(!level, "session", "level root {} has no LevelController", root.Path());
  level->gc = this;
  if (mainPlayer) {
    // Without a starting position the player stays where the scene put them, but still turns to
    // the level's start angles.
    if (level->playerStartingPosition)
      mainPlayer->transform().SetPosition(level->playerStartingPosition->transform().position());
    mainPlayer->transform().SetRotation(engine::EulerToQuat(level->startRotationAngles));
    // The body faces where the view looks, so the level's start heading is the view's too.
    // The look may come later in the scene file and not be shown yet.
    if (SmoothLook* look = engine().FindFirst<SmoothLook>(true))
      look->SetHeading(level->startRotationAngles.y);
  }
  if (ui)
    StartRoutine(ui->showLevelStartDetails(level->missionDetails, level->GetObjectivesDetails()),
                 "showLevelStartDetails");
}

// ---- per frame ---------------------------------------------------------------------------

void GameController::OnFrame() {
  updateAmmoInfo();
  // Read from the store because throughGrenade lowers the count there.
  if (ui) ui->updateGrenadeCounter(GamePrefs::GetIntegerGameKeyValue(GamePrefs::grenadeAmo));
  // Shows the enemies still to beat: 12 in total with 5 killed gives 7.
  if (!IsZombieScene() && ui && ui->enemyCount && level)
    ShowNumber(ui->enemyCount, level->totalEnemiesCount - level->enemiesKilled);
  // With a player character set, playerHP is a copy renewed in each frame, with the fraction cut
  // off: 57.9 hit points show as 57.
  if (_fpsPlayer) playerHP = static_cast<int>(_fpsPlayer->hitPoints);
  if (ui) ui->updateHealth(playerHP);
}

void GameController::updateAmmoInfo() {
  // The index comes from the store, so it is checked against the scene's weapon list. When it fits
  // no weapon, the ammunition display is left as it was.
  if (!ui || mainGunIndex < 0 || mainGunIndex >= static_cast<int>(weapons.size())) return;
  WeaponBehaviour* w = weapons[static_cast<std::size_t>(mainGunIndex)].get();
  if (!w) return;
  ui->updateAmmoInfo(w->bulletsLeft, w->bulletsToReload, w->ammo, w->maxAmmo);
}

void GameController::startMissionOnClick() {
  PlayClickSound();
  if (level) {
    level->ChangePlayerPosition();
    level->AdvanceWhenPointCleared();  // a guided level sets off to its first point
  }
  QM_FAIL_IF(!ui, "session", "no in-game UI");
  StartRoutine(ui->showHud(), "showHud");
}

void GameController::SetUseButton(bool val) {
  Show(useBtn, val);
}

void GameController::SetMap(bool val) {
  Show(radar, val);
}

void GameController::InitGameUIPanel() {
  // The radar and the UI's identifier element are opposites: one stored state shows the first and
  // passes the reverse to the second.
  bool owned = GamePrefs::GetStringGameKeyValue(GamePrefs::radarKey) == "equipped";
  Show(radar, owned);
  if (ui) ui->SetUIIdentifierElement(!owned);
  Show(controlsUI, true);
}

void GameController::InitCashInHand() {
  if (txt_CashInhand)
    txt_CashInhand->SetText(
        std::to_string(GamePrefs::GetIntegerGameKeyValue(GamePrefs::gameCashKey)));
}

void GameController::PlayClickSound() {
  if (ui) ui->PlayClick();
}

Routine GameController::fadeInMusic() {
  if (!music) co_return;
  // Silenced before Play, so the track does not start at its authored volume.
  music->volume = 0;
  music->Play();
  while (music && music->volume < MUSIC_VOLUME) {
    co_await NextFrame();
    // The source may have been destroyed during the wait, so it is tested again before use.
    if (!music) co_return;
    music->volume = engine::StepTowards(music->volume, MUSIC_VOLUME,
                                        MUSIC_FADE_PER_SECOND * clock().frameTime());
  }
}

Routine GameController::fadeOutMusic() {
  // From the full 0.4 this takes 0.8 scaled seconds. It must not run beside fadeInMusic, since
  // both write the same volume; setMissionCompleted stops that routine first.
  while (music && music->volume > 0) {
    music->volume =
        engine::StepTowards(music->volume, 0, MUSIC_FADE_PER_SECOND * clock().frameTime());
    co_await NextFrame();
  }
}

// Types the message onto the end of the text already there, waiting timeOffset after each char.
// The arguments are taken by value because the routine goes on after its caller has returned. A
// message of 20 chars at 0.05 s takes 1 s, stays for another second, and is then cleared along
// with the objective popup.
Routine GameController::TypeText(Ref<engine::UiText> textComp, std::string message,
                                 float timeOffset) {
  for (char c : message) {
    // The Ref is resolved again at each step, as the text object may go while the routine waits.
    if (engine::UiText* text = textComp.get()) text->SetText(text->text + c);
    co_await Seconds(timeOffset);
  }
  co_await Seconds(1);
  if (engine::UiText* text = textComp.get()) text->SetText("");
  if (ui && ui->objectivePanel) {
    SceneObject& popup = ui->objectivePanel->object();
    // The popup is shrunk as well as hidden, so whatever shows it again must also restore its
    // scale.
    popup.transform().SetLocalScale({0, 0, 0});
    popup.SetShown(false);
  }
}

// ---- controls ----------------------------------------------------------------------------

void GameController::onFireBtnDown() {
  InputControl* record = input ? input->input.get() : nullptr;
  QM_FAIL_IF(!record, "session", "fire: no input record");
  // With no throwable selected, the press holds fire until onFireBtnUp. With one selected,
  // fireHold stays untouched and the press ends the selection instead.
  if (!isGrenadeSelected) {
    record->fireHold = true;
    updateAmmoInfo();
    return;
  }
  if (Globals::isFlashSelected) {
    // A flashbang is paid for here, on the press, in both the member and the store; a grenade is
    // paid for in throughGrenade.
    flashCount -= 1;
    GamePrefs::SetIntegerGameKeyValue("Flashbang", flashCount);
    if (ui) ui->updateFlashCounter(flashCount);
  }
  isGrenadeSelected = false;
  input->deselectGrenade();  // the throw leaves the hand
  // The fire button was shown for the throw; in automatic fire it goes again.
  Show(shootBtn, GamePrefs::GetStringGameKeyValue("isManualShoot") == "YES");
  if (Globals::currentLevelNumber >= THROWABLE_BUTTONS_FROM_LEVEL && ui) ui->showGrenadeBtns();
}

void GameController::onFireBtnUp() {
  if (input && input->input) input->input->fireHold = false;
}

void GameController::onUseBtnDown() {
  if (input && input->input) input->input->PickWeapon(true);
}

void GameController::onUseBtnUp() {
  if (input && input->input) input->input->PickWeapon(false);
}

// Takes both halves of the grenade button: true holds the throw, false lets it go. With none in
// the store, neither half has an effect.
void GameController::throughGrenade(bool status) {
  if (GamePrefs::GetIntegerGameKeyValue(GamePrefs::grenadeAmo) <= 0) return;
  InputControl* record = input ? input->input.get() : nullptr;
  QM_FAIL_IF(!record, "session", "grenade: no input record");
  record->grenadeHold = status;
  // The grenade is charged on release. Charged on the press, the last one would bring the store to
  // 0, the test at the top would turn the release away, and grenadeHold would stay up.
  if (!status) GamePrefs::SetVariableIntegerGameKeyValue(GamePrefs::grenadeAmo, -1);
}

// Puts a throwable in hand: 1 is the grenade and 2 the flashbang, found in grenadeOrder at index -
// 1. The checks all come before the first assignment, so a refused call leaves the earlier
// selection as it was.
void GameController::selectBomb(int index) {
  QM_FAIL_IF(index != GRENADE && index != FLASHBANG, "session", "selectBomb({}): no such throwable",
             index);
  const int left = index == FLASHBANG ? flashCount : grenadeCount;
  QM_FAIL_IF(left <= 0, "session", "selectBomb({}) refused: none left", index);
  PlayerWeapons* list = playerWeapons.get();
  const std::size_t slot = static_cast<std::size_t>(index - 1);
  WeaponBehaviour* throwable = list && slot < list->grenadeOrder.size() && list->grenadeOrder[slot]
                                   ? list->grenadeOrder[slot]->Get<WeaponBehaviour>()
                                   : nullptr;
  QM_FAIL_IF(!throwable, "session", "selectBomb({}): the weapon list has no such throwable", index);
  isGrenadeSelected = true;
  // onFireBtnDown reads this flag to decide whether the throw costs a flashbang.
  Globals::isFlashSelected = index == FLASHBANG;
  list->currentGrenade = index - 1;
  list->GrenadeWeaponBehaviorComponent = throwable;
  list->grenadeWeapon = throwable->weaponNumber;
  if (input) input->selectGrenade();
  Show(shootBtn, true);  // the fire button throws it, in either fire mode
}

void GameController::reloadWeapon() {
  PlayClickSound();
  if (input && input->input) input->input->reloadPress = true;
  // The button sends one click and no release, so the request is taken back by a timed call.
  CallLater("stopReload", RELOAD_PRESS_SECONDS);
}

void GameController::stopReload() {
  if (input && input->input) input->input->reloadPress = false;
}

void GameController::Zooming() {
  IronSights* sights = _fpsPlayer ? _fpsPlayer->Get<IronSights>() : nullptr;
  // A press during a reload is ignored and not stored, so the zoom does not flip once the reload
  // is over. Without an IronSights component the toggle is not held back.
  if (sights && sights->reloading) return;
  if (input && input->input) input->input->zoomHold = !input->input->zoomHold;
}

void GameController::Crouch(bool status) {
  if (input && input->input) input->input->Crouch(status);
}

void GameController::Jump(bool status) {
  if (input && input->input) input->input->jumpPress = status;
}

void GameController::pauseGameOnClick() {
  PlayClickSound();
  // Scale 0 also holds what runs on scaled time, such as the music fades, the reload request and
  // the delayed steps of an ending.
  clock().SetTimeScale(0);
  if (ui) ui->showPauseMenu();
  Log::Debug("session", "Pause call");
}

void GameController::resumeGameOnclick() {
  PlayClickSound();
  clock().SetTimeScale(1);
  if (ui) ui->hidePauseMenu();
}

void GameController::showHintOnClick() {
  PlayClickSound();
  clock().SetTimeScale(0);
  // With no level the hint opens with an empty text.
  if (ui) ui->showHintDetails(level ? level->hintText : std::string());
}

void GameController::hintGotItOnClick() {
  // Time restarts before the UI test, because showHintOnClick stops the clock even when there is
  // no UI.
  clock().SetTimeScale(1);
  if (!ui) return;
  Show(ui->hintMenuParent, false);
  Show(ui->hudParent, true);
}

void GameController::OnObjectiveScreen() {
  QM_FAIL_IF(!level, "session", "objective screen with no level");
  std::vector<LevelObjective>& objectives = level->GetLevelObjectives();
  for (std::size_t i = 0; i < objectives.size(); ++i) {
    // Row i of the panel belongs to objective i, and its status text is on the row's third child.
    // A row lacking one of these is logged and skipped, so the remaining rows are still filled.
    engine::Transform* row =
        objectivesPanel ? objectivesPanel->transform().ChildAt(static_cast<int>(i)) : nullptr;
    engine::Transform* status = row ? row->ChildAt(2) : nullptr;
    engine::UiText* text = status ? status->object().Get<engine::UiText>() : nullptr;
    if (!text) {
      Log::Debug("session", "objective screen: no status text for objective {}", i + 1);
      continue;
    }
    text->SetText(GetStatus(objectives[i].objectiveStatus, *text));
  }
  Show(objectiveScreen, true);
}

// Besides returning the wording, this colours the text it is given: blue when completed, red when
// not.
std::string GameController::GetStatus(bool status, engine::UiText& textComp) {
  textComp.color = status ? engine::Color{0, 0, 1, 1} : engine::Color{1, 0, 0, 1};
  return status ? "COMPLETED." : "INCOMPLETE.";
}

void GameController::OnBack() {
  Show(objectiveScreen, false);
}

void GameController::SetUseButtonSprite(std::string spr) {
  engine::UiImage* image = useBtn ? useBtn->Get<engine::UiImage>() : nullptr;
  QM_FAIL_IF(!image, "session", "the use button has no image");
  image->SetSprite(std::move(spr));
}

void GameController::showFlashEffect() {
  Show(falseEffectObj, true);
}

void GameController::CustomFlashBang() {
  showFlashEffect();
  // The flash has been shown by this point, so a missing source or an empty clip list costs only
  // the sound.
  if (!music || flashSound.empty()) return;
  // The pick is used as an index, so it relies on Range leaving out its upper end.
  const int pick = engine().random().Range(0, static_cast<int>(flashSound.size()));
  music->PlayOnce(flashSound[static_cast<std::size_t>(pick)]);
}

void GameController::creaateIconOnMap() {
  // The flag makes this a one-time call, since a second broadcast would ask the enemies for their
  // icons again. It is set even when there is no level.
  if (isIconOnMapCreated) return;
  isIconOnMapCreated = true;
  if (!level) return;
  for (const Ref<NpcAI>& enemy : level->levelEnemies)
    if (NpcAI* present = enemy.get()) present->object().Broadcast("createIconOnActiveMap");
}

void GameController::setUpEnvoirment() {
  const int n = static_cast<int>(segments.size());
  // The level table below is written for four segments. Testing the index here lets a scene with
  // fewer of them use the same table.
  const auto hideSegment = [this](int i) {
    if (i >= 0 && i < static_cast<int>(segments.size()))
      Show(segments[static_cast<std::size_t>(i)], false);
  };
  const auto hideSubsegment = [this](int i) {
    if (i >= 0 && i < static_cast<int>(subsegments.size()))
      Show(subsegments[static_cast<std::size_t>(i)], false);
  };
  const auto hideAllButFirst = [&] {
    for (int i = 1; i < n; ++i)
      hideSegment(i);
  };
  // Holds the campaign number and hides the member of the same name for the rest of this function.
  const int level = Globals::currentLevelNumber;
  std::vector<int> hidden;
  if (level == 1) {
    hideAllButFirst();
    hideSubsegment(0);
  } else if (level == 2 || level == 3) {
    hideAllButFirst();
  } else if (level == 4 || level == 5) {
    hideAllButFirst();
    hideSubsegment(1);
  } else if (level == 6 || level == 20) {
    // The listed segments are hidden and the others left as they are: level 7 hides 0, 2 and 3, so
    // segment 1 remains. This function shows nothing, so a segment that is already hidden stays
    // so. A number outside the table, such as 21, hides nothing.
    hidden = {2, 3};
  } else if (level == 7) {
    hidden = {0, 2, 3};
  } else if (level == 8 || level == 9) {
    hidden = {0, 3};
  } else if (level == 10) {
    hidden = {0, 1, 3};
  } else if (level >= 11 && level <= 16) {
    hidden = {0, 1};
  } else if (level >= 17 && level <= 19) {
    hidden = {3, 0};
  }
  for (int i : hidden)
    hideSegment(i);
}

// Turns a world position into canvas units measured from the canvas's pivot, then keeps a marker
// of the given width and height inside the canvas. The viewport runs from 0 to 1 across the
// canvas, so 0.5 lands on a centred pivot.
glm::vec2 GameController::WorldToCanvasPosition(const SceneObject& canvas,
                                                const engine::Camera& camera, glm::vec3 position,
                                                float width, float height) {
  const glm::vec3 viewport = camera.WorldToViewport(position);
  const engine::UiRect::Layout layout = engine::UiRect::Resolve(canvas);
  const glm::vec2 size = layout.sizeUnits;
  const engine::UiRect* rect = canvas.Get<engine::UiRect>();
  const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f, 0.5f);
  // The canvas's own anchored position: its pivot, seen from its bottom-left corner.
  const glm::vec2 anchored = size * pivot;
  glm::vec2 point{viewport.x * size.x - size.x * pivot.x, viewport.y * size.y - size.y * pivot.y};
  // On a canvas 1920 wide with a centred pivot, a marker 100 wide may reach |960 - 50| = 910 to
  // either side, so a point at 960 is drawn back to 910. The absolute value keeps the lower bound
  // below the upper one, which std::clamp requires even for a marker larger than the canvas.
  const float reachX = std::fabs(anchored.x - width / 2);
  const float reachY = std::fabs(anchored.y - height / 2);
  point.x = std::clamp(point.x, -reachX, reachX);
  point.y = std::clamp(point.y, -reachY, reachY);
  return point;
}

// ---- security machines -------------------------------------------------------------------

void GameController::RegisterThisSecurityMachineAttributes(SecurityMachine* machine,
                                                           SceneObject* camPos,
                                                           SceneObject* thirdPersonPos,
                                                           engine::Collider* collider, int count) {
  // The machine calls further down, from the third-person view to the unlock and its sound, act on
  // this reference, so registration has to come before them.
  currentMachine = machine;
  if (ui)
    ui->RegisterEventOnUnlockedSecurityButton(machine, camPos, thirdPersonPos, collider, count);
}

void GameController::UnRegisterThisSecurityMachine(SecurityMachine* machine) {
  // Hiding the button releases a hold still on it, while the machine is still current.
  if (ui) ui->UnRegisterEventOnUnlockedSecurityButton(machine);
  currentMachine = nullptr;
}

// Swaps the first-person controls for a model and camera placed at the current machine;
// EnableFirstPerson swaps back.
void GameController::EnableSecondaryCamAndPlayer() {
  SecurityMachine* machine = currentMachine.get();
  QM_FAIL_IF(!machine, "session", "third-person view with no machine");
  Show(controlsUI, false);
  if (SceneObject* model = thirdPersonModel.get()) {
    // The pose is copied before the model is shown, so it does not appear at its former place. A
    // machine with no pose leaves the model where it stands.
    if (SceneObject* pose = machine->GetCharacterTransform()) {
      model->transform().SetPosition(pose->transform().position());
      model->transform().SetRotation(pose->transform().rotation());
    }
    model->SetShown(true);
    if (auto* animator = model->Get<engine::Animator>())
      animator->SetFloat("State", machine->GetAnimOffset());
  }
  if (SceneObject* cam = thirdPersonCam.get()) {
    if (SceneObject* pose = machine->GetCamTransform()) {
      cam->transform().SetPosition(pose->transform().position());
      cam->transform().SetRotation(pose->transform().rotation());
    }
    cam->SetShown(true);
  }
}

void GameController::UnLockTheSecurity() {
  // Takes back the State value set from GetAnimOffset. It comes before the machine test, so the
  // animation is reset even when the machine has gone.
  if (thirdPersonModel)
    if (auto* animator = thirdPersonModel->Get<engine::Animator>()) animator->SetFloat("State", 0);
  SecurityMachine* machine = currentMachine.get();
  QM_FAIL_IF(!machine, "session", "unlock with no machine");
  machine->UnlockedSecurity();
}

// Needs no machine, so the view can be restored after the machine has been unregistered.
void GameController::EnableFirstPerson() {
  Show(thirdPersonModel, false);
  Show(thirdPersonCam, false);
  Show(controlsUI, true);
}

void GameController::PlayUnlockingSound(bool val) {
  if (SecurityMachine* machine = currentMachine.get())
    if (auto* sound = machine->Get<engine::SoundSource>()) sound->SetEnabled(val);
}

// ---- progress ----------------------------------------------------------------------------

void GameController::CompleteObjective(int index) {
  QM_FAIL_IF(!level, "session", "objective {} completed with no level", index);
  // Objectives are counted from 1: with three of them 1 to 3 are valid, and the same number goes
  // on to the level and the UI without conversion.
  QM_FAIL_IF(index < 1 || index > static_cast<int>(level->objectives.size()), "session",
             "{}: there is no objective {} (the level has {})", level->object().name, index,
             level->objectives.size());
  level->SetLevelObjectiveStatus(index, true);
  if (ui) ui->ObjectiveCompleted(index);
}

void GameController::AddHeadShot() {
  if (ui) Show(ui->headShotEffect, true);
  if (level) level->AddHeadShot();
  // The total feeds the reward screen at 50 a head shot.
  headShots += 1;
}

void GameController::hitEnemy(int damage, SceneObject* enemyObj, glm::vec3 direction) {
  // Runs before the test for a hit object, so a shot that struck nothing still reports the player
  // to the level, unless allEnemiesActive or isSaperatelyTriggered is set.
  if (level && !level->allEnemiesActive && !level->isSaperatelyTriggered)
    level->playerEnterInRange(mainPlayer.get());
  if (!enemyObj) return;
  // The object hit can be a part such as the head, so the enemy is looked for up through its
  // parents.
  EnemyBase* enemy = enemyObj->GetInParent<EnemyBase>();
  // A corpse pays nothing: a hit on a dead enemy counts no head shot.
  if (enemy && enemy->isDead) return;
  if (enemyObj->tag == "EnemyHead") {
    if (ui) Show(ui->headShotEffect, true);
    headShots += 1;
  }
  if (enemy) enemy->takeHit(damage, enemyObj, direction);
}

// Lets one ending through per session. result_ leaves Running here and is not set back, so a game
// over that comes during the wait for the reward screen is logged and refused. Callers must do
// their ending's work after this returns true.
bool GameController::ClaimResult(SessionResult ending, const char* what) {
  if (result_ != SessionResult::Running) {
    Log::Debug("session", "{} ignored: the session already ended in {}", what,
               SessionResultName(result_));
    return false;
  }
  result_ = ending;
  return true;
}

void GameController::setMissionCompleted() {
  if (!ClaimResult(SessionResult::MissionComplete, "mission complete")) return;
  // The controls are hidden next, so a fire button still held is released here and the weapon does
  // not fire on through the ending.
  if (input && input->input) input->input->fireHold = false;
  Show(controlsUI, false);
  // Stopped first, as it would otherwise raise the volume while the fade-out lowers it.
  StopRoutine("fadeInMusic");
  StartRoutine(fadeOutMusic(), "fadeOutMusic");
  CallLater("DelayLevelComplete", MISSION_COMPLETE_DELAY);
}

void GameController::DelayLevelComplete() {
  QM_FAIL_IF(!ui, "session", "no in-game UI for the completion screen");
  // The zombie mode has its own screen and needs no level, so it is dealt with before the level
  // test.
  if (GamePrefs::GetStringGameKeyValue(GamePrefs::gameModeKey) == "Zombies") {
    ui->ZombiesModeCompleted();
    return;
  }
  QM_FAIL_IF(!level, "session", "mission complete with no level");
  int kills = level->enemiesKilled;
  // The figures are worked out here: 12 kills, 4 head shots and 75 health give 1200, 200 and 37,
  // the half of the health being cut to a whole number.
  int health = std::max(playerHP, 0);
  ui->showMissionCompleteUI(kills, 100 * kills, headShots, 50 * headShots, health, health / 2,
                            level->GetLevelType());
}

void GameController::setGameOver() {
  if (!ClaimResult(SessionResult::GameOver, "game over")) return;
  // Level 5's flashbang instructions are for a player who has lost it once.
  if (Globals::currentLevelNumber == 5) engine().prefs().SetInt("isLevel5FailedOnce", 1);
  // Both fades are stopped before the volume is set to 0; one still running would go on writing to
  // it.
  StopRoutine("fadeInMusic");
  StopRoutine("fadeOutMusic");
  if (music) music->volume = 0;
  CallLater("freezeGame", FREEZE_DELAY);
  if (ui) ui->showGameOver();
}

void GameController::freezeGame() {
  // Time stays stopped until something sets the scale again, as OnCreate does for the next
  // session.
  clock().SetTimeScale(0);
}

void GameController::takePlayerDamage(int damageVal) {
  // Kept within 0 and 100: 30 health less 45 damage gives 0 and ends the session. Further hits at
  // 0 ask for game over again, and ClaimResult turns them down.
  playerHP = std::clamp(playerHP - damageVal, 0, 100);
  if (ui) ui->updateHealth(playerHP);
  if (playerHP == 0) setGameOver();
}

// ---- hostage level -----------------------------------------------------------------------

void GameController::takePlayerInput() {
  if (input) {
    // The record keeps the last value written to it, so movement is zeroed and running released
    // before the HUD with its controls goes. Otherwise the player could walk on with nothing to
    // stop them.
    if (input->input) input->input->moveY = 0;
    input->runBtnUnPressed();
  }
  if (ui) Show(ui->hudParent, false);
}

void GameController::showHintMenu() {
  if (ui) ui->showHintAndTimer();
}

void GameController::hitPipe() {
  HostageLevelScript* script = level ? level->Get<HostageLevelScript>() : nullptr;
  QM_FAIL_IF(!script, "session", "hitPipe: the level has no hostage script");
  // The pipe breaks once, and only once the fires burn and the countdown runs.
  QM_FAIL_IF(!script->molotovFired || !script->hintShown() || script->pipeBroken(), "session",
             "hitPipe ignored: the rescue is not under way");
  // Claimed before the pipe is marked broken. If the hostages have already burnt, the hit changes
  // nothing; if the rescue comes first, a countdown expiring afterwards reaches setGameOver and is
  // refused.
  if (!ClaimResult(SessionResult::MissionComplete, "hostage rescue")) return;
  script->MarkPipeBroken();
  if (ui) Show(ui->timerObj, false);
  StartRoutine(script->breakThePipe(), "breakThePipe");
}

void GameController::setHostageLevelCompleted() {
  // Makes no claim of its own, because hitPipe claims the ending before it starts breakThePipe.
  clock().SetTimeScale(0);
  if (ui) ui->showHostageLevelComplete();
}

void GameController::hostagesBurnt() {
  // Goes through setGameOver, so it has no effect once the rescue has claimed the session.
  setGameOver();
}

// ---- bomb level --------------------------------------------------------------------------

void GameController::showBombBtn() {
  if (bombPlanted_ || !ui) return;  // a planted bomb needs no button
  // Walking out of the plant zone brings the button back only for a bomb in hand.
  QM_FAIL_IF(!level || !level->bombPickedUp, "session",
             "bomb button stays hidden: the bomb has not been picked up");
  ui->showBombBtn();
}

void GameController::enablePlantBomb() {
  if (bombPlanted_ || !ui) return;
  ui->enableBombBtn();
}

void GameController::plantBombOnClick() {
  QM_FAIL_IF(bombPlanted_ || result_ != SessionResult::Running, "session",
             "plant ignored: the bomb is planted or the level is over");
  QM_FAIL_IF(!level || !ui, "session", "plant: no level or UI");
  // Set before the UI changes because showBombBtn and enablePlantBomb read it: entering the plant
  // zone again cannot bring the button back, and a second press is refused above.
  bombPlanted_ = true;
  PlayClickSound();
  Show(ui->hpParent, false);
  ui->hideBombBtn();
  Show(level->plantedBomb, true);
  ui->showBombTimer();
  CallLater("ChangePlayerPosition", 2);
}

void GameController::ChangePlayerPosition() {
  if (level) level->ChangePlayerPosition();
}

void GameController::detotanteBomb() {
  // The bomb can go off after the session has ended another way, and then it must neither hurt the
  // player nor claim a result.
  if (result_ != SessionResult::Running) return;
  QM_FAIL_IF(!level || !level->plantedBomb || !fpsPlayer, "session",
             "detonation: no level, bomb or player");
  if (ui) Show(ui->timerObj, false);
  glm::vec3 playerPosition = fpsPlayer->transform().position();
  float distance = glm::distance(playerPosition, level->plantedBomb->transform().position());
  Log::Debug("session", "bomb detonated {} m from the player", distance);
  Show(level->bombParticles, true);
  if (auto* blast = level->Get<engine::SoundSource>()) blast->Play();
  // The comparison is strict: at 6.9 m the player takes the blast, at exactly 7 m they are clear.
  if (distance < BOMB_SAFE_DISTANCE) {
    // The player's death ends the level through setGameOver.
    QM_FAIL_IF(!_fpsPlayer, "session", "detonation: no player character");
    _fpsPlayer->ApplyDamage(BOMB_PLAYER_DAMAGE, nullptr, false);
    return;
  }
  // Claimed before the NPCs are hurt, so an ending that their deaths might ask for finds the
  // session already closed.
  if (!ClaimResult(SessionResult::MissionComplete, "bomb cleared")) return;
  // The distance test is for the player; NPCs found in the scene take the damage wherever they
  // stand, and one without CharacterDamage is passed over.
  for (NpcAI* brain : engine().FindAll<NpcAI>()) {
    if (auto* damage = brain->Get<CharacterDamage>())
      damage->ApplyDamage(Hit{.amount = BOMB_NPC_DAMAGE,
                              .direction = playerPosition,
                              .from = playerPosition,
                              .attacker = &fpsPlayer->transform(),
                              .byPlayer = true,
                              .explosion = true});
  }
  // Time runs on for 2 scaled seconds, which leaves the blast visible before clearBombLevel stops
  // the clock.
  CallLater("clearBombLevel", 2);
}

void GameController::clearBombLevel() {
  clock().SetTimeScale(0);
  GamePrefs::RaiseIntegerGameKeyValue("LevelsCleared", Globals::currentLevelNumber);
  if (ui) {
    Show(ui->hudParent, false);
    Show(ui->plantBombCompletedParent, true);
  }
}

// ---- reward ------------------------------------------------------------------------------

void GameController::doubleRewardOnClick() {
  // The click just disables the button, so it cannot be pressed twice; the doubling itself is in
  // doubltTheReward.
  if (ui && ui->doubleRewardBtn) ui->doubleRewardBtn->SetInteractable(false);
}

void GameController::doubltTheReward() {
  if (ui) ui->doubleReward();
}

// ---- mystery chests ----------------------------------------------------------------------

void GameController::SetUpChestButton() {
  QM_FAIL_IF(!btn_OpenChestBox, "session", "the zombie scene has no open-chest button");
  engine::UiBinding open;
  open.component = this;
  // Must match the name given in DescribeMethods, since the binding holds text and not a function
  // pointer.
  open.method = "OnOpenChestBox";
  btn_OpenChestBox->clickBindings.push_back(open);
  // The price label is taken from the button's first child. Without it the chest can still be
  // opened, but no price is written.
  if (engine::Transform* label = btn_OpenChestBox->transform().ChildAt(0))
    txt_ChestPrice = label->object().Get<engine::UiText>();
}

// Makes this chest the one the shared button opens and writes its price on the button. A later
// registration replaces it.
void GameController::RegisterChestBox(MysteryChest* box) {
  QM_FAIL_IF(!box, "session", "no chest to register");
  currentChestBox = box;
  if (txt_ChestPrice)
    txt_ChestPrice->SetText("Open Mystery Box \n[cost: " + std::to_string(box->openPrice) + "]");
  if (btn_OpenChestBox) btn_OpenChestBox->object().SetShown(true);
}

void GameController::UnRegisterChestBox(MysteryChest* /*box*/) {
  currentChestBox = nullptr;
  if (btn_OpenChestBox) btn_OpenChestBox->object().SetShown(false);
  if (txt_ChestPrice) txt_ChestPrice->SetText("");
}

void GameController::OnOpenChestBox() {
  Log::Debug("session", "onOpen");
  MysteryChest* chest = currentChestBox.get();
  if (!chest) return;
  Log::Debug("session", "havingBox");
  // The button is hidden in the callback and not here, so it stays until the chest reports back.
  chest->OpenBox([this] { ResponOnOpen(); });
}

void GameController::ResponOnOpen() {
  if (btn_OpenChestBox) btn_OpenChestBox->object().SetShown(false);
}

void GameController::NotEnoughCash() {
  Show(notCash, true);
  // The notice takes itself down through DelayCash, so the caller has nothing to undo.
  CallLater("DelayCash", NOT_ENOUGH_CASH_TIME);
}

void GameController::DelayCash() {
  Show(notCash, false);
}

// ---- loot boxes --------------------------------------------------------------------------

void GameController::OnEnabled() {
  Ref<GameController> self(this);
  // OpenBoxButton belongs to the class and not to this scene, so the subscription is held just
  // while the controller is enabled. The token is kept because OnDisabled needs it to remove this
  // handler.
  openBoxToken_ = LootBoxScreen::OpenBoxButton.Subscribe([self] {
    if (GameController* gc = self.get()) gc->OnOpenBox();
  });
}

void GameController::OnDisabled() {
  LootBoxScreen::OpenBoxButton.Unsubscribe(openBoxToken_);
  // Marks that no subscription is held.
  openBoxToken_ = -1;
}

void GameController::OnOpenBox() {
  // Cancel hides the screen's own object, so it is looked for among hidden objects too.
  LootBoxScreen* screen = engine().FindFirst<LootBoxScreen>(true);
  QM_FAIL_IF(!screen, "session", "the open-box button was pressed but there is no loot-box screen");
  Ref<GameController> self(this);
  // The screen's watch button leads to OnWatchVideo, which asks the mediator for a rewarded video;
  // its end comes back in OnRewardVideoClosed. The Ref lets a late press pass without effect once
  // the controller is gone.
  screen->InitWatchVideoPanel(true, [self] {
    if (GameController* gc = self.get()) gc->OnWatchVideo();
  });
}

void GameController::OnWatchVideo() {
  AdMediator::s_ShowRewardVideo(AdMediator::ForScreen(*this, &GameController::OnRewardVideoClosed));
}

void GameController::OnRewardVideoClosed(bool finished) {
  // A video that was skipped or failed stops here, before the screen is told to give anything.
  QM_FAIL_IF(!finished, "session", "the reward video was not watched to the end: no gift");
  // Looked up again and not carried over from OnOpenBox, as the screen may have gone while the
  // video played.
  LootBoxScreen* screen = engine().FindFirst<LootBoxScreen>(true);
  QM_FAIL_IF(!screen, "session", "video finished but there is no loot-box screen");
  screen->VideoCompleted();
}

QM_REGISTER_COMPONENT(GameController)

}  // namespace qm::game

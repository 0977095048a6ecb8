#pragma once
// The controller of a loaded gameplay scene ("GamePlay" for the campaign, "GamePlayZombies" for
// the zombie mode). At creation it builds the level from the stored preferences and the shared
// game state: shows the current level root, places the player, starts the briefing and the
// music. Every frame it keeps the HUD counters current. The level, the player, the enemies and
// the scene props report to the game through it: objectives, head shots, the mission's end in
// completion or game over, and the scripted bomb and hostage endings.
//
// The session's result is latched: the first ending (mission complete, game over, hostage
// rescue, bomb cleared) wins and every later one is ignored, so nothing pays twice and no two
// end screens come up together.
#include <string>
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class SoundSource;
class Camera;
class Collider;
class UiButton;
class UiText;
}  // namespace qm::engine

namespace qm::game {

class GameplayUI;
class LevelController;
class MysteryChest;
class PlayerCharacter;
class PlayerWeapons;
class SecurityMachine;
class TouchInputController;
class WeaponBehaviour;

enum class SessionResult { Running, MissionComplete, GameOver };
const char* SessionResultName(SessionResult result);

class GameController : public Component {
  QM_COMPONENT(GameController, Component)
 public:
  std::vector<Ref<WeaponBehaviour>> weapons;  // in the order of the player's weapon order
  Ref<PlayerWeapons> playerWeapons;
  Ref<TouchInputController> input;
  Ref<LevelController> level;   // the current level; set at set-up in campaign mode
  Ref<SceneObject> mainPlayer;  // the player root, placed at the level's start pose
  Ref<SceneObject> fpsPlayer;   // the first-person player (distances)
  Ref<GameplayUI> ui;
  std::vector<Ref<SceneObject>> levels;  // entry N - 1 is level N
  int playerHP = 100;
  int headShots = 0;
  bool isGrenadeSelected = false;
  bool primary = false;  // the weapon-swap button's state: true while the secondary is chosen
  int mainGunIndex = 0;
  Ref<SceneObject> falseEffectObj;
  int grenadeCount = 0;
  int flashCount = 0;
  std::vector<Ref<SceneObject>> segments;
  std::vector<Ref<SceneObject>> subsegments;
  Ref<engine::SoundSource> music;
  std::vector<std::string> deathClips;  // enemy death sounds, played by the level
  static inline Ref<GameController> instance;
  std::vector<Ref<SceneObject>> allMiniMaps;  // the radar minimap's views
  Ref<SceneObject> shootBtn;
  Ref<SceneObject> thirdPersonModel;  // animation float "State" while a machine is worked
  Ref<SceneObject> thirdPersonCam;
  Ref<SceneObject> objectivesPanel;  // row i is objective i + 1; a row's child 2 its status
  Ref<SceneObject> radar;
  Ref<SceneObject> controlsUI;
  Ref<SceneObject> useBtn;
  Ref<SceneObject> objectiveScreen;
  Ref<engine::UiButton> btn_ObjectiveScreen;
  Ref<engine::UiButton> btn_CloseObjectiveScreen;
  Ref<engine::UiText> txt_CashInhand;
  Ref<SecurityMachine> currentMachine;  // the machine whose trigger the player is in
  std::vector<std::string> flashSound;  // flashbang sounds, played on music
  Ref<PlayerCharacter> _fpsPlayer;
  bool isIconOnMapCreated = false;
  // Zombie scene: the mystery chest the player stands at, its open button and price label,
  // and the notice that the Dollars do not cover it.
  Ref<SceneObject> notCash;
  Ref<MysteryChest> currentChestBox;
  Ref<engine::UiButton> btn_OpenChestBox;
  Ref<engine::UiText> txt_ChestPrice;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  SessionResult result() const { return result_; }
  bool IsZombieScene() const;

  // Controls and HUD, each bound to its control in the scene file.
  void onFireBtnDown();  // fires, or throws the armed grenade or flashbang
  void onFireBtnUp();
  void onUseBtnDown();
  void onUseBtnUp();
  // Held (true) pulls a grenade out, released (false) throws it and counts it off "Grenades".
  void throughGrenade(bool status);
  // Arms a grenade (1) or a flashbang (2) on the fire button, when one is left.
  void selectBomb(int index);
  void reloadWeapon();
  void stopReload();
  void Zooming();
  void Crouch(bool status);
  void Jump(bool status);
  void pauseGameOnClick();
  void resumeGameOnclick();
  void showHintOnClick();
  void hintGotItOnClick();
  void OnObjectiveScreen();
  // Colours textComp blue or red and returns the objective row's status text.
  std::string GetStatus(bool status, engine::UiText& textComp);
  void OnBack();
  void SetUseButtonSprite(std::string spr);
  void showFlashEffect();
  void CustomFlashBang();
  void creaateIconOnMap();
  void setUpEnvoirment();
  // A world position as a point on the canvas, from the canvas's pivot, kept inside the canvas
  // by half the marker's width and height.
  static glm::vec2 WorldToCanvasPosition(const SceneObject& canvas, const engine::Camera& camera,
                                         glm::vec3 position, float width, float height);
  void InitGunControls() {}
  bool IsHaveAnyWeapon() const { return true; }
  void InitObjectivePanel() {}
  void InitPlayerWeapon() {}
  void Delay() {}

  // Security machines.
  void RegisterThisSecurityMachineAttributes(SecurityMachine* machine, SceneObject* camPos,
                                             SceneObject* thirdPersonPos,
                                             engine::Collider* collider, int count);
  void UnRegisterThisSecurityMachine(SecurityMachine* machine);
  void EnableSecondaryCamAndPlayer();
  void UnLockTheSecurity();
  void EnableFirstPerson();
  void PlayUnlockingSound(bool val);

  void startMissionOnClick();
  // The weapon-swap button: alternates the secondary and the primary weapon of the loadout.
  void selectMainGun();
  void updateAmmoInfo();
  void SetUseButton(bool val);
  void SetMap(bool val);
  void InitGameUIPanel();
  void InitCashInHand();
  Routine fadeInMusic();
  Routine fadeOutMusic();
  // Types message into textComp, a character every timeOffset scaled seconds, then closes the
  // objective popup a second later.
  Routine TypeText(Ref<engine::UiText> textComp, std::string message, float timeOffset);

  // Progress and level end.
  void CompleteObjective(int index);  // 1-based
  void AddHeadShot();
  // A bullet of the player on the hit-scan enemy family: wakes the level, counts a head shot on a
  // collider tagged "EnemyHead" and hands the hit to the EnemyBase on enemyObj or its parents.
  void hitEnemy(int damage, SceneObject* enemyObj, glm::vec3 direction);
  void setMissionCompleted();
  void DelayLevelComplete();
  void setGameOver();
  void freezeGame();
  void takePlayerDamage(int damageVal);
  void takePlayerInput();
  void showHintMenu();
  void hitPipe();
  void setHostageLevelCompleted();
  void hostagesBurnt();
  void showBombBtn();
  void enablePlantBomb();
  void plantBombOnClick();
  void ChangePlayerPosition();
  void detotanteBomb();
  void clearBombLevel();
  void doubleRewardOnClick();
  void doubltTheReward();
  void PlayClickSound();

  // Mystery chests (zombie scene).
  void RegisterChestBox(MysteryChest* box);
  void UnRegisterChestBox(MysteryChest* box);
  void OnOpenChestBox();
  void ResponOnOpen();
  void NotEnoughCash();
  void DelayCash();

  // Loot boxes: the open button's event brings the watch-video panel; a video watched to the
  // end brings the collect panel.
  void OnOpenBox();
  void OnWatchVideo();
  void OnRewardVideoClosed(bool finished);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // The first ending claims the session; false (and a log line) for every later one.
  bool ClaimResult(SessionResult ending, const char* what);
  void SetUpCampaignLevel();
  void SetUpChestButton();

  SessionResult result_ = SessionResult::Running;
  bool bombPlanted_ = false;
  int openBoxToken_ = -1;  // the loot-box screen's OpenBoxButton subscription while enabled
};

}  // namespace qm::game

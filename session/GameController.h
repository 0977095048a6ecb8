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
class AudioSource;
class UiButton;
class UiText;
}  // namespace qm::engine

namespace qm::game {

class GameplayUI;
class LevelController;
class PlayerCharacter;
class PlayerWeapons;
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
  Ref<engine::AudioSource> music;
  std::vector<std::string> deathClips;  // enemy death sounds, played by the level
  static inline Ref<GameController> instance;
  Ref<SceneObject> shootBtn;
  Ref<SceneObject> objectivesPanel;
  Ref<SceneObject> radar;
  Ref<SceneObject> controlsUI;
  Ref<SceneObject> useBtn;
  Ref<SceneObject> objectiveScreen;
  Ref<engine::UiButton> btn_ObjectiveScreen;
  Ref<engine::UiButton> btn_CloseObjectiveScreen;
  Ref<engine::UiText> txt_CashInhand;
  Ref<PlayerCharacter> _fpsPlayer;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  SessionResult result() const { return result_; }
  bool IsZombieScene() const;

  // Controls and HUD.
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

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  // The first ending claims the session; false (and a log line) for every later one.
  bool ClaimResult(SessionResult ending, const char* what);
  void SetUpCampaignLevel();

  SessionResult result_ = SessionResult::Running;
  bool bombPlanted_ = false;
};

}  // namespace qm::game

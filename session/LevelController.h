#pragma once
// One campaign level: its root object carries this controller. The session controller shows
// only the current level's root and hands it a reference to itself; from then on the level
// holds its objectives, enemy total and kill count, how it is won (its level type), its
// head-shot demand, its own reward, the player's start pose, its briefing and hint texts, the
// bomb objects of a bomb level and the enemies that wake at scripted points. Every enemy death
// reports here (EnemyKilled) and every objective completion passes through here
// (SetLevelObjectiveStatus); this is where the level decides that it is won or, on a head-shot
// level, lost.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class GameController;
class InputControl;
class EnemyBase;
class NpcAI;

struct LevelObjective {
  std::string objectiveDetail;  // the text of the briefing and the objectives screen
  int objectiveIndex = 0;       // as authored; objectives are addressed by position
  bool objectiveStatus = false;

  void VisitFields(FieldVisitor& v) {
    v.Field("objectiveDetail", objectiveDetail);
    v.Field("objectiveIndex", objectiveIndex);
    v.Field("objectiveStatus", objectiveStatus);
  }
};

// How a level is won. The numbers are authored in scene files.
enum class LevelType {
  enemiesType = 0,    // by killing all enemies (with every objective complete)
  ObjectiveType = 1,  // by the level's own scripted ending, never by this controller
  bothType = 2,       // when every objective is complete and every enemy is dead
};
std::span<const std::string_view> FieldEnumNames(LevelType);

class LevelController : public Component {
  QM_COMPONENT(LevelController, Component)
 public:
  glm::vec3 startRotationAngles{0, 0, 0};  // degrees, the player's start rotation
  bool allEnemiesActive = false;
  std::string missionDetails;
  int enemiesKilled = 0;
  Ref<GameController> gc;  // set by the session controller before this level starts
  Ref<SceneObject> activationTrigger;
  std::string hintText;
  Ref<SceneObject> plantedBomb;
  Ref<SceneObject> bombParticles;
  bool isSaperatelyTriggered = false;
  int totalEnemiesCount = 0;
  std::vector<Ref<EnemyBase>> enemies;   // the level's hit-scan enemies, woken in range
  std::vector<Ref<NpcAI>> levelEnemies;  // woken one by one at scripted points, in order
  static inline Ref<LevelController> instance;
  std::vector<Ref<SceneObject>> playerPoints;
  std::vector<int> playerIndexWise;  // per point: how many of levelEnemies wake there
  int currentPointIndex = -1;
  Ref<InputControl> inputController;
  Ref<SceneObject> playerStartingPosition;
  bool NoMap = false;
  LevelType levelType = LevelType::enemiesType;
  std::vector<LevelObjective> objectives;  // objective number n is element n - 1
  Ref<SceneObject> objectToShowOnCanvas;
  int levelReward = 0;               // Dollars on top of the kill, head-shot and health bonuses
  Ref<SceneObject> objectiveParent;  // the radar pickup of level 2
  bool isHeadshot = false;
  int headShotCount = 0;      // head-shot kills demanded
  int headShotKill = 0;       // head-shot kills counted
  bool bombPickedUp = false;  // the bomb of a bomb level was taken (run time)

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void EnemyKilled(Transform* enemy);
  void SetLevelObjectiveStatus(int index, bool status);  // index is 1-based
  void AddHeadShot();
  void playerEnterInRange(SceneObject* player);
  void activateCertainEnemies(SceneObject* player, const std::vector<Ref<SceneObject>>& enemies);
  void enablePlantBomb();
  void pickupBomb();
  void ChangePlayerPosition();
  // The radar was taken: every radar map marker on the scene's shown objects comes on.
  void ActiveMapMarker();
  void AlertEnemies();
  Routine waitToAlert();
  Routine WaitToCallNext();
  // A guided level walks the player on to the next point once every enemy the current point
  // woke is dead (at the start, before any point, there are none): runs WaitToCallNext once
  // per point.
  void AdvanceWhenPointCleared();
  std::vector<std::string> GetObjectivesDetails() const;
  std::vector<LevelObjective>& GetLevelObjectives() { return objectives; }
  LevelType GetLevelType() const { return levelType; }
  int GetLevelReward() const { return levelReward; }
  bool CheckIsAllObjectivesCompleted() const;
  bool IsAllEnemiesKilled() const { return enemiesKilled >= totalEnemiesCount; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void PlayDeathSound(Transform* enemy);
  bool CurrentPointCleared() const;

  std::vector<Ref<NpcAI>> pointEnemies_;  // woken at the current point
  bool advancing_ = false;                // WaitToCallNext runs or has run for this point
};

}  // namespace qm::game

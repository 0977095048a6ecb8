/*
 * Keeps the score of a running level and decides its outcome. Each reported kill raises
 * enemiesKilled and may complete an objective; an enemiesType level is won from EnemyKilled, a
 * bothType level from SetLevelObjectiveStatus. On a guided level a second loop runs alongside:
 * AlertEnemies starts waitToAlert, which wakes the current point's enemies, and once they are dead
 * WaitToCallNext moves the player on. That loop shares currentPointIndex, pointEnemies_ and
 * advancing_, and needs AlertEnemies on each arrival to reset the last two.
 */
#include "session/LevelController.h"

#include <array>

#include <glm/geometric.hpp>

#include "enemies/CharacterDamage.h"
#include "enemies/EnemyBase.h"
#include "enemies/NpcAI.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/ui/MinimapMarker.h"
#include "player/InputControl.h"
#include "session/GameController.h"
#include "session/GamePrefs.h"
#include "session/GameplayUI.h"
#include "session/Globals.h"

namespace qm::game {

// Element n names the enumerator with value n, so the order here must follow LevelType.
std::span<const std::string_view> FieldEnumNames(LevelType) {
  static constexpr std::array<std::string_view, 3> NAMES{"enemiesType", "ObjectiveType",
                                                         "bothType"};
  return NAMES;
}

void LevelController::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("startRotationAngles", startRotationAngles);
  v.Field("allEnemiesActive", allEnemiesActive);
  v.Field("missionDetails", missionDetails);
  v.Field("enemiesKilled", enemiesKilled);
  v.Field("gc", gc);
  v.Field("activationTrigger", activationTrigger);
  v.Field("hintText", hintText);
  v.Field("plantedBomb", plantedBomb);
  v.Field("bombParticles", bombParticles);
  v.Field("isSaperatelyTriggered", isSaperatelyTriggered);
  v.Field("totalEnemiesCount", totalEnemiesCount);
  v.Field("levelEnemies", levelEnemies);
  v.Field("enemies", enemies);
  v.Field("playerPoints", playerPoints);
  v.Field("playerIndexWise", playerIndexWise);
  v.Field("currentPointIndex", currentPointIndex);
  v.Field("inputController", inputController);
  v.Field("playerStartingPosition", playerStartingPosition);
  v.Field("NoMap", NoMap);
  v.Field("levelType", levelType);
  v.Field("objectives", objectives);
  v.Field("objectToShowOnCanvas", objectToShowOnCanvas);
  v.Field("levelReward", levelReward);
  v.Field("objectiveParent", objectiveParent);
  v.Field("isHeadshot", isHeadshot);
  v.Field("headShotCount", headShotCount);
  v.Field("headShotKill", headShotKill);
}

void LevelController::DescribeMethods(MethodTable& m) {
  m.Method("AddHeadShot", &LevelController::AddHeadShot);
  m.Method("playerEnterInRange", &LevelController::playerEnterInRange);
  m.Method("enablePlantBomb", &LevelController::enablePlantBomb);
  m.Method("pickupBomb", &LevelController::pickupBomb);
  m.Method("ChangePlayerPosition", &LevelController::ChangePlayerPosition);
  m.Method("ActiveMapMarker", &LevelController::ActiveMapMarker);
  m.Method("AlertEnemies", &LevelController::AlertEnemies);
  m.Routine("waitToAlert", &LevelController::waitToAlert);
  m.Routine("WaitToCallNext", &LevelController::WaitToCallNext);
}

void LevelController::OnCreate() {
  // The first live level controller keeps the place; one of an earlier scene counts as gone.
  if (!instance) instance = this;
}

void LevelController::OnStart() {
  // The stored radar preference decides NoMap, overwriting whatever value the field held before.
  if (GamePrefs::GetStringGameKeyValue(GamePrefs::radarKey) == "equipped") {
    NoMap = false;
    // On level 2 the first objective is picking up the radar, which is already owned.
    if (Globals::currentLevelNumber == 2 && !objectives.empty()) {
      objectives[0].objectiveStatus = true;
      if (objectiveParent) objectiveParent->SetShown(false);
    }
  } else {
    NoMap = true;
  }
  GameplayUI* ui = gc && gc->ui ? gc->ui.get() : nullptr;
  if (!NoMap) {
    if (ui) ui->SetUIIdentifierElement(false);
    if (gc) gc->SetMap(true);
  } else {
    if (gc) gc->SetMap(false);
    if (ui) {
      ui->SetUIIdentifierElement(true);
      if (objectToShowOnCanvas) ui->SetWorldSpaceObject(objectToShowOnCanvas.get());
    }
  }
}

// The count goes up first, so the tests below include this kill: with totalEnemiesCount 10, the
// tenth call enters the final branch. A head shot has to be counted through AddHeadShot before
// this call, or the last kill is judged without it.
void LevelController::EnemyKilled(Transform* enemy) {
  enemiesKilled += 1;
  GameController* session = gc.get();
  if (enemiesKilled >= totalEnemiesCount) {
    if (isHeadshot) {
      // With headShotCount 5, a headShotKill of 4 at the last kill loses the level, while 5
      // completes objective 1.
      if (headShotKill < headShotCount) {
        GameController* live = GameController::instance.get();
        QM_FAIL_IF(!live, "level", "head-shot level failed with no session controller");
        live->setGameOver();
        return;  // no death sound, no further checks
      }
      if (session) session->CompleteObjective(1);
    } else if (session) {
      // The size doubles as the 1-based number of the last objective: three objectives give 3.
      session->CompleteObjective(static_cast<int>(objectives.size()));
    }
  }
  // Tested after CompleteObjective, so a status changed by that call already counts.
  if (CheckIsAllObjectivesCompleted() && IsAllEnemiesKilled() &&
      levelType == LevelType::enemiesType && session) {
    session->setMissionCompleted();
  }
  PlayDeathSound(enemy);
  AdvanceWhenPointCleared();
}

void LevelController::PlayDeathSound(Transform* enemy) {
  GameController* session = gc.get();
  if (!session || session->deathClips.empty() || !session->fpsPlayer || !enemy) return;
  const std::string& clip = session->deathClips[static_cast<std::size_t>(
      engine().random().Range(0, static_cast<int>(session->deathClips.size())))];
  glm::vec3 player = session->fpsPlayer->transform().position();
  // A kill 30 units away moves the sound 3 units along z from the player.
  float distance = glm::distance(player, enemy->position());
  // Heard just ahead of the player, further for a distant kill.
  engine::PlaySoundAt(engine(), clip, {player.x, player.y, player.z + distance / 10}, 1);
}

// Objective 1 is objectives[0]; 0 or a number above the size fails. A bothType level is won here
// once this change completes the objectives and the kill count has been reached.
void LevelController::SetLevelObjectiveStatus(int index, bool status) {
  QM_FAIL_IF(index < 1 || index > static_cast<int>(objectives.size()), "level",
             "{}: there is no objective {} (the level has {})", object().name, index,
             objectives.size());
  objectives[static_cast<std::size_t>(index - 1)].objectiveStatus = status;
  if (CheckIsAllObjectivesCompleted() && IsAllEnemiesKilled() && levelType == LevelType::bothType) {
    GameController* live = GameController::instance.get();
    QM_FAIL_IF(!live, "level", "level won with no session controller");
    live->setMissionCompleted();
  }
}

void LevelController::AddHeadShot() {
  headShotKill += 1;
}

void LevelController::playerEnterInRange(SceneObject* player) {
  allEnemiesActive = true;
  if (activationTrigger) activationTrigger->SetShown(false);
  // The level's hit-scan enemies notice the player (each ignores it when dead, blinded or
  // already aiming).
  if (!player) return;
  for (const Ref<EnemyBase>& enemy : enemies)
    if (enemy && !enemy->isDead) enemy->sawPlayerInRange(&player->transform());
}

void LevelController::activateCertainEnemies(SceneObject* /*player*/,
                                             const std::vector<Ref<SceneObject>>& /*enemies*/) {}

void LevelController::enablePlantBomb() {
  QM_FAIL_IF(!gc, "level", "{}: no session controller", object().name);
  gc->enablePlantBomb();
}

void LevelController::pickupBomb() {
  bombPickedUp = true;
  QM_FAIL_IF(!gc, "level", "{}: no session controller", object().name);
  gc->showBombBtn();
}

void LevelController::ChangePlayerPosition() {}

void LevelController::ActiveMapMarker() {
  for (engine::MinimapMarker* marker : engine().FindAll<engine::MinimapMarker>()) {
    marker->SetEnabled(true);
    marker->object().SetShown(true);
  }
}

// Both resets come before the routine starts: with advancing_ still true, AdvanceWhenPointCleared
// would return at once and the walk would end at this point.
void LevelController::AlertEnemies() {
  // The player has arrived: what the last point woke is dead, and this point's enemies wake.
  advancing_ = false;
  pointEnemies_.clear();
  StartRoutine(waitToAlert(), "waitToAlert");
}

// Wakes enemies from the front of levelEnemies, using up the point's count in playerIndexWise as
// it goes. With counts {2, 3}, point 0 shows the first two, 1 s and 2.5 s after the start, and
// point 1 takes the next three.
Routine LevelController::waitToAlert() {
  co_await Seconds(1);
  if (levelEnemies.empty()) {
    AdvanceWhenPointCleared();
    co_return;
  }
  if (currentPointIndex < 0 || currentPointIndex >= static_cast<int>(playerIndexWise.size())) {
    Log::Debug("level", "{}: no wake-up count for point {}", object().name, currentPointIndex);
    co_return;
  }
  auto point = static_cast<std::size_t>(currentPointIndex);
  while (playerIndexWise[point] > 0 && !levelEnemies.empty()) {
    if (NpcAI* enemy = levelEnemies.front().get()) {
      enemy->object().SetShown(true);
      pointEnemies_.push_back(enemy);
    }
    co_await Seconds(1);
    // Entry and count go down together, a second after the enemy appears. While the count is above
    // 0 and enemies remain, CurrentPointCleared keeps the player here.
    levelEnemies.erase(levelEnemies.begin());
    playerIndexWise[point] -= 1;
    co_await Seconds(0.5f);
  }
  // A point whose enemies all fell while they were still waking, or that wakes none.
  AdvanceWhenPointCleared();
}

bool LevelController::CurrentPointCleared() const {
  if (currentPointIndex >= 0 && currentPointIndex < static_cast<int>(playerIndexWise.size()) &&
      playerIndexWise[static_cast<std::size_t>(currentPointIndex)] > 0 && !levelEnemies.empty())
    return false;  // some are still to wake here
  for (const Ref<NpcAI>& enemy : pointEnemies_) {
    // An enemy that is gone or has no CharacterDamage counts as dead and cannot hold the player
    // back.
    const CharacterDamage* body = enemy ? enemy->Get<CharacterDamage>() : nullptr;
    if (body && !body->dead()) return false;
  }
  return true;
}

// An empty playerPoints means the level has no guided walk. advancing_ is set before the routine
// starts, so further kills during its 2 s wait do not start a second one.
void LevelController::AdvanceWhenPointCleared() {
  if (playerPoints.empty() || advancing_ || !CurrentPointCleared()) return;
  advancing_ = true;
  StartRoutine(WaitToCallNext(), "WaitToCallNext");
}

Routine LevelController::WaitToCallNext() {
  co_await Seconds(2);
  // The cast to int matters: against an unsigned size the starting index -1 would become a huge
  // number and the test would fail. With three points the index moves from -1 to 0, 1 and 2, and
  // then stays.
  if (!playerPoints.empty() && currentPointIndex < static_cast<int>(playerPoints.size()) - 1) {
    currentPointIndex += 1;
    SceneObject* point = playerPoints[static_cast<std::size_t>(currentPointIndex)].get();
    if (inputController && point) inputController->MoveToNextPos(&point->transform());
  }
}

std::vector<std::string> LevelController::GetObjectivesDetails() const {
  std::vector<std::string> details;
  for (const LevelObjective& objective : objectives)
    details.push_back(objective.objectiveDetail);
  return details;
}

// An empty list counts as not completed, so a level without objectives is not won through the two
// tests that call this.
bool LevelController::CheckIsAllObjectivesCompleted() const {
  if (objectives.empty()) return false;
  for (const LevelObjective& objective : objectives)
    if (!objective.objectiveStatus) return false;
  return true;
}

QM_REGISTER_COMPONENT(LevelController)

}  // namespace qm::game

/*
 * Forwards gameplay events to the session controller or a level's controller and answers a few
 * queries from their state. The controller is looked up on each call, through a static instance or
 * through the level root passed in, so nothing is cached here. Event calls that take a level root
 * by reference use that level alone, while the two functions that take a pointer fall back on the
 * running session.
 */
#include "session/SessionEvents.h"

#include "player/PlayerWeapons.h"
#include "player/WeaponBehaviour.h"
#include "session/GameController.h"
#include "session/LevelController.h"

namespace qm::game::session {

namespace {

GameController* Session() {
  return GameController::instance.get();
}

// The session controller a level root reports to, when it is a level of a running session.
GameController* SessionOfLevel(SceneObject& levelRoot) {
  auto* level = levelRoot.Get<LevelController>();
  // Null has two causes: the object carries no LevelController, or its level has no session
  // controller set.
  return level ? level->gc.get() : nullptr;
}

}  // namespace

bool PlayerDied() {
  GameController* gc = Session();
  if (!gc) return false;
  gc->setGameOver();
  return true;
}

void PlayerArrived() {
  if (LevelController* level = LevelController::instance.get()) level->AlertEnemies();
}

// Compares addresses, so another list holding the same weapons does not count.
bool EquipsFromLoadout(const PlayerWeapons& weapons) {
  GameController* gc = Session();
  return gc && gc->playerWeapons.get() == &weapons;
}

// Fills the list only while it is empty, so the first non-empty offer wins. Null entries are
// copied too, which keeps the positions equal to those in the weapon order; WeaponSelected and
// SelectedWeapon rely on that shared index.
void OfferHudWeapons(std::span<WeaponBehaviour* const> inWeaponOrder) {
  GameController* gc = Session();
  if (!gc || !gc->weapons.empty()) return;
  for (WeaponBehaviour* weapon : inWeaponOrder)
    gc->weapons.emplace_back(weapon);
}

void WeaponSelected(int index) {
  GameController* gc = Session();
  if (!gc) return;
  // Stored before the refresh, so updateAmmoInfo runs with the new index in place. The index is
  // not checked here; SelectedWeapon checks the range when it reads it.
  gc->mainGunIndex = index;
  gc->updateAmmoInfo();
}

void ShowUseButton(bool shown) {
  if (GameController* gc = Session()) gc->SetUseButton(shown);
}

void SetUseButtonIcon(const std::string& sprite) {
  if (GameController* gc = Session()) gc->SetUseButtonSprite(sprite);
}

bool CompleteObjective(int index) {
  GameController* gc = Session();
  if (!gc) return false;
  gc->CompleteObjective(index);
  return true;
}

// The two controllers are looked up separately, so a missing one does not keep the other from
// reacting.
void RadarTaken() {
  if (GameController* gc = Session()) gc->InitGameUIPanel();
  if (LevelController* level = LevelController::instance.get()) level->ActiveMapMarker();
}

void PlayerCaughtInFlash() {
  if (GameController* gc = Session()) gc->CustomFlashBang();
}

bool PlayerShotEnemy(int damage, SceneObject& target, glm::vec3 direction) {
  GameController* gc = Session();
  if (!gc) return false;
  gc->hitEnemy(damage, &target, direction);
  return true;
}

// Needs both a running session and its level. The kill goes to the level the session holds, not to
// LevelController::instance.
bool EnemyKilled(Transform& enemy) {
  GameController* gc = Session();
  if (!gc || !gc->level) return false;
  gc->level->EnemyKilled(&enemy);
  return true;
}

// Reaches the level directly through its root, so the kill counts even when no session controller
// is running.
bool EnemyKilledOn(SceneObject& levelRoot, Transform& enemy) {
  auto* level = levelRoot.Get<LevelController>();
  if (!level) return false;
  level->EnemyKilled(&enemy);
  return true;
}

bool IsLevelRoot(const SceneObject& object) {
  return object.Get<LevelController>() != nullptr;
}

SceneObject* CurrentLevelRoot() {
  LevelController* level = LevelController::instance.get();
  return level ? &level->object() : nullptr;
}

namespace {
// The level's own session comes first. A null root, an object that is no level, or a level without
// a session falls back on the running one.
GameController* SessionOfLevelOrRunning(SceneObject* levelRoot) {
  GameController* gc = levelRoot ? SessionOfLevel(*levelRoot) : nullptr;
  return gc ? gc : Session();
}
}  // namespace

bool FlashPlayerScreen(SceneObject* levelRoot) {
  GameController* gc = SessionOfLevelOrRunning(levelRoot);
  if (!gc) return false;
  gc->showFlashEffect();
  return true;
}

// Returns a pointer into the player's object and hands over no ownership; it is null without a
// session or without a player.
Transform* PlayerOfLevel(SceneObject* levelRoot) {
  GameController* gc = SessionOfLevelOrRunning(levelRoot);
  return gc && gc->fpsPlayer ? &gc->fpsPlayer->transform() : nullptr;
}

void HeadShot() {
  if (GameController* gc = Session()) gc->AddHeadShot();
}

void CashChanged() {
  if (GameController* gc = Session()) gc->InitCashInHand();
}

// With three weapons, indices 0 to 2 are read, while -1 and 3 give null. An entry in range can
// still be null, so callers must check the result.
WeaponBehaviour* SelectedWeapon() {
  GameController* gc = Session();
  if (!gc || gc->mainGunIndex < 0 || gc->mainGunIndex >= static_cast<int>(gc->weapons.size()))
    return nullptr;
  return gc->weapons[static_cast<std::size_t>(gc->mainGunIndex)].get();
}

bool BombPickedUp(SceneObject& levelRoot) {
  auto* level = levelRoot.Get<LevelController>();
  if (!level) return false;
  level->pickupBomb();
  return true;
}

bool HostageScriptTookControl(SceneObject& levelRoot) {
  GameController* gc = SessionOfLevel(levelRoot);
  if (!gc) return false;
  gc->takePlayerInput();
  return true;
}

bool HostagesBurning(SceneObject& levelRoot) {
  GameController* gc = SessionOfLevel(levelRoot);
  if (!gc) return false;
  gc->showHintMenu();
  return true;
}

bool HostagesRescued(SceneObject& levelRoot) {
  GameController* gc = SessionOfLevel(levelRoot);
  if (!gc) return false;
  gc->setHostageLevelCompleted();
  return true;
}

// Takes no level root, unlike the other scripted events, and goes straight to the running session.
bool PipeHit() {
  GameController* gc = Session();
  if (!gc) return false;
  gc->hitPipe();
  return true;
}

}  // namespace qm::game::session

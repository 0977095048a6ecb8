#pragma once
// What the player and the enemies tell the running session, and the little they ask of it: the
// only session header they include (besides the preference keys and the shared game state).
// The session implements these on its controllers (the gameplay scene's GameController and the
// current level's LevelController); the callers never see those classes.
//
// Every call is safe without a session (a menu scene, a test rig with only a player): it does
// nothing, and the ones whose caller logs the miss return false.
#include <span>
#include <string>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class PlayerWeapons;
class WeaponBehaviour;

namespace session {

// ---- the player
// The player died: the session ends in game over.
bool PlayerDied();
// The player walked a scripted path to its end: the current level wakes its enemies.
void PlayerArrived();
// True when the running session equips this weapon list from the stored loadout.
bool EquipsFromLoadout(const PlayerWeapons& weapons);
// The weapon list, in its weapon order, for the ammunition HUD; kept when the scene named one.
void OfferHudWeapons(std::span<WeaponBehaviour* const> inWeaponOrder);
// A weapon switch completed: the HUD shows the ammunition of the weapon at index.
void WeaponSelected(int index);
// The player's use ray found something to use (true) or nothing (false): the HUD's use button
// shows or hides.
void ShowUseButton(bool shown);
// The use button's icon, a sprite name.
void SetUseButtonIcon(const std::string& sprite);
// A pickup that is a level objective was taken: objective index (1-based) is complete.
bool CompleteObjective(int index);
// The radar was taken during play: the HUD shows it and the level's map markers come on.
void RadarTaken();
// A flashbang went off near the player: his screen flashes white with a flash sound.
void PlayerCaughtInFlash();
// A bullet of the player hit target (a collider of the hit-scan enemy family) for damage hit
// points along direction.
bool PlayerShotEnemy(int damage, SceneObject& target, glm::vec3 direction);

// ---- the enemies
// The enemy on enemy died: the current level counts the kill.
bool EnemyKilled(Transform& enemy);
// The level whose root is levelRoot counts the kill of the enemy on enemy.
bool EnemyKilledOn(SceneObject& levelRoot, Transform& enemy);
// True when object is a level root (it carries the level's controller).
bool IsLevelRoot(const SceneObject& object);
// The current level's root, or null.
SceneObject* CurrentLevelRoot();
// A flashbang blinded an enemy: the player's screen flashes white, through the session of the
// level on levelRoot, else the running one. False without a session.
bool FlashPlayerScreen(SceneObject* levelRoot);
// The player an enemy of the level on levelRoot aims at (else the running session's), or null.
Transform* PlayerOfLevel(SceneObject* levelRoot);
// A head shot of the player on a live NPC.
void HeadShot();
// The player's Dollars changed: the HUD shows the new amount.
void CashChanged();
// The weapon the session last selected for the player (its weapons[mainGunIndex]), or null.
WeaponBehaviour* SelectedWeapon();

// ---- scripted level endings; levelRoot is the object of the level's controller
// The bomb of the level was picked up.
bool BombPickedUp(SceneObject& levelRoot);
// The hostage script took over: the player's walk and run stop, the HUD hides.
bool HostageScriptTookControl(SceneObject& levelRoot);
// The hostages burn: the hint menu shows.
bool HostagesBurning(SceneObject& levelRoot);
// The hostages were rescued: the level is complete.
bool HostagesRescued(SceneObject& levelRoot);
// The player shot the water pipe above the fire.
bool PipeHit();

}  // namespace session
}  // namespace qm::game

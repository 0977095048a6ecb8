#pragma once
// The first-person player's weapon holder. It sits on the weapon object under the camera and
// owns weaponOrder, the ordered weapon objects (each with one WeaponBehaviour); a weapon's index
// there is its number everywhere in the game (0 is empty hands; the store, pickups, the loot
// box and the mystery chest name weapons by it). It decides which weapon is in the hands, runs
// the timed switch with its lowering and raising, throws the offhand grenade and returns to the
// weapon before it, drops weapons (on request and once at death) and follows the camera.
//
// The session sets firstWeapon from "playerWeapon" before this starts, and in a gameplay scene
// the carried weapons come from the loadout: backupWeapon, "playerWeapon",
// "playerSecondaryWeapon" and the two throwables, whose counts are "Grenades" and "Flashbang".
// Every other weapon starts not carried, for pickups, gifts and the chest to add.
//
// Times are scaled seconds of the game clock; the first 2 s of a level switch at once.
#include <string>
#include <vector>

#include "common/GameCommon.h"
#include "engine/math/Color.h"

namespace qm::engine {
class Animator;
class SoundSource;
}  // namespace qm::engine

namespace qm::game {

class CameraControl;
class InputControl;
class IronSights;
class PlayerCharacter;
class PlayerMotor;
class WeaponBehaviour;

class PlayerWeapons : public Component {
  QM_COMPONENT(PlayerWeapons, Component)
 public:
  static constexpr double SWITCH_SECONDS = 0.87;
  static constexpr double SPRINT_SWITCH_SECONDS = 0.44;
  static constexpr double GRENADE_DISPLAY_SECONDS = 2;
  static constexpr float SWITCH_LOWER_SECONDS = 0.2f;
  static constexpr double SETTLE_SECONDS = 2;  // a level's first seconds: switches at once

  Ref<SceneObject> playerObj;
  Ref<SceneObject> cameraObj;
  Ref<InputControl> InputComponent;
  Ref<PlayerMotor> FPSWalkerComponent;
  Ref<PlayerCharacter> FPSPlayerComponent;
  Ref<IronSights> IronsightsComponent;
  Ref<CameraControl> CameraControlComponent;
  Ref<WeaponBehaviour> CurrentWeaponBehaviorComponent;
  Ref<engine::Animator> WeaponObjAnimatorComponent;
  Ref<engine::Animator> CurWeaponObjAnimatorComponent;
  Ref<engine::Animator> CameraAnimatorComponent;
  int firstWeapon = 0;  // weapon number held when the level starts
  int maxWeapons = 10;
  int backupWeapon = 1;
  int grenadeWeapon = 0;
  int totalWeapons = 0;
  int currentWeapon = 0;
  int currentGrenade = 0;  // 0 grenade, 1 flashbang
  std::vector<Ref<SceneObject>> weaponOrder;
  std::vector<Ref<WeaponBehaviour>> weaponBehaviors;
  std::vector<Ref<SceneObject>> grenadeOrder;
  Ref<SceneObject> mainCamTransform;
  engine::Color waterMuzzleFlashColor{0.5f, 0.7f, 1, 1};
  engine::Color shadeColor{0.5f, 0.5f, 0.5f, 1};
  Ref<SceneObject> sunLightObj;
  double switchTime = -16;
  double sprintSwitchTime = -16;
  bool switching = false;
  bool displayingGrenade = false;
  double grenDisplayTime = -16;
  bool sprintSwitching = false;
  bool proneMove = false;
  bool cameraToggleState = false;
  double cameraToggleTime = 0;
  bool dropWeapon = false;
  bool deadDropped = false;
  std::string changesnd;
  bool audioPaused = false;
  Ref<engine::SoundSource> aSource;
  int prevWepToGrenIndex = 0;
  bool pullGrenadeState = false;
  bool grenadeThrownState = false;
  bool offhandThrowActive = false;
  Ref<WeaponBehaviour> GrenadeWeaponBehaviorComponent;
  float shellParentTime = 0.5f;  // seconds a casing stays under the weapon
  float shellDzParentTime = 0.1f;
  float shellBtParentTime = 0.2f;
  // The throw speeds of a drop, m/s along the player's forward (the impulse is on a 1 kg copy).
  float lastDropForce = 0;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Switches to the weapon at index of weaponOrder; the caller runs the routine.
  Routine SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
  void UpdateTotalWeapons();
  void DropWeapon(int weapon);
  void GiveAllWeaponsAndAmmo();
  void InitWeapons();
  Routine DisplayGrenadeSwitch();
  // The loadout of a gameplay scene: exactly backupWeapon, the stored primary and secondary
  // weapons and the two throwable slots carried; the throwables' ammo from the store.
  void SetUpCarriedWeapons();

  WeaponBehaviour* WeaponAt(int index) const;
  bool ValidIndex(int index) const;
  // A stored or passed weapon number inside weaponOrder, else empty hands (with a log line).
  int CheckedIndex(int index, const char* what) const;
  // The next selectable weapon after from (forward) or before it; from itself when none.
  int NextSelectable(int from, bool forward, bool skipBackup) const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  void FindParts();
  void InputBlock();
  void StartSelect(int index, bool isOffhandThrow, bool endOffhandThrow);
  double now() const;
  double sceneTime() const;

  bool equipsFromLoadout_ = false;  // the gameplay session equips this list (set at creation)
};

}  // namespace qm::game

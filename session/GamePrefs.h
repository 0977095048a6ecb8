#pragma once
// The one place that names the game's core preference keys, wraps the engine's preference
// store in typed class-level operations and writes the first-run defaults. One GamePrefs lives
// on an object of the start-up scene and survives scene loads; a copy in a later scene
// destroys itself. The key operations need no instance: they use the live engine's store.
#include <string>
#include <string_view>

#include "common/GameCommon.h"

namespace qm::game {

class GamePrefs : public Component {
  QM_COMPONENT(GamePrefs, Component)
 public:
  // Key names.
  static constexpr std::string_view radarKey = "radar";
  static constexpr std::string_view selectedWeapon = "playerWeapon";
  static constexpr std::string_view grenadeAmo = "Grenades";
  static constexpr std::string_view selectedLastWeaponTypeKey = "weaponType";
  static constexpr std::string_view selectedLastPrimaryWeaponKey = "primaryWeapon";
  static constexpr std::string_view selectedLastSecondaryWeaponKey = "secondaryWeapon";
  static constexpr std::string_view gameCashKey = "Dollars";
  static constexpr std::string_view selectedSecondaryWeapon = "playerSecondaryWeapon";
  static constexpr std::string_view gameSoundKey = "sound";
  static constexpr std::string_view gameMusicKey = "music";
  static constexpr std::string_view selectedLevelKey = "selectedLevel";
  static constexpr std::string_view gameModeKey = "gameMode";
  static constexpr std::string_view defaultValueKey = "default";

  // The live copy; empty before the start-up scene ran and once the engine is gone.
  static inline Ref<GamePrefs> instance;

  void VisitFields(FieldVisitor& v) override { Component::VisitFields(v); }
  static void DescribeMethods(MethodTable& m);

  // "null" when the key is absent (or holds another type).
  static std::string GetStringGameKeyValue(std::string_view keyName);
  static void SetStringGameKeyValue(std::string_view keyName, std::string_view value);
  static int GetIntegerGameKeyValue(std::string_view keyname);  // 0 when absent
  static void SetIntegerGameKeyValue(std::string_view keyName, int value);
  static float GetFloatGameKeyValue(std::string_view keyName);  // 0 when absent
  static void SetFloatGameKeyValue(std::string_view keyName, float value);
  // Adds value (which may be negative) and clamps the result at 0: a price above the balance
  // leaves 0, never a debt. Callers that must refuse a purchase check the balance first. The
  // sum saturates at the largest int.
  static void SetVariableIntegerGameKeyValue(std::string_view keyName, int value);
  // a + b held inside int's range: money sums saturate rather than overflow.
  static int SaturatingAdd(int a, int b);
  static void SetGameObjectStatus(SceneObject* object, bool val);
  // The UI click: plays the source on the object "ButtonClick" while "sound" reads 0.
  static void PlayButtonSound();
  // Raises an integer key to at least value, never lowers it ("LevelsCleared").
  static void RaiseIntegerGameKeyValue(std::string_view keyName, int value);

  void CheckForDefaultValues();
  void AssignDefaultValues();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  bool isLiveCopy_ = false;
};

}  // namespace qm::game

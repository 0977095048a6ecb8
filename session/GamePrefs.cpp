#include "session/GamePrefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/prefs/Preferences.h"

namespace qm::game {

namespace {

// Class-level operations have no object to ask for the store.
engine::Preferences* Store() {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Debug("prefs", "no running engine: preference access ignored");
    return nullptr;
  }
  return &engine->prefs();
}

}  // namespace

void GamePrefs::DescribeMethods(MethodTable& m) {
  m.Method("CheckForDefaultValues", &GamePrefs::CheckForDefaultValues);
}

std::string GamePrefs::GetStringGameKeyValue(std::string_view keyName) {
  engine::Preferences* store = Store();
  return store ? store->GetString(keyName, "null") : std::string("null");
}

void GamePrefs::SetStringGameKeyValue(std::string_view keyName, std::string_view value) {
  if (engine::Preferences* store = Store()) store->SetString(keyName, value);
}

int GamePrefs::GetIntegerGameKeyValue(std::string_view keyname) {
  engine::Preferences* store = Store();
  return store ? store->GetInt(keyname, 0) : 0;
}

void GamePrefs::SetIntegerGameKeyValue(std::string_view keyName, int value) {
  if (engine::Preferences* store = Store()) store->SetInt(keyName, value);
}

float GamePrefs::GetFloatGameKeyValue(std::string_view keyName) {
  engine::Preferences* store = Store();
  return store ? store->GetFloat(keyName, 0) : 0;
}

void GamePrefs::SetFloatGameKeyValue(std::string_view keyName, float value) {
  if (engine::Preferences* store = Store()) store->SetFloat(keyName, value);
}

int GamePrefs::SaturatingAdd(int a, int b) {
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

void GamePrefs::SetVariableIntegerGameKeyValue(std::string_view keyName, int value) {
  // A reward on a balance near the limit keeps the limit rather than overflowing to 0.
  SetIntegerGameKeyValue(keyName,
                         std::max(0, SaturatingAdd(GetIntegerGameKeyValue(keyName), value)));
}

void GamePrefs::RaiseIntegerGameKeyValue(std::string_view keyName, int value) {
  if (GetIntegerGameKeyValue(keyName) < value) SetIntegerGameKeyValue(keyName, value);
}

void GamePrefs::SetGameObjectStatus(SceneObject* object, bool val) {
  QM_FAIL_IF(!object, "prefs", "SetGameObjectStatus: no object");
  object->SetShown(val);
}

void GamePrefs::PlayButtonSound() {
  if (GetIntegerGameKeyValue(gameSoundKey) != 0) return;
  Engine* engine = Engine::Current();
  if (!engine) return;
  SceneObject* click = engine->FindByName("ButtonClick");
  QM_FAIL_IF(!click, "prefs", "no object named ButtonClick: no click sound");
  auto* source = click->Get<engine::AudioSource>();
  QM_FAIL_IF(!source, "prefs", "ButtonClick has no audio source");
  source->Play();
}

void GamePrefs::CheckForDefaultValues() {
  if (GetIntegerGameKeyValue(defaultValueKey) != 0) return;
  SetIntegerGameKeyValue(defaultValueKey, 1);
  AssignDefaultValues();
}

void GamePrefs::AssignDefaultValues() {
  SetIntegerGameKeyValue(selectedWeapon, 6);
  SetIntegerGameKeyValue(grenadeAmo, 5);
  SetIntegerGameKeyValue(gameMusicKey, 0);
  SetIntegerGameKeyValue(gameSoundKey, 0);
  SetIntegerGameKeyValue(gameCashKey, 300);
  SetStringGameKeyValue(selectedLastWeaponTypeKey, "PrimaryWeapon");
  SetStringGameKeyValue(selectedLastPrimaryWeaponKey, "Assault");
  SetStringGameKeyValue(selectedLastSecondaryWeaponKey, "Pistol");
  SetIntegerGameKeyValue(selectedSecondaryWeapon, 1);
}

void GamePrefs::OnCreate() {
  // A copy brought by a later scene goes away without touching the store.
  isLiveCopy_ = engine().ClaimSingleton(*this, instance);
  if (!isLiveCopy_) return;
  // Every launch starts in manual fire, whatever was chosen before.
  SetStringGameKeyValue("isManualShoot", "YES");
}

void GamePrefs::OnStart() {
  if (!isLiveCopy_) return;
  CheckForDefaultValues();
  SetIntegerGameKeyValue(selectedLevelKey, 1);
}

QM_REGISTER_COMPONENT(GamePrefs)

}  // namespace qm::game

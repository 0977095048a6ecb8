#include "session/GamePrefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/audio/SoundSource.h"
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
  auto* source = click->Get<engine::SoundSource>();
  QM_FAIL_IF(!source, "prefs", "ButtonClick has no audio source");
  source->Play();
}

namespace {

// The first-run values, in the order they were always written.
struct FirstRunValue {
  std::string_view key;
  int number;
  std::string_view text;  // empty: the value is the number
};
constexpr FirstRunValue FIRST_RUN_VALUES[] = {
    {GamePrefs::selectedWeapon, 6, {}},
    {GamePrefs::grenadeAmo, 5, {}},
    {GamePrefs::gameMusicKey, 0, {}},
    {GamePrefs::gameSoundKey, 0, {}},
    {GamePrefs::gameCashKey, 300, {}},
    {GamePrefs::selectedLastWeaponTypeKey, 0, "PrimaryWeapon"},
    {GamePrefs::selectedLastPrimaryWeaponKey, 0, "Assault"},
    {GamePrefs::selectedLastSecondaryWeaponKey, 0, "Pistol"},
    {GamePrefs::selectedSecondaryWeapon, 1, {}},
};

void WriteFirstRunValue(const FirstRunValue& value) {
  if (value.text.empty()) {
    GamePrefs::SetIntegerGameKeyValue(value.key, value.number);
  } else {
    GamePrefs::SetStringGameKeyValue(value.key, value.text);
  }
}

}  // namespace

void GamePrefs::CheckForDefaultValues() {
  engine::Preferences* store = Store();
  if (!store) return;
  // The values and the marker saying they were written are one transaction: a kill or a full
  // disk between them would otherwise leave the marker without the values, for good.
  engine::Preferences::Batch batch(*store);
  if (GetIntegerGameKeyValue(defaultValueKey) == 0) {
    AssignDefaultValues();
    SetIntegerGameKeyValue(defaultValueKey, 1);
    return;
  }
  // A store an older build left half-written: the missing values come back, nothing present
  // is changed.
  std::string restored;
  for (const FirstRunValue& value : FIRST_RUN_VALUES) {
    if (store->Has(value.key)) continue;
    restored += fmt::format("{}'{}'", restored.empty() ? "" : ", ", value.key);
    WriteFirstRunValue(value);
  }
  if (!restored.empty())
    Log::Warning("prefs", "the store lacked first-run values ({}); restored them", restored);
}

void GamePrefs::AssignDefaultValues() {
  for (const FirstRunValue& value : FIRST_RUN_VALUES)
    WriteFirstRunValue(value);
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

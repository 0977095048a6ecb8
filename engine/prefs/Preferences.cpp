/*
 * Keeps typed values in the sorted map values_ and passes changes on to a backend through virtual
 * calls. Getters look only at the map; setters go through Assign, which updates the map first and
 * then calls StoreValue, and the erase methods follow the same order. InSyncWithBackend decides
 * whether an equal value may be skipped and whether Save and RetryUnsaved have writes to repeat.
 */
#include "engine/prefs/Preferences.h"

#include <type_traits>
#include <utility>

namespace qm::engine {

namespace {
// Entries() reads the type from the variant's index.
template <PreferenceType type, class T>
constexpr bool HOLDS_AT =
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(type), PreferenceValue>, T>;
// Reordering the variant's alternatives or renumbering the enum alone stops the build here.
static_assert(HOLDS_AT<PreferenceType::Int, int> && HOLDS_AT<PreferenceType::Float, float> &&
              HOLDS_AT<PreferenceType::String, std::string>);
}  // namespace

// The map's std::less<> comparator lets a string_view be looked up without building a string.
const PreferenceValue* Preferences::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const PreferenceValue* value = Find(key);
  const int* stored = value ? std::get_if<int>(value) : nullptr;
  return stored ? *stored : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  const PreferenceValue* value = Find(key);
  const float* stored = value ? std::get_if<float>(value) : nullptr;
  return stored ? *stored : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const PreferenceValue* value = Find(key);
  const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
  return stored ? *stored : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
  Assign(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
  Assign(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  Assign(key, std::string(value));
}

// A new key is always stored; an equal value is skipped only while the backend is in sync. Setting
// int 5 over int 5 then writes nothing, but float 5 over int 5 is a different alternative, so it
// replaces both the value and its type.
void Preferences::Assign(std::string_view key, PreferenceValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    // A NaN float never compares equal, so it is always written; that is harmless.
    if (it->second == value && InSyncWithBackend()) return;
    it->second = std::move(value);
  }
  StoreValue(key, it->second);
}

bool Preferences::Has(std::string_view key) const {
  return Find(key) != nullptr;
}

void Preferences::Erase(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // Written even when the key was not in memory: the backend may hold a row it could not read.
  RemoveValue(key);
}

void Preferences::EraseAll() {
  values_.clear();
  RemoveAllValues();
}

// The retry comes first, so that Flush runs after the backend has had another chance to take the
// unsaved changes.
void Preferences::Save() {
  if (!InSyncWithBackend()) RetryPendingWrites();
  Flush();
}

void Preferences::RetryUnsaved() {
  if (!InSyncWithBackend()) RetryPendingWrites();
}

std::vector<PreferenceEntry> Preferences::Entries() const {
  std::vector<PreferenceEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    PreferenceEntry& entry = entries.emplace_back();
    entry.key = key;
    // A float 0.5 has index 1, so type becomes Float and floatValue 0.5, while intValue stays 0
    // and stringValue empty.
    entry.type = static_cast<PreferenceType>(value.index());
    if (const int* i = std::get_if<int>(&value)) entry.intValue = *i;
    if (const float* f = std::get_if<float>(&value)) entry.floatValue = *f;
    if (const std::string* s = std::get_if<std::string>(&value)) entry.stringValue = *s;
  }
  return entries;
}

// A key loaded twice keeps the later value.
void Preferences::LoadValue(std::string key, PreferenceValue value) {
  values_.insert_or_assign(std::move(key), std::move(value));
}

}  // namespace qm::engine

#pragma once
// A preference store that lives only as long as the object: for tests, and for runs that were
// given no data folder. Nothing is written anywhere.
#include "engine/prefs/Preferences.h"

namespace qm::engine {

class MemoryPreferences final : public Preferences {
 public:
  MemoryPreferences() = default;

 protected:
  void StoreValue(std::string_view key, const PreferenceValue& value) override;
  void RemoveValue(std::string_view key) override;
  void RemoveAllValues() override;
  void Flush() override;
};

}  // namespace qm::engine

#include "engine/prefs/MemoryPreferences.h"

namespace qm::engine {

// The base class's in-memory copy is the whole store.
void MemoryPreferences::StoreValue(std::string_view, const PreferenceValue&) {}
void MemoryPreferences::RemoveValue(std::string_view) {}
void MemoryPreferences::RemoveAllValues() {}
void MemoryPreferences::Flush() {}

}  // namespace qm::engine

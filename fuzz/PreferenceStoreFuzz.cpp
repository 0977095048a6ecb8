// The player's preference store (<data folder>/preferences.db), a SQLite file: opened, every
// value read, one written and the store closed, as a run does.
#include "engine/prefs/SqlitePreferences.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  const auto folder = qm::fuzz::WorkFolder() / "store";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);  // a damaged store is moved aside beside it
  const auto file = qm::fuzz::WriteInput("store/preferences.db", data, size);
  auto store = qm::engine::SqlitePreferences::Open(file);
  for (const char* key : {"Dollars", "Sound", "gameMode", "UnlockedLevels"}) {
    store->GetInt(key);
    store->GetFloat(key);
    store->GetString(key);
  }
  store->SetInt("Dollars", 500);
  store->Save();
  return 0;
}

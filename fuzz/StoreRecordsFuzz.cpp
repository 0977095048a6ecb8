// What the game keeps in the player's store: Dollars, bought and selected weapons, unlocked
// levels, settings. The input is a JSON object of saved values (whole numbers, numbers, texts,
// by key), put in the preferences before the game starts; then the main menu comes up, every
// button on it is pressed once (store pages, weapon choices, level select), and level 1 plays.
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/prefs/Preferences.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GameFuzz.h"
#include "session/GameStart.h"

namespace {

void PutRecords(qm::engine::Preferences& prefs, const nlohmann::json& records) {
  for (const auto& [key, value] : records.items()) {
    if (value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX)
      prefs.SetInt(key, value.get<int>());
    else if (value.is_number_float())
      prefs.SetFloat(key, value.get<float>());
    else if (value.is_string())
      prefs.SetString(key, value.get<std::string>());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  const nlohmann::json records = qm::fuzz::ParseInput(data, size);
  if (!records.is_object()) return 0;
  const auto start = [&](qm::engine::Engine& engine) {
    PutRecords(engine.prefs(), records);
    return qm::game::StartPersistentObjects(engine) && engine.scenes().Load("MainMenu");
  };
  qm::fuzz::PlayGame(qm::fuzz::ShippedAssets(), start, 30, /*clickButtons=*/true);
  qm::fuzz::PlayGame(
      qm::fuzz::ShippedAssets(),
      [&](qm::engine::Engine& engine) {
        PutRecords(engine.prefs(), records);
        return qm::game::StartCampaignLevel(engine, 1);
      },
      60);
  return 0;
}

/*
 * Reads the publisher's values from JSON and hands out one kept copy. Shared finds the file
 * through the current engine and calls Read, which calls Parse and turns a failure into a warning
 * and the defaults. Parse hands back a complete record or nothing, so values of a rejected file do
 * not mix with defaults.
 */
#include "services/PublisherConfig.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"

namespace qm::game {
namespace {

// References returned by Shared point into this object once it is filled, so they must not be used
// after ForgetShared.
std::unique_ptr<PublisherConfig> shared;

}  // namespace

bool PublisherConfig::IsStoreId(std::string_view id) {
  // The loop below would accept an empty id, so it is refused here.
  if (id.empty()) return false;
  for (char c : id) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::optional<PublisherConfig> PublisherConfig::Parse(const std::filesystem::path& file,
                                                      std::string& error) {
  PublisherConfig config;
  nlohmann::json json;
  if (!engine::ReadJsonFile(file, json, error, FORMAT)) return std::nullopt;
  // Only field names go into the error, never a value.
  const auto take = [&](const char* key, std::string& into) {
    const auto it = json.find(key);
    if (it == json.end()) return true;  // the default stays
    if (!it->is_string()) {
      error = fmt::format("{}: \"{}\" is not a text", file.string(), key);
      return false;
    }
    into = it->get<std::string>();
    return true;
  };
  // The chain stops at the first field of a wrong type, so the error names that one.
  const bool ok = take("appId", config.appId) && take("adBarUnitId", config.adBarUnitId) &&
                  take("adInterstitialUnitId", config.adInterstitialUnitId) &&
                  take("adRewardVideoUnitId", config.adRewardVideoUnitId) &&
                  take("gameId", config.gameId) && take("appleId", config.appleId) &&
                  take("serverAddress", config.serverAddress) &&
                  take("digestSuffix", config.digestSuffix) && take("bundleId", config.bundleId) &&
                  take("developerId", config.developerId);
  if (!ok) return std::nullopt;
  return config;
}

PublisherConfig PublisherConfig::Read(const std::filesystem::path& file) {
  std::string error;
  std::optional<PublisherConfig> config = Parse(file, error);
  if (!config) {
    engine::Log::Warning("publisher", "{}; the test ids are used", error);
    return {};
  }
  return *config;
}

const PublisherConfig& PublisherConfig::Shared() {
  if (shared) return *shared;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    static const PublisherConfig defaults;
    return defaults;  // no assets folder to read yet: nothing is kept
  }
  // Defaults after a failed read are kept too, so the warning is not repeated at each call.
  shared = std::make_unique<PublisherConfig>(Read(engine->config().assetsDir / FILE_NAME));
  return *shared;
}

void PublisherConfig::ForgetShared() {
  shared.reset();
}

}  // namespace qm::game

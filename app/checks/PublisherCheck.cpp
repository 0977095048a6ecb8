// The publisher file: it reads, its Base64 ids decode, its store ids can go into a store link and
// its digest suffix has the library's form. Faults name the field, never a value.
#include <fmt/core.h>

#include <string>

#include "app/checks/DataCheck.h"
#include "services/AppGlobals.h"
#include "services/PublisherConfig.h"

namespace qm::app {
namespace {

bool IsDigestSuffix(const std::string& suffix) {
  if (suffix.size() != 10 || suffix[0] != '_') return false;
  for (std::size_t i = 1; i < suffix.size(); ++i)
    if (suffix[i] < 'a' || suffix[i] > 'z') return false;
  return true;
}

void CheckPublisherFile(DataCheckContext& context) {
  using game::PublisherConfig;
  const std::filesystem::path file = context.assetsDir() / PublisherConfig::FILE_NAME;
  std::string error;
  const std::optional<PublisherConfig> config = PublisherConfig::Parse(file, error);
  if (!config) {
    context.Report(file, error.substr(error.find(": ") + 2));
    return;
  }
  const std::pair<const char*, const std::string*> base64[] = {
      {"appId", &config->appId},
      {"adBarUnitId", &config->adBarUnitId},
      {"adInterstitialUnitId", &config->adInterstitialUnitId},
      {"adRewardVideoUnitId", &config->adRewardVideoUnitId},
      {"gameId", &config->gameId},
      {"serverAddress", &config->serverAddress}};
  for (const auto& [key, value] : base64)
    if (game::AppGlobals::Base64ToString(*value).empty())
      context.Report(file, fmt::format("\"{}\" is not Base64 of a text", key));
  if (!PublisherConfig::IsStoreId(config->bundleId))
    context.Report(file, "\"bundleId\" is not of the form [A-Za-z0-9_.]+");
  if (!PublisherConfig::IsStoreId(config->developerId))
    context.Report(file, "\"developerId\" is not of the form [A-Za-z0-9_.]+");
  if (!IsDigestSuffix(config->digestSuffix))
    context.Report(file, "\"digestSuffix\" is not an underscore and nine lower-case letters");
}

}  // namespace
QM_DATA_CHECK(CheckPublisherFile)
}  // namespace qm::app

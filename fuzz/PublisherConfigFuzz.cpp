// The publisher's ad and store configuration (assets/publisher.json), and the decoding of its
// Base64 ad ids as the ad networks' stand-ins read them.
#include "fuzz/FuzzSupport.h"
#include "services/AdConf.h"
#include "services/PublisherConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  const auto file = qm::fuzz::WriteInput("publisher.json", data, size);
  std::string error;
  const auto config = qm::game::PublisherConfig::Parse(file, error);
  if (!config) return 0;
  for (const std::string* id :
       {&config->appId, &config->adBarUnitId, &config->adInterstitialUnitId,
        &config->adRewardVideoUnitId, &config->gameId, &config->serverAddress}) {
    qm::game::EncryptVal value(*id, "");
    value.RawValue();
  }
  qm::game::PublisherConfig::IsStoreId(config->bundleId);
  qm::game::PublisherConfig::IsStoreId(config->developerId);
  return 0;
}

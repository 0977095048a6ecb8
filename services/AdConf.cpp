#include "services/AdConf.h"

#include <memory>
#include <random>

#include "engine/math/Random.h"
#include "services/AppGlobals.h"
#include "services/PublisherConfig.h"

namespace qm::game {
namespace {

std::unique_ptr<AdConf> shared;

// The masks come from their own source: drawing them from the game's random sequence would
// change what a seed plays.
engine::Random& MaskSource() {
  static engine::Random source(std::random_device{}());
  return source;
}

}  // namespace

const std::string& EncryptVal::RawValue() {
  if (mRawVal.empty()) mRawVal = AppGlobals::Base64ToString(mEncryptVal);
  return mRawVal;
}

AdConf& AdConf::Instance() {
  if (!shared) {
    const PublisherConfig& publisher = PublisherConfig::Shared();
    shared = std::make_unique<AdConf>();
    shared->appId = EncryptVal(publisher.appId, {});
    shared->adBarUnitId = EncryptVal(publisher.adBarUnitId, {});
    shared->adInterstitialUnitId = EncryptVal(publisher.adInterstitialUnitId, {});
    shared->adRewardVideoUnitId = EncryptVal(publisher.adRewardVideoUnitId, {});
    shared->gameId = EncryptVal(publisher.gameId, {});
  }
  return *shared;
}

void AdConf::Forget() {
  shared.reset();
}

SafeInt::SafeInt(int held) : offset(MaskSource().Range(-100000, 100000)) {
  // Unsigned arithmetic wraps where a signed overflow would be undefined.
  value = static_cast<int>(static_cast<unsigned>(held) + static_cast<unsigned>(offset));
}

}  // namespace qm::game

#pragma once
// The publisher's account values: the ad networks' ids, the store ids and the library's
// server address and digest suffix. They live in one data file, <assets>/publisher.json, so a
// release swaps the file and no id sits in the code; the defaults below are the test ids the
// shipped file holds. Base64 only encodes a value (the ads' ids are kept that way as the
// networks' tools hand them out): it protects nothing. No value is ever written to the log.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm::game {

struct PublisherConfig {
  static constexpr std::string_view FILE_NAME = "publisher.json";
  static constexpr std::string_view FORMAT = "quellmark-publisher";

  // First ad network, Base64 text: application id and the banner, interstitial and
  // rewarded-video unit ids. Second ad network, Base64 text: the game id.
  std::string appId = "cW0tdGVzdC1hcHAtcHViLTAwMDAwMDAwMDAwMDAwMDB+MDAwMDAw";
  std::string adBarUnitId = "cW0tdGVzdC1hcHAtcHViLTAwMDAwMDAwMDAwMDAwMDAvMDAwMDAx";
  std::string adInterstitialUnitId = "cW0tdGVzdC1hcHAtcHViLTAwMDAwMDAwMDAwMDAwMDAvMDAwMDAy";
  std::string adRewardVideoUnitId = "cW0tdGVzdC1hcHAtcHViLTAwMDAwMDAwMDAwMDAwMDAvMDAwMDAz";
  std::string gameId = "MTIzNDU2Nw==";
  // The product's number in the other mobile platform's store.
  std::string appleId = "0000000000";
  // Base64 text of the publisher's server address.
  std::string serverAddress = "aHR0cHM6Ly9hZHMucXVlbGxtYXJrLmludmFsaWQv";
  // Appended by Md5Digest::MD5Encode: an underscore and nine lower-case letters.
  std::string digestSuffix = "_quellmark";
  // Store ids: this game's application id and the developer's page.
  std::string bundleId = "com.orvanta.quellmarkfen";
  std::string developerId = "brennoval";

  // The file's values, or (one log line naming the file and what is wrong) every default when
  // it is missing, not valid, or has a field that is not a text. A store id is taken as it
  // stands: the store link checks it before opening anything.
  static PublisherConfig Read(const std::filesystem::path& file);
  // The file's values, or nothing with `error` set ("<file>: what is wrong"), for Read and the
  // data checks.
  static std::optional<PublisherConfig> Parse(const std::filesystem::path& file,
                                              std::string& error);
  // The values of the current engine's assets folder, read on first use and kept for the run.
  static const PublisherConfig& Shared();
  // Drops the kept values so that the next Shared() reads again (tests).
  static void ForgetShared();

  // A store id that may go into a store URL: [A-Za-z0-9_.]+.
  static bool IsStoreId(std::string_view id);
};

}  // namespace qm::game

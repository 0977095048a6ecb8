/*
 * Gathers static helpers that need no component: store ids and pages, first-run preference values,
 * Base64 text, the local data folder and tests of the screen's shape. The ids come from the shared
 * PublisherConfig. Helpers that need the engine ask CurrentEngine first and, when none is running,
 * return false, an empty string or nothing done, so they can be called outside a run. Base64
 * decoding goes through DecodeBase64 and then IsUtf8, and AD_SERVER uses that path to read its
 * address.
 */
#include "services/AppGlobals.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "services/PublisherConfig.h"

namespace qm::game {
namespace {

constexpr std::string_view BASE64_ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr double VERY_WIDE_RATIO = 0.46282265;  // height / width
constexpr double NEAR_SQUARE_RATIO = 0.748634;

// Gives the 6-bit value of a character, or -1 outside the alphabet. '=' also gives -1, so
// DecodeBase64 has to handle padding before it calls this.
int Base64Value(char c) {
  const std::size_t at = BASE64_ALPHABET.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The bytes of standard Base64 text (length a multiple of 4, '=' only as the last one or two
// characters); nothing when the text is not that.
std::optional<std::string> DecodeBase64(std::string_view text) {
  // Empty text passes this test and decodes to an empty string, which is a success and not
  // nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    int padding = 0;
    std::array<int, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
      const char c = text[at + i];
      // Padding counts only in the third or fourth place of the last group; an '=' elsewhere is
      // refused, by the check below or by Base64Value.
      if (c == '=' && last && i >= 2) {
        ++padding;
        v[i] = 0;
        continue;
      }
      if (padding > 0) return std::nullopt;  // a character after '='
      v[i] = Base64Value(c);
      if (v[i] < 0) return std::nullopt;
    }
    // Four 6-bit values make 24 bits, read back as three bytes, less one for each '='. "TWE=" has
    // the values 19, 22, 4 and one padding, so it gives the two bytes of "Ma".
    const unsigned group = (static_cast<unsigned>(v[0]) << 18) |
                           (static_cast<unsigned>(v[1]) << 12) |
                           (static_cast<unsigned>(v[2]) << 6) | static_cast<unsigned>(v[3]);
    bytes += static_cast<char>((group >> 16) & 0xff);
    if (padding < 2) bytes += static_cast<char>((group >> 8) & 0xff);
    if (padding < 1) bytes += static_cast<char>(group & 0xff);
  }
  return bytes;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    unsigned code = 0;
    // The lead byte sets the length. 0xc0 and 0xc1 could only begin overlong forms, and 0xf5 and
    // above would pass U+10FFFF, so they fall to the final else with the stray continuation bytes.
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xc2 && b <= 0xdf) {
      extra = 1;
      code = b & 0x1fu;
    } else if (b >= 0xe0 && b <= 0xef) {
      extra = 2;
      code = b & 0x0fu;
    } else if (b >= 0xf0 && b <= 0xf4) {
      extra = 3;
      code = b & 0x07u;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(extra) >= bytes.size()) return false;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((c & 0xc0u) != 0x80u) return false;
      code = (code << 6) | (c & 0x3fu);
    }
    // The lead byte alone does not rule out every bad form: e0 80 80 gives code 0, below 0x800; ed
    // a0 80 gives the surrogate 0xd800; f4 90 80 80 gives 0x110000.
    if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10ffff ||
        (code >= 0xd800 && code <= 0xdfff))
      return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

engine::Engine* CurrentEngine(std::string_view operation) {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) engine::Log::Debug("app", "{}: no engine is running", operation);
  return engine;
}

}  // namespace

const std::string& AppGlobals::APPLE_ID() {
  return PublisherConfig::Shared().appleId;
}
const std::string& AppGlobals::BundleId() {
  return PublisherConfig::Shared().bundleId;
}
const std::string& AppGlobals::CONSTANTS() {
  return PublisherConfig::Shared().serverAddress;
}

std::string AppGlobals::APP_URL() {
  return "https://play.google.com/store/apps/details?id=" + BundleId();
}

const std::string& AppGlobals::AD_SERVER() {
  static std::string decoded;  // the cache of CONSTANTS, filled on the first read
  // Only a non-empty result is kept, so after a failed decode the next call tries again.
  if (decoded.empty()) decoded = Base64ToString(CONSTANTS());
  return decoded;
}

bool AppGlobals::OpenStorePage(std::string_view prefix, const std::string& id) {
  engine::Engine* engine = CurrentEngine("store page");
  if (!engine) return false;
  // The id is joined to the prefix without any escaping, so it must match the store id form before
  // a URL is built from it.
  QM_FAIL_IF_V(!PublisherConfig::IsStoreId(id), false, "app",
               "the store id in {} is not of the form [A-Za-z0-9_.]+: no store page opened",
               PublisherConfig::FILE_NAME);
  return engine->Service<engine::Platform>().OpenUrl(std::string(prefix) + id);
}

void AppGlobals::RateGame() {
  // Only a player who was sent to the store page counts as having rated.
  if (!OpenStorePage(RATE_URL_PREFIX, BundleId())) return;
  // Current() is not null here, because OpenStorePage returns true only when an engine is running.
  engine::Engine::Current()->prefs().SetInt(rateUsKey, 1);
}

void AppGlobals::MoreGame() {
  OpenStorePage(DEVELOPER_URL_PREFIX, PublisherConfig::Shared().developerId);
}

void AppGlobals::InitLine(std::string_view name, std::string_view val, int type) {
  engine::Engine* engine = CurrentEngine("InitLine");
  if (!engine) return;
  engine::Preferences& prefs = engine->prefs();
  // A key that exists is never overwritten, so values saved earlier survive when the defaults are
  // set again at a later start.
  if (prefs.Has(name)) return;
  const char* first = val.data();
  const char* last = val.data() + val.size();
  switch (type) {
    case 2:
      prefs.SetString(name, val);
      return;
    case 1: {
      float number = 0;
      const auto [end, error] = std::from_chars(first, last, number);
      // The whole text must be the number. "12abc" parses as 12 but stops before the end, so
      // number is put back to 0 below; empty text fails with an error and also gives 0.
      if (error != std::errc() || end != last) {
        engine::Log::Debug("app", "InitLine {}: '{}' is not a number, 0 written", name, val);
        number = 0;
      }
      prefs.SetFloat(name, number);
      return;
    }
    case 0: {
      int number = 0;
      const auto [end, error] = std::from_chars(first, last, number);
      // With type 0, "1.5" stops at the point and so becomes 0, not 1. A value outside the range
      // of int also ends as 0.
      if (error != std::errc() || end != last) {
        engine::Log::Debug("app", "InitLine {}: '{}' is not a whole number, 0 written", name, val);
        number = 0;
      }
      prefs.SetInt(name, number);
      return;
    }
    default:
      prefs.SetInt(name, 0);
  }
}

std::string AppGlobals::Base64ToString(std::string_view base64Str) {
  std::optional<std::string> bytes = DecodeBase64(base64Str);
  // Both failures return an empty string, which is also the result for empty input; only the log
  // tells them apart.
  if (!bytes) {
    engine::Log::Debug("app", "Base64ToString: not Base64 text, nothing decoded");
    return {};
  }
  if (!IsUtf8(*bytes)) {
    engine::Log::Debug("app", "Base64ToString: the decoded bytes are not UTF-8 text");
    return {};
  }
  return *bytes;
}

std::string AppGlobals::StringToBase64(std::string_view str) {
  std::string text;
  text.reserve((str.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < str.size(); at += 3) {
    const std::size_t count = std::min<std::size_t>(3, str.size() - at);
    unsigned group = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
      // bits already in group.
      const unsigned byte = i < count ? static_cast<unsigned char>(str[at + i]) : 0u;
      group = (group << 8) | byte;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      // A group of count bytes gives count + 1 characters and '=' for the rest. "M" gives group
      // 0x4d0000, whose first two values are 19 and 16, so the text is "TQ==".
      text += i <= count ? BASE64_ALPHABET[(group >> (18 - 6 * i)) & 0x3fu] : '=';
    }
  }
  return text;
}

std::string AppGlobals::GetLocalDataPath() {
  engine::Engine* engine = CurrentEngine("GetLocalDataPath");
  if (!engine) return {};
  const std::filesystem::path& dataDir = engine->Service<engine::Platform>().userDataDir();
  if (dataDir.empty()) {
    engine::Log::Debug("app", "GetLocalDataPath: this run keeps no data folder");
    return {};
  }
  const std::filesystem::path folder = dataDir / DATA_FOLDER;
  std::error_code error;
  // The result is not used, because create_directories returns false when the folder already
  // exists; the error code and the directory test decide instead.
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    engine::Log::Debug("app", "GetLocalDataPath: {} cannot be made ({})", folder.string(),
                       error.message());
    return {};
  }
  return folder.string();
}

bool AppGlobals::isiPhone8() {
  engine::Engine* engine = CurrentEngine("isiPhone8");
  if (!engine) return false;
  const engine::Screen& screen = engine->Service<engine::Screen>();
  // The test is on shape alone, height over width. 2436 x 1125 gives 0.4618 and passes, 1920 x
  // 1080 gives 0.5625 and does not. The cast comes before the division, which would otherwise give
  // 0 for a wide screen if both sizes are integers.
  return static_cast<double>(screen.height()) / screen.width() < VERY_WIDE_RATIO;
}

bool AppGlobals::isIPad() {
  engine::Engine* engine = CurrentEngine("isIPad");
  if (!engine) return false;
  const engine::Screen& screen = engine->Service<engine::Screen>();
  // 1024 x 768 gives 0.75 and passes. Ratios between the two limits, such as 0.5625, fail both
  // tests.
  return static_cast<double>(screen.height()) / screen.width() >= NEAR_SQUARE_RATIO;
}

}  // namespace qm::game

#pragma once
// The game's in-house utility library: the application's identity and store ids, the two
// store links (rate this game, the developer's other games), preference defaults, Base64 text,
// the library's data folder and the screen-shape tests the menus adapt their layout to. All
// operations are class-level and act on the current engine (Engine::Current()); without one
// they do nothing and say so in a log line.
//
// The store and server ids come from the publisher file (PublisherConfig.h). A store URL opens
// only for an id of the form [A-Za-z0-9_.]+, so the file can never make the platform open
// something other than a store page.
#include <string>
#include <string_view>

namespace qm::game {

class AppGlobals {
 public:
  static constexpr std::string_view version = "1.0";
  static constexpr std::string_view taptapId = "";  // no page in that store
  static constexpr std::string_view rateUsKey = "rate_us";
  static constexpr std::string_view RATE_URL_PREFIX = "market://details?id=";
  static constexpr std::string_view DEVELOPER_URL_PREFIX = "market://developer?id=";
  static constexpr std::string_view DATA_FOLDER = "mirelune.data/";

  // From the publisher file: the product's number in the other platform's store, this game's
  // application id ("com.orvanta.quellmarkfen"), the Base64 server address.
  static const std::string& APPLE_ID();
  static const std::string& BundleId();
  static const std::string& CONSTANTS();
  // The store's web page of this game.
  static std::string APP_URL();
  static std::string_view GameTitle() { return "Quellmark"; }
  // The server address behind CONSTANTS, decoded on the first read and kept.
  static const std::string& AD_SERVER();

  // Opens this game's store page and writes "rate_us" = 1 (nothing when the page cannot open).
  static void RateGame();
  // Opens the developer's page in the store.
  static void MoreGame();
  // Writes a preference default when the key is absent: type 2 the text, 1 the float, 0 the
  // int parsed from val (a text that is not a number writes 0, with a log line), any other
  // type the int 0.
  static void InitLine(std::string_view name, std::string_view val, int type);

  // Standard Base64 (with padding) of the UTF-8 bytes, and back. A text that is not Base64, or
  // whose bytes are not UTF-8, decodes to "" with a log line.
  static std::string Base64ToString(std::string_view base64Str);
  static std::string StringToBase64(std::string_view str);

  // <player's data folder>/mirelune.data/, made when missing; "" (with a log line) when the run
  // keeps no data folder or the folder cannot be made.
  static std::string GetLocalDataPath();

  // Screen shape, from the screen's pixels as it is held now: height / width below 0.46282265
  // (wider than about 2.16 : 1), and at least 0.748634 (about 4 : 3 or squarer).
  static bool isiPhone8();
  static bool isIPad();

 private:
  static bool OpenStorePage(std::string_view prefix, const std::string& id);
};

}  // namespace qm::game

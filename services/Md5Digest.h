#pragma once
// MD5 digests of text as 32 lower-case hex digits, from the game's in-house library. MD5 is a
// checksum here, not a protection: anyone can compute it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qm::game {

class Md5Digest {
 public:
  // MD5 of the UTF-8 bytes of the text / of the bytes.
  static std::string MD5Sum(std::string_view strToEncrypt);
  static std::string MD5Sum(std::span<const std::uint8_t> bytes);
  // The characters (code points, so UTF-8 text stays UTF-8) in reverse order.
  static std::string Reverse(std::string_view text);
  // MD5Sum of str, then Reverse(str), then the publisher's suffix; nothing for no text.
  static std::optional<std::string> MD5Encode(const std::optional<std::string>& str);
};

}  // namespace qm::game

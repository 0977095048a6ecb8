/*
 * Computes MD5 in memory and offers it as hex text. Both MD5Sum forms end in the byte version,
 * which turns the sixteen bytes from Md5 into digits. MD5Encode joins the text, its reversal and
 * the publisher's suffix and hashes the result, so another suffix gives other digests for the same
 * text. No state is kept here between calls.
 */
#include "services/Md5Digest.h"

#include <array>
#include <cstring>
#include <vector>

#include "services/PublisherConfig.h"

namespace qm::game {
namespace {

// The digest of the message as the standard describes it: 64-byte blocks, four rounds of
// sixteen steps, little-endian words.
std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> message) {
  static constexpr std::array<std::uint32_t, 64> K = {
      0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
      0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
      0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
      0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
      0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
      0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
      0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
      0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
      0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
      0xeb86d391};
  // Left rotation of each step. The counts run from 4 to 23, so neither shift in the rotation
  // below reaches 0 or 32, and 32 would be undefined for a 32-bit word.
  static constexpr std::array<int, 64> SHIFT = {
      7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
      14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
      4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

  std::vector<std::uint8_t> data(message.begin(), message.end());
  // Taken from the message before padding, in bits: 3 bytes give 24.
  const std::uint64_t bitLength = static_cast<std::uint64_t>(message.size()) * 8;
  // The 0x80 byte is added even when the message already fills a block. Zeros then leave room for
  // the eight length bytes: 3 bytes take 52 zeros and make one block of 64, while 56 bytes no
  // longer fit and grow to 128.
  data.push_back(0x80);
  while (data.size() % 64 != 56)
    data.push_back(0);
  for (int i = 0; i < 8; ++i)
    data.push_back(static_cast<std::uint8_t>(bitLength >> (8 * i)));

  std::uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
  for (std::size_t block = 0; block < data.size(); block += 64) {
    std::array<std::uint32_t, 16> m{};
    for (std::size_t i = 0; i < 16; ++i) {
      const std::uint8_t* p = &data[block + 4 * i];
      // Building the word from single bytes gives the same value whatever the byte order of the
      // machine.
      m[i] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
             (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::uint32_t a = a0, b = b0, c = c0, d = d0;
    for (std::size_t i = 0; i < 64; ++i) {
      std::uint32_t f = 0;
      std::size_t g = 0;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        // The word order differs by round: step 17 reads word (85 + 1) % 16 = 6.
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // Computed before a is overwritten. The unsigned sum wraps at 32 bits, as MD5 requires.
      const std::uint32_t sum = a + f + K[i] + m[g];
      a = d;
      d = c;
      c = b;
      b = b + ((sum << SHIFT[i]) | (sum >> (32 - SHIFT[i])));
    }
    // The block's result is added to the running state, which the next block starts from, so
    // blocks must be taken in order.
    a0 += a;
    b0 += b;
    c0 += c;
    d0 += d;
  }
  std::array<std::uint8_t, 16> digest{};
  const std::array<std::uint32_t, 4> words = {a0, b0, c0, d0};
  // Lowest byte first: the word 0x67452301 would come out as 01 23 45 67.
  for (std::size_t w = 0; w < 4; ++w)
    for (std::size_t i = 0; i < 4; ++i)
      digest[4 * w + i] = static_cast<std::uint8_t>(words[w] >> (8 * i));
  return digest;
}

// Length of the UTF-8 sequence a lead byte starts (1 for a byte that starts none).
std::size_t SequenceLength(unsigned char lead) {
  // The bytes 0xc0, 0xc1 and those above 0xf4 cannot start valid UTF-8, so they count as single
  // bytes, as stray continuation bytes do.
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  return 1;
}

}  // namespace

std::string Md5Digest::MD5Sum(std::span<const std::uint8_t> bytes) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t byte : Md5(bytes)) {
    text += HEX[byte >> 4];
    text += HEX[byte & 15];
  }
  return text;  // always 32 digits: every byte gives two
}

std::string Md5Digest::MD5Sum(std::string_view strToEncrypt) {
  return MD5Sum(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(strToEncrypt.data()), strToEncrypt.size()));
}

std::string Md5Digest::Reverse(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
    // A sequence cut off by the end, or holding a wrong continuation byte, is taken as one byte.
    // Malformed text is thus reversed without reading past its end, and the result keeps its
    // length.
    if (at + length > text.size()) length = 1;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[at + k]) & 0xc0u) != 0x80u) length = 1;
    characters.push_back(text.substr(at, length));
    at += length;
  }
  std::string reversed;
  reversed.reserve(text.size());
  for (auto it = characters.rbegin(); it != characters.rend(); ++it)
    reversed += *it;
  return reversed;
}

std::optional<std::string> Md5Digest::MD5Encode(const std::optional<std::string>& str) {
  // No text gives no digest, whereas an empty text gives the digest of the suffix alone.
  if (!str) return std::nullopt;
  return MD5Sum(*str + Reverse(*str) + PublisherConfig::Shared().digestSuffix);
}

}  // namespace qm::game

#pragma once
// The ad networks' identifiers, each kept as Base64 text from the publisher file
// (PublisherConfig.h) and decoded on first use. Base64 is an encoding, not a protection.
// SafeInt is the library's integer masked by a random offset (no part of the game stores
// values in it).
#include <optional>
#include <string>
#include <string_view>

namespace qm::game {

// A text kept as Base64 and decoded once, on the first read of RawValue.
class EncryptVal {
 public:
  std::string mEncryptVal;  // Base64 text
  std::string mRawVal;      // the decoded text; empty until the first read

  EncryptVal() = default;
  EncryptVal(std::string _encryptVal, std::string _rawVal)
      : mEncryptVal(std::move(_encryptVal)), mRawVal(std::move(_rawVal)) {}

  // Decodes mEncryptVal while mRawVal is empty (a text that is not Base64 reads as "", with a
  // log line, and is decoded again on the next read).
  const std::string& RawValue();
};

// The shared instance, made on the first access from the publisher file and kept for the run.
class AdConf {
 public:
  EncryptVal appId;
  EncryptVal adBarUnitId;
  EncryptVal adInterstitialUnitId;
  EncryptVal adRewardVideoUnitId;
  EncryptVal gameId;

  static AdConf& Instance();
  // Drops the shared instance so that the next access reads the publisher file again (tests).
  static void Forget();
};

class SafeInt {
 public:
  SafeInt(int value = 0);  // NOLINT: an int reads as a SafeInt, like the library's

  int GetValue() const {
    return static_cast<int>(static_cast<unsigned>(value) - static_cast<unsigned>(offset));
  }
  operator int() const { return GetValue(); }  // NOLINT
  std::string ToString() const { return std::to_string(GetValue()); }
  void Dispose() { offset = value = 0; }

  friend SafeInt operator+(const SafeInt& a, const SafeInt& b) {
    return SafeInt(a.GetValue() + b.GetValue());
  }
  SafeInt& operator++() { return *this = SafeInt(GetValue() + 1); }
  SafeInt& operator--() { return *this = SafeInt(GetValue() - 1); }
  SafeInt operator++(int) {
    SafeInt before = *this;
    ++*this;
    return before;
  }
  SafeInt operator--(int) {
    SafeInt before = *this;
    --*this;
    return before;
  }

  int offset = 0;  // the random mask, -100000..99999
  int value = 0;   // the held integer plus offset (wrapping like the library's int)
};

}  // namespace qm::game

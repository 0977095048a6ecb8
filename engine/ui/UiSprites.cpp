/*
 * Resolves sprite names to Sprite records and remembers every outcome. The constructor fills
 * sprites_ from the JSON list; Find answers from that map first, then tries a hex colour or an
 * image file. What it finds joins sprites_, and a failed name goes to missing_, so parsing and
 * disk reads happen once per name. Register replaces an entry and clears a remembered miss.
 */
#include "engine/ui/UiSprites.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"

namespace qm::engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Skips the first character, which the caller has checked to be '#'. "#FF8000" gives 1, 128/255
// (about 0.502) and 0, and alpha stays 1 because only nine characters carry one. On failure out is
// untouched.
bool ParseHexColor(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// A PNG's width and height sit big-endian in its IHDR chunk, right after the signature.
bool ReadPngSize(const std::filesystem::path& file, glm::vec2& size) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes suffice: 8 of signature, 8 of chunk length and type, then width at 16 and height at
  // 20. A shorter file fails the read and leaves size as it was.
  std::array<unsigned char, 24> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
  static constexpr unsigned char SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (header[i] != SIGNATURE[i]) return false;
  const auto word = [&](int at) {
    return (std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
           (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]);
  };
  size = {static_cast<float>(word(16)), static_cast<float>(word(20))};
  return true;
}

}  // namespace

UiSprites::UiSprites(Engine& engine) : engine_(engine) {
  ReadList();
}

void UiSprites::ReadList() {
  const std::filesystem::path file = engine_.config().assetsDir / "ui" / "sprites.json";
  std::ifstream in(file);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed JSON comes back as a discarded value, which the next check
  // catches.
  const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.contains("sprites") || !root["sprites"].is_object()) {
    Log::Warning("ui", "{}: not a sprite list (needs a \"sprites\" object)", file.string());
    return;
  }
  for (const auto& [name, entry] : root["sprites"].items()) {
    Sprite sprite;
    sprite.name = name;
    if (entry.contains("file") && entry["file"].is_string()) {
      sprite.file = file.parent_path() / entry["file"].get<std::string>();
      // If the header can't be read, the sprite keeps its default 4 by 4 size and is still listed.
      ReadPngSize(sprite.file, sprite.size);
    }
    if (entry.contains("color") && entry["color"].is_array() && entry["color"].size() == 4) {
      const auto& c = entry["color"];
      float rgba[4];
      if (ReadFloatNumber(c[0], rgba[0]) && ReadFloatNumber(c[1], rgba[1]) &&
          ReadFloatNumber(c[2], rgba[2]) && ReadFloatNumber(c[3], rgba[3]))
        sprite.color = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    // Read after the image header, so an explicit size wins over the PNG's own.
    float w = 0, h = 0;
    if (entry.contains("size") && entry["size"].is_array() && entry["size"].size() == 2 &&
        ReadFloatNumber(entry["size"][0], w) && ReadFloatNumber(entry["size"][1], h))
      sprite.size = {w, h};
    sprites_[name] = std::move(sprite);
  }
}

void UiSprites::Register(Sprite sprite) {
  std::string name = sprite.name;
  missing_.erase(name);
  sprites_[std::move(name)] = std::move(sprite);
}

const Sprite* UiSprites::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  // Map nodes don't move, so the returned pointer stays valid as other names are added;
  // registering the same name again changes the record behind it.
  if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
  if (missing_.contains(name)) return nullptr;
  Sprite sprite;
  sprite.name = std::string(name);
  if (name.front() == '#') {
    if (ParseHexColor(name, sprite.color)) return &(sprites_[sprite.name] = sprite);
  } else {
    std::filesystem::path file = engine_.config().assetsDir / "ui" / std::string(name);
    if (!file.has_extension()) file += ".png";
    if (ReadPngSize(file, sprite.size)) {
      sprite.file = file;
      return &(sprites_[sprite.name] = sprite);
    }
  }
  Log::Debug("ui", "no sprite named '{}'", name);
  missing_[std::string(name)] = true;
  return nullptr;
}

}  // namespace qm::engine

#pragma once
// GPU textures made from image files (PNG and the other formats stb_image reads), loaded on
// first use and kept for the renderer's life. A file that is missing or unreadable is one log
// line the first time and reads as no texture after; the caller then draws its flat colour.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace qm::engine {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of the file, or 0.
  unsigned Find(const std::filesystem::path& file);
  // A texture from RGBA pixels (width × height × 4 bytes, the first row at v = 0).
  static unsigned Upload(const std::uint8_t* rgba, int width, int height, bool smooth);
  // The 1×1 white texture drawn under flat colours.
  unsigned White();
  void Clear();

 private:
  std::map<std::string, unsigned> textures_;
  unsigned white_ = 0;
};

}  // namespace qm::engine

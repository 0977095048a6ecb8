#pragma once
// The UI's font: one TrueType file (DejaVu Sans from fonts-dejavu-core, or a .ttf under
// assets/fonts/) baked once into an RGBA atlas at BAKE_PIXELS, Latin-1 glyphs. Texts of any size
// are drawn by scaling the baked quads, which is sharp enough for a HUD and costs one texture.
// Layout works in screen pixels, origin bottom-left, y up, like the rest of the UI.
#include <glm/vec2.hpp>

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiText.h"

namespace qm::engine {

class FontAtlas {
 public:
  static constexpr float BAKE_PIXELS = 48;
  static constexpr int ATLAS_SIZE = 1024;
  static constexpr int FIRST_CHAR = 32;
  static constexpr int CHAR_COUNT = 224;  // 32..255

  // The first font found: assets/fonts/*.ttf, then the system's DejaVu Sans.
  static std::filesystem::path FindFontFile(const std::filesystem::path& assetsDir);

  // False, with one log line, when the file cannot be read or baked; texts are then not drawn.
  bool Load(const std::filesystem::path& file);
  bool loaded() const { return !rgba_.empty(); }
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }

  // Width of one line of text at the pixel size, in pixels.
  float LineWidth(std::string_view line, float pixelSize) const;
  // Quads of the text laid out in the rect (several lines on '\n'), aligned as asked.
  void Layout(std::string_view text, float pixelSize, glm::vec2 rectMin, glm::vec2 rectMax,
              UiTextAlignment alignment, Color color, UiMesh& out) const;

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // atlas pixels
    float xoff, yoff, xadvance;
  };
  std::vector<Glyph> glyphs_;
  std::vector<std::uint8_t> rgba_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // baked pixels
};

}  // namespace qm::engine

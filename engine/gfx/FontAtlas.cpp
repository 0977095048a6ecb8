/*
 * Bakes one font into a texture and turns strings into textured quads. Load fills the glyph table,
 * the line metrics and the RGBA pixels, all measured at BAKE_PIXELS. Layout splits the text into
 * lines, measures each with LineWidth, and places its glyphs by scaling those baked values. Load
 * must have succeeded before Layout adds anything to the mesh.
 */
#include "engine/gfx/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace qm::engine {
namespace {

// Text is UTF-8; the atlas holds Latin-1, so other characters show as '?'.
std::vector<int> Decode(std::string_view text) {
  std::vector<int> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int code = '?';
    std::size_t length = 1;
    if (c < 0x80) {
      code = c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
      // Five bits come from the first byte and six from the second: C3 A9 gives (3 << 6) | 0x29 =
      // 233, which is é.
      code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
      length = 2;
    } else if ((c & 0xF0) == 0xE0) {
      // The code stays '?', and the length skips the whole sequence so that it yields one '?' and
      // not three.
      length = 3;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
    }
    out.push_back(code);
    i += length;
  }
  return out;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // Runs one step past the last character so that the final line is stored too. "a\n" gives "a"
  // and an empty line; the views point into the caller's text.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

}  // namespace

std::filesystem::path FontAtlas::FindFontFile(const std::filesystem::path& assetsDir) {
  std::error_code ec;
  const std::filesystem::path fonts = assetsDir / "fonts";
  if (std::filesystem::is_directory(fonts, ec)) {
    // Directory order is unspecified, so with several .ttf files the one picked may differ between
    // machines. The extension match is case-sensitive.
    for (const auto& entry : std::filesystem::directory_iterator(fonts, ec))
      if (entry.path().extension() == ".ttf") return entry.path();
  }
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool FontAtlas::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened yields no bytes and is caught by the empty check.
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (data.empty()) {
    Log::Warning("render",
                 "{}: the UI font cannot be read; texts are not drawn (install "
                 "fonts-dejavu-core)",
                 file.string());
    return false;
  }
  std::vector<unsigned char> coverage(ATLAS_SIZE * ATLAS_SIZE);
  std::vector<stbtt_bakedchar> baked(CHAR_COUNT);
  if (stbtt_BakeFontBitmap(data.data(), 0, BAKE_PIXELS, coverage.data(), ATLAS_SIZE, ATLAS_SIZE,
                           FIRST_CHAR, CHAR_COUNT, baked.data()) == 0) {
    Log::Warning("render", "{}: not a TrueType font the UI can use", file.string());
    return false;
  }
  stbtt_fontinfo info;
  stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, BAKE_PIXELS);
  ascent_ = ascent * scale;
  // TrueType descent is normally negative, below the baseline; it is stored with its sign flipped
  // so that Layout can add the three metrics into a line height.
  descent_ = -descent * scale;
  lineGap_ = gap * scale;
  glyphs_.clear();
  for (const stbtt_bakedchar& c : baked)
    glyphs_.push_back(
        {float(c.x0), float(c.y0), float(c.x1), float(c.y1), c.xoff, c.yoff, c.xadvance});
  // White with the coverage as alpha, so the UI's one textured shader tints it.
  rgba_.assign(coverage.size() * 4, 255);
  for (std::size_t i = 0; i < coverage.size(); ++i)
    rgba_[i * 4 + 3] = coverage[i];
  return true;
}

float FontAtlas::LineWidth(std::string_view line, float pixelSize) const {
  // Glyph advances are in baked pixels, so text at 24 pixels uses half of each.
  const float scale = pixelSize / BAKE_PIXELS;
  float width = 0;
  for (int code : Decode(line)) {
    const int index = code - FIRST_CHAR;
    if (index >= 0 && index < static_cast<int>(glyphs_.size())) width += glyphs_[index].xadvance;
  }
  return width * scale;
}

void FontAtlas::Layout(std::string_view text, float pixelSize, glm::vec2 rectMin, glm::vec2 rectMax,
                       UiTextAlignment alignment, Color color, UiMesh& out) const {
  if (!loaded() || text.empty() || pixelSize <= 0) return;
  const float scale = pixelSize / BAKE_PIXELS;
  const float lineHeight = (ascent_ + descent_ + lineGap_) * scale;
  const std::vector<std::string_view> lines = Lines(text);
  const float blockHeight = lineHeight * lines.size();
  // The alignment values run row by row, three to a row: 5 gives column 2 and row 1, which is
  // right and middle. Reordering the enum would break this.
  const int column = static_cast<int>(alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
  // The top of the block, screen y up.
  float top = rectMax.y;
  // Centres the block: in a rect from y 0 to 100, a block 40 high gets its top at 70 and ends at
  // 30.
  if (row == 1) top = (rectMin.y + rectMax.y + blockHeight) * 0.5f;
  if (row == 2) top = rectMin.y + blockHeight;
  const float inv = 1.0f / ATLAS_SIZE;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const float width = LineWidth(lines[l], pixelSize);
    float x = rectMin.x;
    if (column == 1) x = (rectMin.x + rectMax.x - width) * 0.5f;
    if (column == 2) x = rectMax.x - width;
    // Each line hangs from its top, so the baseline sits one scaled ascent below it.
    const float baseline = top - l * lineHeight - ascent_ * scale;
    for (int code : Decode(lines[l])) {
      int index = code - FIRST_CHAR;
      if (index < 0 || index >= static_cast<int>(glyphs_.size())) index = '?' - FIRST_CHAR;
      const Glyph& g = glyphs_[index];
      // Baked offsets are y down from the baseline; the screen is y up.
      const glm::vec2 low{x + g.xoff * scale, baseline - (g.yoff + (g.y1 - g.y0)) * scale};
      const glm::vec2 high{x + (g.xoff + (g.x1 - g.x0)) * scale, baseline - g.yoff * scale};
      // Atlas rows run downwards, so the quad's low corner takes y1 and its high corner y0. A
      // glyph without width, such as a space, adds no quad but still advances x.
      if (g.x1 > g.x0)
        out.AddQuad(low, high, color, {g.x0 * inv, g.y1 * inv}, {g.x1 * inv, g.y0 * inv});
      x += g.xadvance * scale;
    }
  }
}

}  // namespace qm::engine

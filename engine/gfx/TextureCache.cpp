/*
 * Loads image files into GL textures on demand and keeps one entry per path. Find decodes a file
 * and hands the pixels to Upload; White does the same with a single pixel. Clear deletes what
 * those two made, while a texture from a direct Upload call is left to its caller.
 */
#include "engine/gfx/TextureCache.h"

#include <stb_image.h>

#include "engine/base/Log.h"
#include "engine/gfx/GlApi.h"

namespace qm::engine {

TextureCache::~TextureCache() {
  Clear();
}

void TextureCache::Clear() {
  if (!gl::DeleteTextures) return;
  for (auto& [file, texture] : textures_)
    if (texture) gl::DeleteTextures(1, &texture);
  textures_.clear();
  if (white_) gl::DeleteTextures(1, &white_);
  white_ = 0;
}

unsigned TextureCache::Upload(const std::uint8_t* rgba, int width, int height, bool smooth) {
  unsigned texture = 0;
  gl::GenTextures(1, &texture);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
  // texture would be incomplete.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return texture;
}

unsigned TextureCache::White() {
  if (!white_) {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    white_ = Upload(pixel, 1, 1, false);
  }
  return white_;
}

unsigned TextureCache::Find(const std::filesystem::path& file) {
  const std::string key = file.string();
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  int width = 0, height = 0, channels = 0;
  // UI images and textures are authored top row first; the UI's uv (0,0) is the bottom-left.
  stbi_set_flip_vertically_on_load(1);
  // The final 4 asks for RGBA whatever the file holds, which is the layout Upload expects.
  stbi_uc* pixels = stbi_load(key.c_str(), &width, &height, &channels, 4);
  unsigned texture = 0;
  if (!pixels) {
    Log::Warning("render", "{}: cannot be read as an image ({})", key, stbi_failure_reason());
  } else {
    texture = Upload(pixels, width, height, true);
    stbi_image_free(pixels);
  }
  // Failures are stored as 0, so a bad file is not decoded again before Clear.
  textures_.emplace(key, texture);
  return texture;
}

}  // namespace qm::engine

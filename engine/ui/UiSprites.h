#pragma once
// Named sprites for UI images. A name resolves, in this order, to: a sprite registered by code
// or listed in <assetsDir>/ui/sprites.json, a flat colour written "#RRGGBB" or "#RRGGBBAA",
// or an image file <assetsDir>/ui/<name>.png (its size read from the file's header).
//
//   sprites.json: {"format": "quellmark-sprites", "version": 1,
//                  "sprites": {"hud_bar": {"color": [1, 0, 0, 1], "size": [256, 32]},
//                              "logo": {"file": "logo_big.png"}}}
#include <glm/vec2.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/EngineService.h"
#include "engine/math/Color.h"

namespace qm::engine {

class Engine;

struct Sprite {
  std::string name;
  std::filesystem::path file;  // empty for a flat colour
  glm::vec2 size{4, 4};        // pixels
  Color color = Color::White;  // the flat colour (white for images)
  bool flat() const { return file.empty(); }
};

class UiSprites : public EngineService {
 public:
  explicit UiSprites(Engine& engine);

  void Register(Sprite sprite);
  // Null, with one log line per name, for a name nothing resolves.
  const Sprite* Find(std::string_view name);

 private:
  void ReadList();

  Engine& engine_;
  std::map<std::string, Sprite, std::less<>> sprites_;
  std::map<std::string, bool, std::less<>> missing_;
};

}  // namespace qm::engine

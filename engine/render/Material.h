#pragma once
// How a renderer's surface looks: a colour, a main texture by name with its offset and scale
// (texture coordinates), and named float and colour properties that shaders and game code
// read ("_Tint", "_Glossiness"...). Headless it only holds the values.
#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace qm::engine {

struct MaterialFloat {
  std::string name;
  float value = 0;
  void VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("value", value);
  }
};

struct MaterialColor {
  std::string name;
  Color value;
  void VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("value", value);
  }
};

struct Material {
  std::string name;
  Color color;
  std::string mainTexture;
  glm::vec2 mainTextureOffset{0, 0};
  glm::vec2 mainTextureScale{1, 1};
  std::vector<MaterialFloat> floats;
  std::vector<MaterialColor> colors;

  bool HasFloat(std::string_view property) const;
  float GetFloat(std::string_view property, float fallback = 0) const;
  void SetFloat(std::string_view property, float value);
  bool HasColor(std::string_view property) const;
  Color GetColor(std::string_view property, Color fallback = Color::White) const;
  void SetColor(std::string_view property, Color value);

  void VisitFields(FieldVisitor& v);
};

}  // namespace qm::engine

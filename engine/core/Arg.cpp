/*
 * Reads one stored value as whatever type the caller wants. Int, Float and Bool convert among each
 * other, while strings and objects are read only as themselves. ConvertsTo states the same rule,
 * so a mismatch can be found before a getter falls back.
 */
#include "engine/core/Arg.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"

namespace qm::engine {

// Held through a Ref, which AsObject and Describe test for null before use.
Arg::Arg(SceneObject* v) : value_(Ref<SceneObject>(v)) {}

int Arg::AsInt(int fallback) const {
  switch (kind()) {
    case ArgKind::Int:
      return std::get<int>(value_);
    case ArgKind::Float: {
      // Truncated towards zero like a cast, but saturating at int's ends: a cast of 3e9 or NaN
      // is undefined.
      const float number = std::get<float>(value_);
      // NaN fails both range tests below and would reach the cast.
      if (std::isnan(number)) return fallback;
      constexpr float TWO_TO_31 = 2147483648.0f;
      // As a float, int's maximum rounds up to 2^31, so the test is >=. The lower end, -2^31, is a
      // valid int, hence the strict < there. Between them 2.9 gives 2 and -2.9 gives -2.
      if (number >= TWO_TO_31) return std::numeric_limits<int>::max();
      if (number < -TWO_TO_31) return std::numeric_limits<int>::min();
      return static_cast<int>(number);
    }
    case ArgKind::Bool:
      return std::get<bool>(value_) ? 1 : 0;
    default:
      return fallback;
  }
}

float Arg::AsFloat(float fallback) const {
  switch (kind()) {
    case ArgKind::Int:
      return static_cast<float>(std::get<int>(value_));
    case ArgKind::Float:
      return std::get<float>(value_);
    case ArgKind::Bool:
      return std::get<bool>(value_) ? 1.0f : 0.0f;
    default:
      return fallback;
  }
}

bool Arg::AsBool(bool fallback) const {
  switch (kind()) {
    case ArgKind::Int:
      return std::get<int>(value_) != 0;
    case ArgKind::Float:
      // 0.5 is true here although AsInt reads it as 0.
      return std::get<float>(value_) != 0;
    case ArgKind::Bool:
      return std::get<bool>(value_);
    default:
      return fallback;
  }
}

std::string Arg::AsString() const {
  // Numbers are not formatted, they give an empty string; Describe is the one that prints every
  // kind.
  if (kind() == ArgKind::String) return std::get<std::string>(value_);
  return {};
}

SceneObject* Arg::AsObject() const {
  if (kind() == ArgKind::Object) return std::get<Ref<SceneObject>>(value_).get();
  return nullptr;
}

bool Arg::ConvertsTo(ArgKind parameter) const {
  if (parameter == ArgKind::None) return true;  // an unused argument is dropped
  const bool number = kind() == ArgKind::Int || kind() == ArgKind::Float || kind() == ArgKind::Bool;
  const bool numberParameter =
      parameter == ArgKind::Int || parameter == ArgKind::Float || parameter == ArgKind::Bool;
  if (number && numberParameter) return true;
  // Other kinds must match exactly: an Int does not fit a String parameter, nor does an empty
  // argument fit an Int.
  return kind() == parameter;
}

std::string Arg::Describe() const {
  switch (kind()) {
    case ArgKind::None:
      return "nothing";
    case ArgKind::Int:
      return fmt::format("{}", std::get<int>(value_));
    case ArgKind::Float:
      return fmt::format("{}", std::get<float>(value_));
    case ArgKind::Bool:
      return std::get<bool>(value_) ? "true" : "false";
    case ArgKind::String:
      return fmt::format("\"{}\"", std::get<std::string>(value_));
    case ArgKind::Object: {
      SceneObject* object = AsObject();
      // A null reference gets this text too.
      return object ? fmt::format("object '{}'", object->name) : "a destroyed object";
    }
  }
  return {};
}

}  // namespace qm::engine

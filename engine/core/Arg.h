#pragma once
// The optional argument of a message, a delayed call, a named routine, a UI binding or an
// animation event: nothing, a whole number, a real number, a text or a scene object.
#include <string>
#include <variant>

#include "engine/core/Ref.h"

namespace qm::engine {

class SceneObject;

enum class ArgKind { None, Int, Float, Bool, String, Object };

class Arg {
 public:
  Arg() = default;
  Arg(int v) : value_(v) {}
  Arg(float v) : value_(v) {}
  Arg(double v) : value_(static_cast<float>(v)) {}
  Arg(bool v) : value_(v) {}
  Arg(std::string v) : value_(std::move(v)) {}
  Arg(const char* v) : value_(std::string(v)) {}
  Arg(SceneObject* v);  // out of line: SceneObject is incomplete here
  Arg(Ref<SceneObject> v) : value_(v) {}

  ArgKind kind() const { return static_cast<ArgKind>(value_.index()); }
  bool empty() const { return kind() == ArgKind::None; }

  // Numbers convert between int, float and bool; a text or an object reads as the default.
  int AsInt(int fallback = 0) const;
  float AsFloat(float fallback = 0) const;
  bool AsBool(bool fallback = false) const;
  std::string AsString() const;
  SceneObject* AsObject() const;
  // Whether a value of this kind can be handed to a parameter of the given kind.
  bool ConvertsTo(ArgKind parameter) const;
  std::string Describe() const;

 private:
  std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>> value_;
};

}  // namespace qm::engine

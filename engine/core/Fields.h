#pragma once
// Declared fields. Each component class lists its serialisable fields once, in VisitFields,
// with their defaults in the declarations; the same list serves the scene loader, CreateCopy
// and the state dump:
//
//   float speed = 4;
//   void VisitFields(FieldVisitor& v) override { Base::VisitFields(v); v.Field("speed", speed); }
//
// Supported: bool, int, float, double, std::string, glm vectors and quaternions, Color, enums
// with names, Ref<SceneObject> and Ref<SomeComponent>, std::vector of any of these, and nested
// structs that have their own VisitFields.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace qm::engine {

class SceneObject;
class FieldVisitor;

enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Vec2,
  Vec3,
  Vec4,
  Quat,
  Color,
  Enum,
  Ref,
  List,
  Struct
};

// What a reference field may point at, and where its handle lives.
struct RefTraits {
  bool toObject;         // Ref<SceneObject>; otherwise a component reference
  const char* typeName;  // for messages
  bool (*accepts)(Tracked* target);
  Handle* (*slot)(void* field);
};

struct ListTraits {
  std::size_t (*size)(const void* list);
  void (*resize)(void* list, std::size_t size);
  void (*visitElement)(void* list, std::size_t index, FieldVisitor& visitor);
};

struct EnumTraits {
  std::span<const std::string_view> names;  // value i is names[i]
  int (*get)(const void* field);
  void (*set)(void* field, int value);
};

// The values a number field (or each part of a vector field) takes: a value outside is refused
// when a file is read, so no library (physics, navigation) ever sees it.
struct FieldRange {
  double min;
  double max;
};

struct FieldInfo {
  std::string_view name;
  FieldKind kind;
  void* ptr;
  const RefTraits* ref = nullptr;
  const ListTraits* list = nullptr;
  const EnumTraits* enumeration = nullptr;
  void (*visitStruct)(void* value, FieldVisitor& visitor) = nullptr;
  std::optional<FieldRange> range = std::nullopt;  // none: any value of the type
};

template <class T>
concept VisitableStruct = requires(T& value, FieldVisitor& visitor) {
  value.VisitFields(visitor);
};

// Enums name their values through a free function found by argument lookup:
//   std::span<const std::string_view> FieldEnumNames(MyEnum);
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { FieldEnumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const FieldInfo& field) = 0;

  void Field(std::string_view name, bool& v) { Visit({name, FieldKind::Bool, &v}); }
  void Field(std::string_view name, int& v) { Visit({name, FieldKind::Int, &v}); }
  void Field(std::string_view name, float& v) { Visit({name, FieldKind::Float, &v}); }
  void Field(std::string_view name, double& v) { Visit({name, FieldKind::Double, &v}); }
  void Field(std::string_view name, std::string& v) { Visit({name, FieldKind::String, &v}); }
  void Field(std::string_view name, glm::vec2& v) { Visit({name, FieldKind::Vec2, &v}); }
  void Field(std::string_view name, glm::vec3& v) { Visit({name, FieldKind::Vec3, &v}); }
  void Field(std::string_view name, glm::vec4& v) { Visit({name, FieldKind::Vec4, &v}); }
  void Field(std::string_view name, glm::quat& v) { Visit({name, FieldKind::Quat, &v}); }
  void Field(std::string_view name, Color& v) { Visit({name, FieldKind::Color, &v}); }

  // A number or vector with the values it may take: v.Field("radius", radius, {0.01, 100}).
  void Field(std::string_view name, int& v, const FieldRange& range) {
    Ranged({name, FieldKind::Int, &v}, range);
  }
  void Field(std::string_view name, float& v, const FieldRange& range) {
    Ranged({name, FieldKind::Float, &v}, range);
  }
  void Field(std::string_view name, double& v, const FieldRange& range) {
    Ranged({name, FieldKind::Double, &v}, range);
  }
  void Field(std::string_view name, glm::vec2& v, const FieldRange& range) {
    Ranged({name, FieldKind::Vec2, &v}, range);
  }
  void Field(std::string_view name, glm::vec3& v, const FieldRange& range) {
    Ranged({name, FieldKind::Vec3, &v}, range);
  }

  template <NamedEnum E>
  void Field(std::string_view name, E& v) {
    static const EnumTraits traits{
        FieldEnumNames(E{}),
        [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); },
        [](void* p, int value) { *static_cast<E*>(p) = static_cast<E>(value); }};
    Visit({name, FieldKind::Enum, &v, nullptr, nullptr, &traits});
  }

  template <class T>
  void Field(std::string_view name, Ref<T>& v) {
    static const RefTraits traits{
        std::is_same_v<T, SceneObject>, TypeLabel<T>(),
        [](Tracked* target) { return dynamic_cast<T*>(target) != nullptr; },
        [](void* p) { return &static_cast<Ref<T>*>(p)->handleSlot(); }};
    Visit({name, FieldKind::Ref, &v, &traits});
  }

  template <class T>
  void Field(std::string_view name, std::vector<T>& v) {
    static const ListTraits traits{
        [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); },
        [](void* p, std::size_t n) { static_cast<std::vector<T>*>(p)->resize(n); },
        [](void* p, std::size_t i, FieldVisitor& visitor) {
          visitor.Field("", (*static_cast<std::vector<T>*>(p))[i]);
        }};
    Visit({name, FieldKind::List, &v, nullptr, &traits});
  }

  template <VisitableStruct S>
  void Field(std::string_view name, S& v) {
    Visit({name, FieldKind::Struct, &v, nullptr, nullptr, nullptr,
           [](void* p, FieldVisitor& visitor) { static_cast<S*>(p)->VisitFields(visitor); }});
  }

 private:
  void Ranged(FieldInfo field, const FieldRange& range) {
    field.range = range;
    Visit(field);
  }

  template <class T>
  static const char* TypeLabel() {
    if constexpr (requires { T::StaticTypeName(); }) {
      return T::StaticTypeName();
    } else {
      return "object";
    }
  }
};

// Collects the fields a visit reports, in order; the copy and the loader walk them.
class FieldList : public FieldVisitor {
 public:
  std::vector<FieldInfo> fields;
  void Visit(const FieldInfo& field) override { fields.push_back(field); }
};

}  // namespace qm::engine

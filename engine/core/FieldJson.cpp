/*
 * Converts declared fields to and from JSON by switching on each field's kind and casting its
 * untyped pointer to the matching C++ type, so kind and pointer must agree. Reading goes from
 * ReadObject, which matches keys to fields, into ReadValue, which calls itself for list elements
 * and struct members and lengthens the path used in error messages. References are not resolved
 * here: ReadValue queues them in the caller's list with the address of the field, which must stay
 * in place until they are resolved. Writing follows the same recursion and needs no reader.
 */
#include "engine/core/FieldJson.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/JsonFile.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"

namespace qm::engine {

using json = nlohmann::json;

namespace {

// Fills a local buffer first and copies at the end, so a bad third part leaves out as it was. The
// buffer holds four floats, so count must not exceed 4.
bool ReadFloats(const json& value, float* out, std::size_t count) {
  if (!value.is_array() || value.size() != count) return false;
  float read[4];
  for (std::size_t i = 0; i < count; ++i)
    if (!ReadFloatNumber(value[i], read[i])) return false;
  std::copy(read, read + count, out);
  return true;
}

// "from 0.01 to 100", in the shortest form that reads back.
std::string RangeText(const FieldRange& range) {
  return fmt::format("from {} to {}", range.min, range.max);
}

// The first of `count` floats outside the range, or -1.
int OutOfRange(const float* values, std::size_t count, const FieldRange& range) {
  for (std::size_t i = 0; i < count; ++i)
    if (values[i] < range.min || values[i] > range.max) return static_cast<int>(i);
  return -1;
}

// Returns -1 for anything that is not a hex digit, since 0 is a valid digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Alpha is optional in both the text and the array form and defaults to 1. Array channels are
// taken as they are, with no clamp to 0..1. The colour is assigned only once every channel has
// been read.
bool ReadColor(const json& value, Color& out) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // Each channel is the pair of digits at 1 + 2i. "#ff8000" has 7 characters, so i runs from 0
    // to 2 and gives 255/255 = 1, 128/255 = about 0.502 and 0; a 9-character text adds a fourth
    // pair for alpha.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
      const int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
      if (hi < 0 || lo < 0) return false;
      channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  float channels[4] = {1, 1, 1, 1};
  // The empty branch is the success case for three parts: channels[3] keeps its 1. Everything else
  // must read as exactly four numbers.
  if (value.is_array() && value.size() == 3 && ReadFloats(value, channels, 3)) {
  } else if (!ReadFloats(value, channels, 4)) {
    return false;
  }
  out = Color{channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

// The keys in the JSON drive the loop, so a field the object does not mention keeps its current
// value, normally its default. Reading stops at the first error, and fields written before it stay
// written.
bool FieldJsonReader::ReadObject(const FieldList& fields, const json& object, std::string& error) {
  for (const auto& [key, value] : object.items()) {
    const FieldInfo* field = nullptr;
    for (const FieldInfo& candidate : fields.fields) {
      if (candidate.name == key) {
        field = &candidate;
        break;
      }
    }
    if (!field) {
      error = fmt::format("unknown field '{}'", key);
      return false;
    }
    if (!ReadValue(*field, value, key, error)) return false;
  }
  return true;
}

// Numbers, vectors and texts are checked in full before the field is touched. Lists and structs
// are filled part by part, so a failure inside one leaves the earlier parts changed. The path
// names the exact place, such as "points[2].speed".
bool FieldJsonReader::ReadValue(const FieldInfo& field, const json& value, const std::string& path,
                                std::string& error) {
  auto fail = [&](const char* expected) {
    error = fmt::format("field '{}': expected {}", path, expected);
    return false;
  };
  auto outOfRange = [&](const FieldRange& range, const std::string& text) {
    error = fmt::format("field '{}': must be {}, not {}", path, RangeText(range), text);
    return false;
  };
  // A vector's parts, read, then each held to the field's range.
  auto readVector = [&](float* out, std::size_t count, const char* expected) {
    // The parts wait in a local array until the range check has passed. With a range of 0 to 10,
    // [1, 20, 3] gives index 1, the message quotes 20 as the file wrote it, and the field is
    // unchanged.
    float read[4];
    if (!ReadFloats(value, read, count)) return fail(expected);
    if (field.range) {
      const int bad = OutOfRange(read, count, *field.range);
      if (bad >= 0) return outOfRange(*field.range, value[static_cast<std::size_t>(bad)].dump());
    }
    std::copy(read, read + count, out);
    return true;
  };
  switch (field.kind) {
    case FieldKind::Bool:
      if (!value.is_boolean()) return fail("true or false");
      *static_cast<bool*>(field.ptr) = value.get<bool>();
      return true;
    case FieldKind::Int: {
      // The JSON type decides, not the value: 2 is accepted, 2.0 is refused.
      if (!value.is_number_integer()) return fail("a whole number");
      // Without a declared range the limits of int apply, so 3000000000 is reported as out of
      // range instead of wrapping. A declared range is cast to int below, so its bounds must fit
      // in one.
      const FieldRange range = field.range.value_or(
          FieldRange{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()});
      int number = 0;
      if (!ReadWholeNumber(value, static_cast<int>(range.min), static_cast<int>(range.max), number))
        return outOfRange(range, value.dump());
      *static_cast<int*>(field.ptr) = number;
      return true;
    }
    case FieldKind::Float: {
      if (!value.is_number()) return fail("a number");
      float number = 0;
      // A JSON number can be fine as a double and still too large for a float, such as 1e39, so
      // this case has its own message.
      if (!ReadFloatNumber(value, number))
        return fail("a number a float holds (at most 3.4e38 either way)");
      if (field.range && OutOfRange(&number, 1, *field.range) >= 0)
        return outOfRange(*field.range, value.dump());
      *static_cast<float*>(field.ptr) = number;
      return true;
    }
    case FieldKind::Double: {
      if (!value.is_number()) return fail("a number");
      double number = 0;
      if (!ReadFiniteNumber(value, number)) return fail("a finite number");
      if (field.range && (number < field.range->min || number > field.range->max))
        return outOfRange(*field.range, value.dump());
      *static_cast<double*>(field.ptr) = number;
      return true;
    }
    case FieldKind::String:
      if (!value.is_string()) return fail("a text");
      *static_cast<std::string*>(field.ptr) = value.get<std::string>();
      return true;
    case FieldKind::Vec2:
      return readVector(&(*static_cast<glm::vec2*>(field.ptr))[0], 2, "[x, y]");
    case FieldKind::Vec3:
      return readVector(&(*static_cast<glm::vec3*>(field.ptr))[0], 3, "[x, y, z]");
    case FieldKind::Vec4:
      return readVector(&(*static_cast<glm::vec4*>(field.ptr))[0], 4, "[x, y, z, w]");
    // Files hold three Euler angles, not the four parts of the quaternion. FieldToJson converts
    // back to the same form.
    case FieldKind::Quat: {
      glm::vec3 euler;
      if (!ReadFloats(value, &euler[0], 3)) return fail("Euler angles [x, y, z] in degrees");
      *static_cast<glm::quat*>(field.ptr) = EulerToQuat(euler);
      return true;
    }
    case FieldKind::Color:
      if (!ReadColor(value, *static_cast<Color*>(field.ptr)))
        return fail("a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
      return true;
    case FieldKind::Enum: {
      // The position of a name is the value stored: with the names "idle" and "run", "run" sets 1.
      // The names must therefore be listed in value order from 0. A number is refused, and the
      // message lists the choices.
      const auto names = field.enumeration->names;
      if (value.is_string()) {
        for (std::size_t i = 0; i < names.size(); ++i) {
          if (names[i] == value.get<std::string>()) {
            field.enumeration->set(field.ptr, static_cast<int>(i));
            return true;
          }
        }
      }
      std::string choices;
      for (std::string_view name : names)
        choices += fmt::format("{}\"{}\"", choices.empty() ? "" : ", ", name);
      error = fmt::format("field '{}': expected one of {}", path, choices);
      return false;
    }
    case FieldKind::Ref: {
      // Null clears the handle at once and queues nothing.
      if (value.is_null()) {
        *field.ref->slot(field.ptr) = {};
        return true;
      }
      if (!value.is_object()) return fail("null, {\"ref\": ...} or {\"template\": ...}");
      // Only the texts and the field's address are kept for now, because the target may be an
      // object that has not been created yet.
      PendingRef ref{field.ref, field.ptr, {}, {}, {}, fmt::format("field '{}'", path)};
      for (const auto& [key, part] : value.items()) {
        if (!part.is_string()) return fail("reference parts that are texts");
        if (key == "ref")
          ref.target = part.get<std::string>();
        else if (key == "component")
          ref.component = part.get<std::string>();
        else if (key == "template")
          ref.templateName = part.get<std::string>();
        else
          return fail("a reference with \"ref\", \"component\" or \"template\"");
      }
      // The two sides are equal when both texts are empty or both are set, so this demands exactly
      // one of them. An empty text counts as missing, and "component" alone is not enough.
      if (ref.target.empty() == ref.templateName.empty())
        return fail("a reference with either \"ref\" or \"template\"");
      refs_.push_back(std::move(ref));
      return true;
    }
    case FieldKind::List: {
      if (!value.is_array()) return fail("a list");
      // The list takes its final size before any element is read. Growing it element by element
      // could move the storage and leave queued references pointing at old addresses. Elements
      // that were already there keep their values until overwritten.
      field.list->resize(field.ptr, value.size());
      for (std::size_t i = 0; i < value.size(); ++i) {
        FieldList element;
        // An element reports itself as a single unnamed field, so fields[0] stands for the whole
        // element, even when it is a struct or another list.
        field.list->visitElement(field.ptr, i, element);
        if (element.fields.empty()) continue;
        if (!ReadValue(element.fields[0], value[i], fmt::format("{}[{}]", path, i), error))
          return false;
      }
      return true;
    }
    case FieldKind::Struct: {
      if (!value.is_object()) return fail("a JSON object");
      FieldList members;
      // The collected members point into the struct itself, so reading a member writes straight
      // into it. Members the JSON leaves out keep their values.
      field.visitStruct(field.ptr, members);
      for (const auto& [key, member] : value.items()) {
        const FieldInfo* found = nullptr;
        for (const FieldInfo& candidate : members.fields)
          if (candidate.name == key) found = &candidate;
        if (!found) {
          error = fmt::format("field '{}': unknown field '{}'", path, key);
          return false;
        }
        if (!ReadValue(*found, member, path + "." + key, error)) return false;
      }
      return true;
    }
  }
  // Every kind above returns from its own case, so this is reached only by a kind outside the
  // enum.
  return fail("a value");
}

// Uses the shapes ReadValue takes: arrays for vectors, names for enums, "ref" objects for
// references. Colours are written with all four channels.
json FieldToJson(const FieldInfo& field) {
  switch (field.kind) {
    case FieldKind::Bool:
      return *static_cast<bool*>(field.ptr);
    case FieldKind::Int:
      return *static_cast<int*>(field.ptr);
    case FieldKind::Float:
      return *static_cast<float*>(field.ptr);
    case FieldKind::Double:
      return *static_cast<double*>(field.ptr);
    case FieldKind::String:
      return *static_cast<std::string*>(field.ptr);
    case FieldKind::Vec2: {
      const auto& v = *static_cast<glm::vec2*>(field.ptr);
      return json::array({v.x, v.y});
    }
    case FieldKind::Vec3: {
      const auto& v = *static_cast<glm::vec3*>(field.ptr);
      return json::array({v.x, v.y, v.z});
    }
    case FieldKind::Vec4: {
      const auto& v = *static_cast<glm::vec4*>(field.ptr);
      return json::array({v.x, v.y, v.z, v.w});
    }
    case FieldKind::Quat: {
      const glm::vec3 e = QuatToEuler(*static_cast<glm::quat*>(field.ptr));
      return json::array({e.x, e.y, e.z});
    }
    case FieldKind::Color: {
      const auto& c = *static_cast<Color*>(field.ptr);
      return json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Enum: {
      const int value = field.enumeration->get(field.ptr);
      const auto names = field.enumeration->names;
      if (value >= 0 && static_cast<std::size_t>(value) < names.size())
        return std::string(names[static_cast<std::size_t>(value)]);
      // A value with no name is still shown, as its number; ReadValue itself takes names only.
      return value;
    }
    case FieldKind::Ref: {
      // A handle that resolves to nothing is written as null, which ReadValue reads as a cleared
      // reference.
      Tracked* target = detail::Resolve(*field.ref->slot(field.ptr));
      if (!target) return nullptr;
      // The target is known only as a Tracked, so its real type is found by casting. A component
      // has no path of its own and is written as its object's path plus its type name.
      if (auto* object = dynamic_cast<SceneObject*>(target)) return json{{"ref", object->Path()}};
      if (auto* component = dynamic_cast<Component*>(target))
        return json{{"ref", component->object().Path()}, {"component", component->Type().name}};
      return nullptr;
    }
    case FieldKind::List: {
      json list = json::array();
      const std::size_t size = field.list->size(field.ptr);
      for (std::size_t i = 0; i < size; ++i) {
        FieldList element;
        field.list->visitElement(field.ptr, i, element);
        // An element that reports no field becomes null, so the ones after it keep their index.
        list.push_back(element.fields.empty() ? json() : FieldToJson(element.fields[0]));
      }
      return list;
    }
    case FieldKind::Struct: {
      FieldList members;
      field.visitStruct(field.ptr, members);
      json object = json::object();
      for (const FieldInfo& member : members.fields)
        object[std::string(member.name)] = FieldToJson(member);
      return object;
    }
  }
  return nullptr;
}

// Visiting only collects names and pointers; the values are read in the loop afterwards. The JSON
// object orders its keys by name, not by declaration.
json ComponentFieldsToJson(Component& component) {
  FieldList fields;
  component.VisitFields(fields);
  json object = json::object();
  for (const FieldInfo& field : fields.fields)
    object[std::string(field.name)] = FieldToJson(field);
  return object;
}

}  // namespace qm::engine

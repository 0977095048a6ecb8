#include "engine/anim/AnimGraph.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonFile.h"

namespace qm::engine {

using json = nlohmann::json;

std::string_view AnimParameterTypeName(AnimParameterType type) {
  switch (type) {
    case AnimParameterType::Float:
      return "float";
    case AnimParameterType::Int:
      return "int";
    case AnimParameterType::Bool:
      return "bool";
    case AnimParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

glm::vec3 AnimCurve::Sample(float normalisedTime) const {
  if (keys.empty()) return glm::vec3(0);
  if (normalisedTime <= keys.front().time) return keys.front().value;
  if (normalisedTime >= keys.back().time) return keys.back().value;
  // Keys are few (a bob or a kick has three to six): a straight walk beats a search.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const AnimKey& b = keys[i];
    if (normalisedTime > b.time) continue;
    const AnimKey& a = keys[i - 1];
    const float span = b.time - a.time;
    const float t = span > 0 ? (normalisedTime - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * t;
  }
  return keys.back().value;
}

int AnimLayerDef::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

int AnimGraph::FindParameter(std::string_view name) const {
  // A controller holds a handful of parameters and game code names them every frame: a walk
  // that compares the lengths first costs less than a tree of string compares.
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    const std::string& candidate = parameters_[i].name;
    if (candidate.size() == name.size() && std::string_view(candidate) == name)
      return static_cast<int>(i);
  }
  return -1;
}

int AnimGraph::FindLayer(std::string_view name) const {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Checks a controller document while it builds the controller. The first fault ends the read
// (thrown inside this file only, caught in Read) with a message naming where it is.
class AnimGraphReader {
 public:
  static constexpr int FORMAT_VERSION = 1;

  explicit AnimGraphReader(AnimGraph& out) : out_(out) {}

  bool Read(std::string_view text, std::string& error) {
    const json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
      error = fmt::format("{}: not valid JSON", out_.source_);
      return false;
    }
    try {
      ReadDocument(document);
    } catch (const Fault& fault) {
      error = fmt::format("{}: {}", out_.source_, fault.message);
      return false;
    } catch (const json::exception& e) {
      // Every access is type-checked first; this is a last guard, never expected.
      error = fmt::format("{}: {}", out_.source_, e.what());
      return false;
    }
    return true;
  }

 private:
  struct Fault {
    std::string message;
  };

  [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
    throw Fault{where.empty() ? what : where + ": " + what};
  }

  static void CheckKeys(const json& object, std::initializer_list<std::string_view> allowed,
                        const std::string& where) {
    for (const auto& item : object.items()) {
      if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
        Fail(where, fmt::format("unknown key \"{}\"", item.key()));
    }
  }

  static const json& Require(const json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) Fail(where, fmt::format("\"{}\" is missing", key));
    return object[key];
  }

  static std::string String(const json& object, const char* key, const std::string& where) {
    const json& value = Require(object, key, where);
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
      Fail(where, fmt::format("\"{}\" must be a non-empty text", key));
    return value.get<std::string>();
  }

  static float Number(const json& object, const char* key, float fallback,
                      const std::string& where) {
    if (!object.contains(key)) return fallback;
    const json& value = object[key];
    if (!value.is_number()) Fail(where, fmt::format("\"{}\" must be a number", key));
    float number = 0;
    if (!ReadFloatNumber(value, number)) Fail(where, fmt::format("\"{}\" must be finite", key));
    return number;
  }

  // Int parameters live in floats inside conditions: keep them where floats are exact.
  static float WholeNumber(const json& object, const char* key, const std::string& where) {
    static constexpr std::int64_t LIMIT = 1 << 24;
    if (!object.contains(key)) return 0;
    const json& value = object[key];
    std::int64_t number = 0;
    if (!ReadWholeNumber(value, -LIMIT, LIMIT, number))
      Fail(where, fmt::format("\"{}\" must be a whole number within +-{}", key, LIMIT));
    return static_cast<float>(number);
  }

  static bool Flag(const json& object, const char* key, bool fallback, const std::string& where) {
    if (!object.contains(key)) return fallback;
    if (!object[key].is_boolean()) Fail(where, fmt::format("\"{}\" must be true or false", key));
    return object[key].get<bool>();
  }

  static const json& List(const json& object, const char* key, const std::string& where) {
    static const json EMPTY = json::array();
    if (!object.contains(key)) return EMPTY;
    if (!object[key].is_array()) Fail(where, fmt::format("\"{}\" must be a list", key));
    return object[key];
  }

  void ReadDocument(const json& document) {
    if (!document.is_object()) Fail("", "the file is not a JSON object");
    CheckKeys(document, {"format", "version", "parameters", "layers"}, "");
    if (!document.contains("format") || document["format"] != "quellmark-animator")
      Fail("", "\"format\" must be \"quellmark-animator\"");
    if (!document.contains("version") || !document["version"].is_number_integer())
      Fail("", "\"version\" must be a whole number");
    // Compared as written: a version beyond any integer type is newer too, not wrapped.
    const json& version = document["version"];
    if (!version.is_number_unsigned() || version.get<std::uint64_t>() < 1)
      Fail("", fmt::format("\"version\" must be 1 or more, not {}", version.dump()));
    if (version.get<std::uint64_t>() > FORMAT_VERSION)
      Fail("", fmt::format("version {} is newer than this game reads ({})", version.dump(),
                           FORMAT_VERSION));
    for (const json& entry : List(document, "parameters", ""))
      ReadParameter(entry);
    const json& layers = List(document, "layers", "");
    if (layers.empty()) Fail("", "\"layers\" must hold at least one layer");
    for (const json& entry : layers)
      ReadLayer(entry);
  }

  void ReadParameter(const json& entry) {
    const std::string where = fmt::format("parameter {}", out_.parameters_.size() + 1);
    if (!entry.is_object()) Fail(where, "must be an object");
    AnimParameterDef def;
    def.name = String(entry, "name", where);
    const std::string named = fmt::format("parameter \"{}\"", def.name);
    CheckKeys(entry, {"name", "type", "default"}, named);
    const std::string type = String(entry, "type", named);
    if (type == "float") {
      def.type = AnimParameterType::Float;
      def.defaultValue = Number(entry, "default", 0, named);
    } else if (type == "int") {
      def.type = AnimParameterType::Int;
      def.defaultValue = WholeNumber(entry, "default", named);
    } else if (type == "bool") {
      def.type = AnimParameterType::Bool;
      def.defaultValue = Flag(entry, "default", false, named) ? 1.0f : 0.0f;
    } else if (type == "trigger") {
      def.type = AnimParameterType::Trigger;
      if (entry.contains("default")) Fail(named, "a trigger has no \"default\": it starts clear");
    } else {
      Fail(named, fmt::format("unknown type \"{}\" (float, int, bool or trigger)", type));
    }
    if (out_.FindParameter(def.name) >= 0) Fail(named, "is defined twice");
    out_.parameters_.push_back(std::move(def));
  }

  void ReadLayer(const json& entry) {
    std::string where = fmt::format("layer {}", out_.layers_.size() + 1);
    if (!entry.is_object()) Fail(where, "must be an object");
    AnimLayerDef layer;
    layer.name = String(entry, "name", where);
    where = fmt::format("layer \"{}\"", layer.name);
    CheckKeys(entry, {"name", "default", "states", "transitions"}, where);
    if (out_.FindLayer(layer.name) >= 0) Fail(where, "is defined twice");
    const json& states = List(entry, "states", where);
    if (states.empty()) Fail(where, "\"states\" must hold at least one state");
    for (const json& state : states)
      layer.states.push_back(ReadState(state, layer, where));
    if (entry.contains("default")) {
      const std::string name = String(entry, "default", where);
      layer.defaultState = layer.FindState(name);
      if (layer.defaultState < 0) Fail(where, fmt::format("unknown default state \"{}\"", name));
    }
    for (const json& transition : List(entry, "transitions", where))
      layer.transitions.push_back(ReadTransition(transition, layer, where));
    IndexTransitions(layer);
    out_.layers_.push_back(std::move(layer));
  }

  static void IndexTransitions(AnimLayerDef& layer) {
    for (std::size_t i = 0; i < layer.transitions.size(); ++i) {
      const int from = layer.transitions[i].from;
      std::vector<int>& list = from == AnimTransition::ANY_STATE ? layer.anyStateTransitions
                                                                 : layer.states[from].transitions;
      list.push_back(static_cast<int>(i));
    }
    auto waitsOnTime = [&](int index) { return layer.transitions[index].exitTime.has_value(); };
    const bool anyStateWaits = std::any_of(layer.anyStateTransitions.begin(),
                                           layer.anyStateTransitions.end(), waitsOnTime);
    for (AnimStateDef& state : layer.states) {
      state.leavesOnTime = anyStateWaits || std::any_of(state.transitions.begin(),
                                                        state.transitions.end(), waitsOnTime);
    }
  }

  AnimStateDef ReadState(const json& entry, const AnimLayerDef& layer, const std::string& in) {
    std::string where = fmt::format("{}, state {}", in, layer.states.size() + 1);
    if (!entry.is_object()) Fail(where, "must be an object");
    AnimStateDef state;
    state.name = String(entry, "name", where);
    where = fmt::format("{}, state \"{}\"", in, state.name);
    CheckKeys(entry, {"name", "length", "loop", "speed", "curves", "events"}, where);
    if (state.name == "any") Fail(where, "\"any\" names the any-state source of transitions");
    if (layer.FindState(state.name) >= 0) Fail(where, "is defined twice");
    Require(entry, "length", where);
    state.length = Number(entry, "length", 1, where);
    if (state.length <= 0) Fail(where, "\"length\" must be more than 0 seconds");
    state.loop = Flag(entry, "loop", false, where);
    state.speed = Number(entry, "speed", 1, where);
    if (state.speed < 0) Fail(where, "\"speed\" must not be negative");
    for (const json& curve : List(entry, "curves", where))
      state.curves.push_back(ReadCurve(curve, state, where));
    for (const json& event : List(entry, "events", where))
      state.events.push_back(ReadEvent(event, state, where));
    return state;
  }

  AnimCurve ReadCurve(const json& entry, const AnimStateDef& state, const std::string& in) {
    std::string where = fmt::format("{}, curve {}", in, state.curves.size() + 1);
    if (!entry.is_object()) Fail(where, "must be an object");
    AnimCurve curve;
    curve.field = String(entry, "field", where);
    where = fmt::format("{}, curve \"{}\"", in, curve.field);
    CheckKeys(entry, {"component", "field", "keys"}, where);
    if (entry.contains("component")) curve.component = String(entry, "component", where);
    const json& keys = List(entry, "keys", where);
    if (keys.empty()) Fail(where, "\"keys\" must hold at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const json& key = keys[i];
      const std::string at = fmt::format("{}, key {}", where, i + 1);
      AnimKey out;
      if (!key.is_array() || key.size() != 2 || !ReadFloatNumber(key[0], out.time))
        Fail(at, "a key is [time, value]");
      if (!(out.time >= 0 && out.time <= 1)) Fail(at, "the time must be within 0..1");
      if (i > 0 && out.time < curve.keys.back().time) Fail(at, "keys must be in time order");
      const json& value = key[1];
      const bool vector = value.is_array();
      if (i > 0 && vector != curve.vector) Fail(at, "all keys of a curve hold the same kind");
      curve.vector = vector;
      if (vector) {
        if (value.size() != 3) Fail(at, "a vector value has three numbers");
        for (int c = 0; c < 3; ++c) {
          if (!ReadFloatNumber(value[c], out.value[c]))
            Fail(at, "a vector value has three numbers");
        }
      } else {
        if (!ReadFloatNumber(value, out.value.x))
          Fail(at, "the value must be a number or [x, y, z]");
      }
      curve.keys.push_back(out);
    }
    curve.index = out_.curveCount_++;
    return curve;
  }

  AnimEvent ReadEvent(const json& entry, const AnimStateDef& state, const std::string& in) {
    const std::string where = fmt::format("{}, event {}", in, state.events.size() + 1);
    if (!entry.is_object()) Fail(where, "must be an object");
    CheckKeys(entry, {"time", "method", "arg"}, where);
    AnimEvent event;
    Require(entry, "time", where);
    event.time = Number(entry, "time", 0, where);
    if (!(event.time >= 0 && event.time <= 1)) Fail(where, "\"time\" must be within 0..1");
    event.method = String(entry, "method", where);
    if (entry.contains("arg")) {
      const json& arg = entry["arg"];
      if (arg.is_boolean()) {
        event.arg = Arg(arg.get<bool>());
      } else if (arg.is_number_integer()) {
        int number = 0;
        if (!ReadWholeNumber(arg, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                             number))
          Fail(where, "\"arg\" must be a whole number that fits in 32 bits");
        event.arg = Arg(number);
      } else if (arg.is_number()) {
        float number = 0;
        if (!ReadFloatNumber(arg, number))
          Fail(where, "\"arg\" must be a number a float holds (at most 3.4e38 either way)");
        event.arg = Arg(number);
      } else if (arg.is_string()) {
        event.arg = Arg(arg.get<std::string>());
      } else {
        Fail(where, "\"arg\" must be a number, true/false or a text");
      }
    }
    return event;
  }

  AnimTransition ReadTransition(const json& entry, const AnimLayerDef& layer,
                                const std::string& in) {
    std::string where = fmt::format("{}, transition {}", in, layer.transitions.size() + 1);
    if (!entry.is_object()) Fail(where, "must be an object");
    AnimTransition transition;
    const std::string from = String(entry, "from", where);
    const std::string to = String(entry, "to", where);
    where = fmt::format("{} ({} -> {})", where, from, to);
    CheckKeys(entry, {"from", "to", "conditions", "exitTime", "duration", "offset", "toSelf"},
              where);
    if (from != "any") {
      transition.from = layer.FindState(from);
      if (transition.from < 0) Fail(where, fmt::format("unknown state \"{}\"", from));
    }
    transition.to = layer.FindState(to);
    if (transition.to < 0) Fail(where, fmt::format("unknown state \"{}\"", to));
    if (entry.contains("exitTime")) {
      const float exitTime = Number(entry, "exitTime", 0, where);
      if (exitTime < 0) Fail(where, "\"exitTime\" must not be negative");
      // A state that does not loop holds at its end, normalised time 1.
      if (transition.from >= 0 && !layer.states[transition.from].loop && exitTime > 1)
        Fail(where, "\"exitTime\" past 1 is never reached by a state that does not loop");
      transition.exitTime = exitTime;
    }
    transition.duration = Number(entry, "duration", 0, where);
    if (transition.duration < 0) Fail(where, "\"duration\" must not be negative");
    transition.offset = Number(entry, "offset", 0, where);
    if (!(transition.offset >= 0 && transition.offset <= 1))
      Fail(where, "\"offset\" must be within 0..1");
    transition.toSelf = Flag(entry, "toSelf", false, where);
    if (transition.toSelf && transition.from != AnimTransition::ANY_STATE)
      Fail(where, "\"toSelf\" only applies to transitions from \"any\"");
    const json& conditions = List(entry, "conditions", where);
    for (std::size_t i = 0; i < conditions.size(); ++i)
      transition.conditions.push_back(
          ReadCondition(conditions[i], fmt::format("{}, condition {}", where, i + 1)));
    if (transition.conditions.empty() && !transition.exitTime)
      Fail(where, "needs a condition or an \"exitTime\"");
    return transition;
  }

  AnimCondition ReadCondition(const json& entry, const std::string& where) {
    if (!entry.is_object()) Fail(where, "must be an object");
    CheckKeys(entry, {"parameter", "test", "value"}, where);
    AnimCondition condition;
    const std::string name = String(entry, "parameter", where);
    condition.parameter = out_.FindParameter(name);
    if (condition.parameter < 0) Fail(where, fmt::format("unknown parameter \"{}\"", name));
    const AnimParameterType type = out_.parameters_[condition.parameter].type;
    const std::string test = String(entry, "test", where);
    struct Named {
      std::string_view name;
      AnimTest test;
      bool needsValue;
    };
    static constexpr Named TESTS[] = {
        {"greater", AnimTest::Greater, true}, {"less", AnimTest::Less, true},
        {"equals", AnimTest::Equals, true},   {"notEquals", AnimTest::NotEquals, true},
        {"true", AnimTest::True, false},      {"false", AnimTest::False, false},
        {"trigger", AnimTest::Trigger, false}};
    const Named* found = nullptr;
    for (const Named& candidate : TESTS) {
      if (candidate.name == test) found = &candidate;
    }
    if (!found)
      Fail(where, fmt::format("unknown test \"{}\" (greater, less, equals, notEquals, true, "
                              "false or trigger)",
                              test));
    condition.test = found->test;
    bool fits = false;
    switch (condition.test) {
      case AnimTest::Greater:
      case AnimTest::Less:
        fits = type == AnimParameterType::Float || type == AnimParameterType::Int;
        break;
      case AnimTest::Equals:
      case AnimTest::NotEquals:
        // Exact comparison of real numbers is a trap: equality is for whole numbers.
        fits = type == AnimParameterType::Int;
        break;
      case AnimTest::True:
      case AnimTest::False:
        fits = type == AnimParameterType::Bool;
        break;
      case AnimTest::Trigger:
        fits = type == AnimParameterType::Trigger;
        break;
    }
    if (!fits)
      Fail(where, fmt::format("the test \"{}\" does not apply to the {} parameter \"{}\"", test,
                              AnimParameterTypeName(type), name));
    if (found->needsValue) {
      Require(entry, "value", where);
      condition.value = type == AnimParameterType::Int ? WholeNumber(entry, "value", where)
                                                       : Number(entry, "value", 0, where);
    } else if (entry.contains("value")) {
      Fail(where, fmt::format("the test \"{}\" takes no \"value\"", test));
    }
    return condition;
  }

  AnimGraph& out_;
};

std::shared_ptr<const AnimGraph> AnimGraph::Parse(std::string_view text, const std::string& label,
                                                  std::string& error) {
  auto controller = std::make_shared<AnimGraph>();
  controller->source_ = label;
  AnimGraphReader reader(*controller);
  if (!reader.Read(text, error)) return nullptr;
  return controller;
}

std::shared_ptr<const AnimGraph> AnimGraph::LoadFile(const std::filesystem::path& file,
                                                     std::string& error) {
  std::string text;
  if (!ReadDataFileText(file, text, error)) return nullptr;
  return Parse(text, file.string(), error);
}

}  // namespace qm::engine

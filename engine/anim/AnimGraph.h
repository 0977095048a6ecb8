#pragma once
// An animator controller: the parameters, layers, states, transitions, key curves and events
// read from one controller file (assets/animation/<name>.json; docs/animation-format.md).
// It is read-only once loaded: the Animators service keeps one copy per file and every
// Animator that names the file shares it. All times inside a state are normalised (0 at the
// start of one pass of the state, 1 at its end); lengths and durations are in seconds of the
// animator's scaled time.
#include <glm/vec3.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Arg.h"

namespace qm::engine {

enum class AnimParameterType { Float, Int, Bool, Trigger };

// "float", "int", "bool" or "trigger", as the files and the log lines name them.
std::string_view AnimParameterTypeName(AnimParameterType type);

struct AnimParameterDef {
  std::string name;
  AnimParameterType type = AnimParameterType::Float;
  // The starting value; an int or a bool reads it converted, a trigger starts clear.
  float defaultValue = 0;
};

enum class AnimTest { Greater, Less, Equals, NotEquals, True, False, Trigger };

struct AnimCondition {
  int parameter = 0;  // index into AnimGraph::parameters()
  AnimTest test = AnimTest::True;
  float value = 0;  // the threshold of greater / less / equals / notEquals
};

struct AnimTransition {
  static constexpr int ANY_STATE = -1;

  int from = ANY_STATE;  // a state index of the layer, or ANY_STATE
  int to = 0;
  std::vector<AnimCondition> conditions;  // all must hold
  // Normalised time of the source state before which the transition may not fire.
  std::optional<float> exitTime;
  float duration = 0;  // seconds of cross-fade; 0 switches at once
  float offset = 0;    // normalised time the target state starts at
  // An any-state transition skips the state already playing unless this is set.
  bool toSelf = false;
};

struct AnimKey {
  float time = 0;  // normalised
  glm::vec3 value{0};
};

// A curve drives one float or vec3 field of a component on the animator's object. Float
// curves keep their value in value.x. Keys are in increasing time; values between keys are
// linear, and hold the first or last key outside them.
struct AnimCurve {
  std::string component;  // class name; empty: the first component with that field
  std::string field;
  bool vector = false;
  std::vector<AnimKey> keys;
  int index = 0;  // unique within the controller, for the animator's field bindings

  glm::vec3 Sample(float normalisedTime) const;
};

// A named method called on the components of the animator's object when the state's time
// passes the mark, once per pass of the state.
struct AnimEvent {
  float time = 0;  // normalised, 0..1
  std::string method;
  Arg arg;
};

struct AnimStateDef {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = false;
  float speed = 1;
  std::vector<AnimCurve> curves;
  std::vector<AnimEvent> events;
  // The transitions that leave this state (not the any-state ones), as indices into its
  // layer's transitions, in file order.
  std::vector<int> transitions;
  // Whether one of those or of the layer's any-state transitions has an exit time. Without
  // one, whether a transition fires from here depends on the parameters alone.
  bool leavesOnTime = false;
};

struct AnimLayerDef {
  std::string name;
  int defaultState = 0;
  std::vector<AnimStateDef> states;
  std::vector<AnimTransition> transitions;  // in file order: the first that holds fires
  // The any-state transitions, as indices into transitions, in file order: an animator tests
  // these and then its state's own every frame, without walking the others.
  std::vector<int> anyStateTransitions;

  int FindState(std::string_view stateName) const;  // -1 when absent
};

class AnimGraph {
 public:
  // Reads and checks a controller file. On failure: null, and error holds one line that
  // names the file and what is wrong.
  static std::shared_ptr<const AnimGraph> LoadFile(const std::filesystem::path& file,
                                                   std::string& error);
  // The same from text; label names the source in errors.
  static std::shared_ptr<const AnimGraph> Parse(std::string_view text, const std::string& label,
                                                std::string& error);

  const std::string& source() const { return source_; }
  const std::vector<AnimParameterDef>& parameters() const { return parameters_; }
  const std::vector<AnimLayerDef>& layers() const { return layers_; }
  int curveCount() const { return curveCount_; }

  int FindParameter(std::string_view name) const;  // -1 when absent
  int FindLayer(std::string_view name) const;      // -1 when absent

 private:
  friend class AnimGraphReader;

  std::string source_;
  std::vector<AnimParameterDef> parameters_;
  std::vector<AnimLayerDef> layers_;
  int curveCount_ = 0;
};

}  // namespace qm::engine

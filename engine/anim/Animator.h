#pragma once
// An animation state machine on a scene object. Its controller file (see AnimGraph
// and docs/animation-format.md) lists the parameters, layers, states and transitions; game
// code sets parameters by name, and the Animators service advances the animator once per
// frame in scaled time: states' clocks run, transitions whose conditions hold fire (and
// consume the triggers they test), key curves write fields of the object's components and
// animation events call the components' named methods.
//
// A parameter, layer or state the controller does not define is one debug line (once per
// name) and nothing else. An animator without a usable controller does nothing.
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimGraph.h"
#include "engine/core/Component.h"

namespace qm::engine {

// What a layer is playing, as a value: it stays valid whatever the animator does next.
struct AnimStateInfo {
  std::string name;  // empty when there is no such state (no controller, no cross-fade)
  // 0 at the start of the state, 1 at the end of one pass. A looping state counts on past 1
  // (2.25 is a quarter into its third pass); one that does not loop holds at 1.
  float normalisedTime = 0;
  float length = 0;  // seconds, at speed 1
  float speed = 1;   // the state's own speed (the animator's speed multiplies it)
  bool loop = false;

  bool Is(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
  QM_COMPONENT(Animator, Component)
 public:
  // The controller file: a name under assets/animation/, or a path ending in ".json". Set by
  // scene files; at run time SetController swaps it (a direct write is picked up at the next
  // frame or the next call that changes the animator).
  std::string controller;
  float speed = 1;  // playback speed of every layer; below 0 reads as 0
  // Whether the character's motion comes from its animation. Data only: the motors read it.
  bool rootMotion = false;

  void VisitFields(FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("controller", controller);
    v.Field("speed", speed);
    v.Field("rootMotion", rootMotion);
  }

  // Loads another controller. Parameters that both controllers define with the same type keep
  // their values; every layer starts over in its default state.
  void SetController(std::string_view name);
  bool hasController() const { return controller_ != nullptr; }
  const AnimGraph* controllerData() const { return controller_.get(); }

  // --- parameters
  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // A trigger stays set until a transition that tests it fires, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInt(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  bool GetTrigger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // --- playing. Layer 0 is the first layer of the file.
  // Switches at once to the state, at the normalised time, ending any cross-fade.
  void Play(std::string_view state, int layer = 0, float normalisedTime = 0);
  // Blends from what the layer plays to the state over the duration (seconds of the
  // animator's scaled time). A cross-fade that is already running ends at once on its target,
  // which becomes the new source.
  void CrossFade(std::string_view state, float durationSeconds, int layer = 0,
                 float normalisedTime = 0);

  // --- queries (they read what is loaded; they never load)
  int layerCount() const;
  int FindLayer(std::string_view name) const;  // -1 (and a debug line) when absent
  // During a cross-fade the current state is the source and NextState the target.
  AnimStateInfo CurrentState(int layer = 0) const;
  AnimStateInfo NextState(int layer = 0) const;
  bool InTransition(int layer = 0) const;
  // True when the layer's current state has that name. A name the layer does not define is
  // logged once.
  bool IsInState(std::string_view state, int layer = 0) const;

  // One step of the machine, in seconds of scaled time. The Animators service calls this
  // every frame; it is public for tools that scrub an animator by hand.
  void Advance(float seconds);

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Playhead {
    int state = -1;
    double time = 0;    // seconds into the state, at the state's speed; loops count on
    bool fresh = true;  // just entered: an event at the start time still fires
  };
  struct LayerState {
    Playhead current;
    Playhead next;  // the target of a cross-fade
    bool fading = false;
    double fadeElapsed = 0;   // seconds
    double fadeDuration = 0;  // seconds
    // Each target curve's field value when the fade began, for fields the source leaves.
    std::vector<glm::vec3> fadeFrom;
    // The state and the parameters' version at which no transition fired, for a state whose
    // transitions wait on no exit time: while both stay, none can fire, and the conditions
    // are not tested again (most frames set parameters to the values they already hold).
    int quietState = -1;
    std::uint64_t quietVersion = 0;
  };
  struct ParameterValue {
    float number = 0;   // float parameters
    int whole = 0;      // int parameters
    bool flag = false;  // bool parameters and triggers
  };
  // Where a curve writes: a field of a component of this object, found by name and kind.
  struct CurveBinding {
    Ref<Component> component;
    void* field = nullptr;  // valid while component reads as alive
    bool searched = false;  // looked for since its state was last entered
    bool reported = false;  // the missing field was logged
  };
  bool Refresh();  // loads the controller the field names, if it changed
  // Writes a parameter's value; a different value moves the parameters' version.
  template <class T>
  void WriteParameter(T& slot, T value);
  void Load(std::string name);
  const AnimLayerDef* Layer(int layer) const;
  int ParameterIndex(std::string_view name, AnimParameterType type) const;
  int FindParameter(std::string_view name) const;  // the loaded controller's, -1 when absent
  void Report(std::string_view key, const std::string& line) const;
  // The state's index in the layer, or −1 after one debug line.
  int StateIndex(const AnimLayerDef& def, int layer, std::string_view state) const;
  float Normalised(const AnimLayerDef& layer, const Playhead& head) const;
  float CurvePosition(const AnimLayerDef& layer, const Playhead& head) const;
  AnimStateInfo Info(const AnimLayerDef& layer, const Playhead& head) const;
  void Enter(Playhead& head, const AnimLayerDef& layer, int state, float normalisedTime);
  void StartFade(int layer, int state, float durationSeconds, float normalisedTime);
  void AdvancePlayhead(const AnimLayerDef& layer, Playhead& head, double seconds);
  bool ConditionHolds(const AnimCondition& condition) const;
  // The first of the candidate transitions (indices into the layer's) whose exit time and
  // conditions hold for the playhead, or null.
  const AnimTransition* FirstThatFires(const AnimLayerDef& def, const std::vector<int>& candidates,
                                       const Playhead& head) const;
  void EvaluateTransitions(int layer);
  void SampleCurves();
  CurveBinding* Bind(const AnimCurve& curve, const AnimStateDef& state);
  static glm::vec3 ReadField(const AnimCurve& curve, const CurveBinding& binding);
  static void WriteField(const AnimCurve& curve, const CurveBinding& binding, glm::vec3 value);
  void ForgetBindings(const AnimStateDef& state);

  std::shared_ptr<const AnimGraph> controller_;
  std::string loadedName_;  // the name last loaded (or tried)
  bool triedLoad_ = false;
  std::vector<ParameterValue> parameters_;
  std::uint64_t parametersVersion_ = 1;  // moves with every change of a parameter's value
  std::vector<LayerState> layers_;
  std::vector<CurveBinding> bindings_;                   // by AnimCurve::index
  std::vector<const AnimEvent*> pendingEvents_;          // fired once the step is done
  mutable std::set<std::string, std::less<>> reported_;  // names already logged
  // The last names looked up, by where their text was: game code names the same parameters
  // from the same string constants every frame. Only a hint: an index is used once the
  // parameter's own name compares equal to the text, so a buffer written over with another
  // name finds that one. Cleared with each controller load.
  struct NameHint {
    const char* text = nullptr;
    int index = -1;
  };
  static constexpr std::size_t NAME_HINTS = 4;
  mutable NameHint nameHints_[NAME_HINTS];
  mutable std::size_t nextNameHint_ = 0;
};

}  // namespace qm::engine

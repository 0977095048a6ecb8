#include "engine/anim/Animator.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/anim/Animators.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(Animator)

namespace {

constexpr std::string_view CATEGORY = "anim";
// A very short looping state under a long frame could pass its marks many times in one step;
// beyond this many passes per frame the extra calls are dropped.
constexpr int MAX_EVENT_PASSES_PER_FRAME = 8;

bool TypeMatches(const Component& component, std::string_view typeName) {
  if (const ComponentType* type = FindComponentType(typeName)) return component.Type().IsA(*type);
  return component.Type().name == typeName;
}

}  // namespace

// ---------------------------------------------------------------- loading

void Animator::OnCreate() {
  Refresh();
}

void Animator::OnEnabled() {
  engine().Service<Animators>().Add(*this);
}

void Animator::OnDisabled() {
  if (Animators* animators = engine().FindService<Animators>()) animators->Remove(*this);
}

bool Animator::Refresh() {
  if (!triedLoad_ || controller != loadedName_) Load(controller);
  return controller_ != nullptr;
}

void Animator::SetController(std::string_view name) {
  controller = std::string(name);
  Load(controller);
}

void Animator::Load(std::string name) {
  triedLoad_ = true;
  loadedName_ = std::move(name);
  std::shared_ptr<const AnimGraph> next;
  if (!loadedName_.empty()) next = engine().Service<Animators>().Controller(loadedName_);

  // Parameters both controllers define with the same type keep their values (the spawner
  // swaps an NPC's controller and expects its state numbers to carry over).
  std::vector<ParameterValue> values;
  if (next) {
    values.resize(next->parameters().size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      const AnimParameterDef& def = next->parameters()[i];
      values[i].number = def.defaultValue;
      values[i].whole = static_cast<int>(def.defaultValue);
      values[i].flag = def.type == AnimParameterType::Bool && def.defaultValue != 0;
      if (!controller_) continue;
      const int old = controller_->FindParameter(def.name);
      if (old >= 0 && controller_->parameters()[old].type == def.type) values[i] = parameters_[old];
    }
  }
  controller_ = std::move(next);
  std::fill(std::begin(nameHints_), std::end(nameHints_), NameHint{});
  parameters_ = std::move(values);
  ++parametersVersion_;
  reported_.clear();
  pendingEvents_.clear();
  layers_.clear();
  bindings_.assign(controller_ ? controller_->curveCount() : 0, CurveBinding{});
  if (!controller_) return;
  layers_.resize(controller_->layers().size());
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimLayerDef& def = controller_->layers()[i];
    Enter(layers_[i].current, def, def.defaultState, 0);
  }
}

// ---------------------------------------------------------------- lookups and log lines

void Animator::Report(std::string_view key, const std::string& line) const {
  // Game code sets parameters every frame: one line per unknown name is enough.
  if (reported_.insert(std::string(key)).second) Log::Debug(CATEGORY, "{}", line);
}

int Animator::ParameterIndex(std::string_view name, AnimParameterType type) const {
  if (!controller_) {
    Report("\n(no controller)",
           fmt::format("{}: the animator has no usable controller (\"{}\"); parameter \"{}\" "
                       "ignored",
                       object().Path(), loadedName_, name));
    return -1;
  }
  const int index = FindParameter(name);
  if (index < 0) {
    Report(name, fmt::format("{}: controller \"{}\" has no parameter \"{}\"", object().Path(),
                             loadedName_, name));
    return -1;
  }
  const AnimParameterType actual = controller_->parameters()[index].type;
  if (actual != type) {
    Report(name, fmt::format("{}: parameter \"{}\" of controller \"{}\" is {}, not {}",
                             object().Path(), name, loadedName_, AnimParameterTypeName(actual),
                             AnimParameterTypeName(type)));
    return -1;
  }
  return index;
}

int Animator::FindParameter(std::string_view name) const {
  const std::vector<AnimParameterDef>& parameters = controller_->parameters();
  for (const NameHint& hint : nameHints_) {
    if (hint.index < 0 || hint.text != name.data()) continue;
    const std::string& known = parameters[hint.index].name;
    if (known.size() == name.size() && std::memcmp(known.data(), name.data(), name.size()) == 0)
      return hint.index;
  }
  const int index = controller_->FindParameter(name);
  if (index >= 0) {
    nameHints_[nextNameHint_] = {name.data(), index};
    nextNameHint_ = (nextNameHint_ + 1) % NAME_HINTS;
  }
  return index;
}

const AnimLayerDef* Animator::Layer(int layer) const {
  if (!controller_) return nullptr;
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
    Report(fmt::format("\nlayer {}", layer),
           fmt::format("{}: controller \"{}\" has no layer {} (it has {})", object().Path(),
                       loadedName_, layer, layers_.size()));
    return nullptr;
  }
  return &controller_->layers()[layer];
}

int Animator::FindLayer(std::string_view name) const {
  if (!controller_) return -1;
  const int index = controller_->FindLayer(name);
  if (index < 0)
    Report(fmt::format("\nlayer {}", name), fmt::format("{}: controller \"{}\" has no layer \"{}\"",
                                                        object().Path(), loadedName_, name));
  return index;
}

int Animator::layerCount() const {
  return static_cast<int>(layers_.size());
}

// ---------------------------------------------------------------- parameters

template <class T>
void Animator::WriteParameter(T& slot, T value) {
  // Bit for bit: a float written as -0 over 0 counts as a change.
  if (std::memcmp(&slot, &value, sizeof(T)) == 0) return;
  slot = value;
  ++parametersVersion_;
}

void Animator::SetFloat(std::string_view name, float value) {
  Refresh();
  if (int i = ParameterIndex(name, AnimParameterType::Float); i >= 0)
    WriteParameter(parameters_[i].number, value);
}

void Animator::SetInt(std::string_view name, int value) {
  Refresh();
  if (int i = ParameterIndex(name, AnimParameterType::Int); i >= 0)
    WriteParameter(parameters_[i].whole, value);
}

void Animator::SetBool(std::string_view name, bool value) {
  Refresh();
  if (int i = ParameterIndex(name, AnimParameterType::Bool); i >= 0)
    WriteParameter(parameters_[i].flag, value);
}

void Animator::SetTrigger(std::string_view name) {
  Refresh();
  if (int i = ParameterIndex(name, AnimParameterType::Trigger); i >= 0)
    WriteParameter(parameters_[i].flag, true);
}

void Animator::ResetTrigger(std::string_view name) {
  Refresh();
  if (int i = ParameterIndex(name, AnimParameterType::Trigger); i >= 0)
    WriteParameter(parameters_[i].flag, false);
}

float Animator::GetFloat(std::string_view name) const {
  const int i = ParameterIndex(name, AnimParameterType::Float);
  return i >= 0 ? parameters_[i].number : 0.0f;
}

int Animator::GetInt(std::string_view name) const {
  const int i = ParameterIndex(name, AnimParameterType::Int);
  return i >= 0 ? parameters_[i].whole : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterIndex(name, AnimParameterType::Bool);
  return i >= 0 && parameters_[i].flag;
}

bool Animator::GetTrigger(std::string_view name) const {
  const int i = ParameterIndex(name, AnimParameterType::Trigger);
  return i >= 0 && parameters_[i].flag;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- playing

void Animator::Enter(Playhead& head, const AnimLayerDef& layer, int state, float normalisedTime) {
  const AnimStateDef& def = layer.states[state];
  // A state that does not loop holds at its end; a looping one may start in a later pass.
  const float start =
      def.loop ? std::max(normalisedTime, 0.0f) : std::clamp(normalisedTime, 0.0f, 1.0f);
  head.state = state;
  head.time = static_cast<double>(start) * def.length;
  head.fresh = true;
  ForgetBindings(def);
}

int Animator::StateIndex(const AnimLayerDef& def, int layer, std::string_view state) const {
  const int index = def.FindState(state);
  if (index < 0) {
    Report(fmt::format("\nstate {} {}", layer, state),
           fmt::format("{}: controller \"{}\", layer \"{}\" has no state \"{}\"", object().Path(),
                       loadedName_, def.name, state));
  }
  return index;
}

void Animator::Play(std::string_view state, int layer, float normalisedTime) {
  if (!Refresh()) return;
  const AnimLayerDef* def = Layer(layer);
  if (!def) return;
  const int index = StateIndex(*def, layer, state);
  if (index < 0) return;
  LayerState& live = layers_[layer];
  live.fading = false;
  live.next = {};
  live.fadeFrom.clear();
  Enter(live.current, *def, index, normalisedTime);
}

void Animator::CrossFade(std::string_view state, float durationSeconds, int layer,
                         float normalisedTime) {
  if (!Refresh()) return;
  const AnimLayerDef* def = Layer(layer);
  if (!def) return;
  const int index = StateIndex(*def, layer, state);
  if (index < 0) return;
  StartFade(layer, index, durationSeconds, normalisedTime);
}

void Animator::StartFade(int layer, int state, float durationSeconds, float normalisedTime) {
  const AnimLayerDef& def = controller_->layers()[layer];
  LayerState& live = layers_[layer];
  if (!(durationSeconds > 0)) {
    live.fading = false;
    live.next = {};
    live.fadeFrom.clear();
    Enter(live.current, def, state, normalisedTime);
    return;
  }
  // A second fade interrupting the first: its target becomes the source, so nothing jumps
  // back to a state that was already being left.
  if (live.fading) live.current = live.next;
  Enter(live.next, def, state, normalisedTime);
  live.fading = true;
  live.fadeElapsed = 0;
  live.fadeDuration = durationSeconds;
  // Target curves on fields the source does not drive blend from where the field stands now.
  const AnimStateDef& target = def.states[state];
  live.fadeFrom.assign(target.curves.size(), glm::vec3(0));
  for (std::size_t i = 0; i < target.curves.size(); ++i) {
    if (const CurveBinding* binding = Bind(target.curves[i], target))
      live.fadeFrom[i] = ReadField(target.curves[i], *binding);
  }
}

// ---------------------------------------------------------------- queries

float Animator::Normalised(const AnimLayerDef& layer, const Playhead& head) const {
  return static_cast<float>(head.time / layer.states[head.state].length);
}

float Animator::CurvePosition(const AnimLayerDef& layer, const Playhead& head) const {
  const double t = head.time / layer.states[head.state].length;
  if (!layer.states[head.state].loop) return static_cast<float>(std::min(t, 1.0));
  return static_cast<float>(t - std::floor(t));
}

AnimStateInfo Animator::Info(const AnimLayerDef& layer, const Playhead& head) const {
  const AnimStateDef& state = layer.states[head.state];
  AnimStateInfo info;
  info.name = state.name;
  info.normalisedTime = Normalised(layer, head);
  info.length = state.length;
  info.speed = state.speed;
  info.loop = state.loop;
  return info;
}

AnimStateInfo Animator::CurrentState(int layer) const {
  const AnimLayerDef* def = Layer(layer);
  if (!def) return {};
  return Info(*def, layers_[layer].current);
}

AnimStateInfo Animator::NextState(int layer) const {
  const AnimLayerDef* def = Layer(layer);
  if (!def || !layers_[layer].fading) return {};
  return Info(*def, layers_[layer].next);
}

bool Animator::InTransition(int layer) const {
  const AnimLayerDef* def = Layer(layer);
  return def && layers_[layer].fading;
}

bool Animator::IsInState(std::string_view state, int layer) const {
  const AnimLayerDef* def = Layer(layer);
  if (!def) return false;
  if (def->FindState(state) < 0) {
    Report(fmt::format("\nstate {} {}", layer, state),
           fmt::format("{}: controller \"{}\", layer \"{}\" has no state \"{}\"", object().Path(),
                       loadedName_, def->name, state));
    return false;
  }
  return def->states[layers_[layer].current.state].name == state;
}

// ---------------------------------------------------------------- one step

void Animator::Advance(float seconds) {
  if (!Refresh()) return;
  const double step = static_cast<double>(std::max(seconds, 0.0f)) * std::max(speed, 0.0f);
  pendingEvents_.clear();
  // Nothing below runs game code before the events, so the controller stays put until then.
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimLayerDef& def = controller_->layers()[i];
    LayerState& live = layers_[i];
    AdvancePlayhead(def, live.current, step);
    if (live.fading) {
      AdvancePlayhead(def, live.next, step);
      live.fadeElapsed += step;
      if (live.fadeElapsed >= live.fadeDuration) {
        live.current = live.next;
        live.next = {};
        live.fading = false;
        live.fadeFrom.clear();
      }
    }
    EvaluateTransitions(static_cast<int>(i));
  }
  // Most controllers drive no field at all (an NPC's): nothing to sample.
  if (controller_->curveCount() > 0) SampleCurves();
  if (pendingEvents_.empty()) return;
  // Events run last and may swap the controller: hold this one, which the pending events
  // point into, until they are done.
  const std::shared_ptr<const AnimGraph> held = controller_;
  std::vector<const AnimEvent*> events;
  events.swap(pendingEvents_);
  for (const AnimEvent* event : events)
    object().Send(event->method, event->arg);
}

void Animator::AdvancePlayhead(const AnimLayerDef& layer, Playhead& head, double seconds) {
  const AnimStateDef& state = layer.states[head.state];
  const double step = seconds * state.speed;
  if (!(step > 0)) return;
  double endTime = head.time + step;
  if (!state.loop) endTime = std::min(endTime, static_cast<double>(state.length));
  // Most states have no events: the marks passed need not be worked out.
  if (state.events.empty()) {
    head.time = endTime;
    head.fresh = false;
    return;
  }
  const double before = head.time / state.length;
  const double after = endTime / state.length;
  // An event fires when the playhead passes its mark: from just after the previous position
  // up to and including the new one, and also at the very position a state was entered at.
  for (const AnimEvent& event : state.events) {
    const double mark = event.time;
    if (!state.loop) {
      const bool ahead = head.fresh ? mark >= before : mark > before;
      if (ahead && mark <= after) pendingEvents_.push_back(&event);
      continue;
    }
    // Pass k reaches the mark at normalised time k + mark (k from 0: an event at 1 fires at
    // the end of the first pass, not at the start).
    double pass = std::max(0.0, std::ceil(before - mark));
    if (!head.fresh && pass + mark <= before) pass += 1;
    for (int n = 0; pass + mark <= after && n < MAX_EVENT_PASSES_PER_FRAME; ++n, pass += 1)
      pendingEvents_.push_back(&event);
  }
  head.time = endTime;
  head.fresh = false;
}

bool Animator::ConditionHolds(const AnimCondition& condition) const {
  const ParameterValue& value = parameters_[condition.parameter];
  const bool isFloat =
      controller_->parameters()[condition.parameter].type == AnimParameterType::Float;
  const double number = isFloat ? value.number : value.whole;
  switch (condition.test) {
    case AnimTest::Greater:
      return number > condition.value;
    case AnimTest::Less:
      return number < condition.value;
    case AnimTest::Equals:
      return value.whole == static_cast<int>(condition.value);
    case AnimTest::NotEquals:
      return value.whole != static_cast<int>(condition.value);
    case AnimTest::True:
    case AnimTest::Trigger:
      return value.flag;
    case AnimTest::False:
      return !value.flag;
  }
  return false;
}

const AnimTransition* Animator::FirstThatFires(const AnimLayerDef& def,
                                               const std::vector<int>& candidates,
                                               const Playhead& head) const {
  for (const int index : candidates) {
    const AnimTransition& transition = def.transitions[index];
    const bool fromAny = transition.from == AnimTransition::ANY_STATE;
    if (fromAny && !transition.toSelf && transition.to == head.state) continue;
    if (transition.exitTime && Normalised(def, head) < *transition.exitTime) continue;
    const bool holds = std::all_of(transition.conditions.begin(), transition.conditions.end(),
                                   [&](const AnimCondition& c) { return ConditionHolds(c); });
    if (holds) return &transition;
  }
  return nullptr;
}

void Animator::EvaluateTransitions(int layer) {
  LayerState& live = layers_[layer];
  // A running cross-fade is not interrupted by transitions (Play and CrossFade still can);
  // triggers set meanwhile wait for it to end.
  if (live.fading) return;
  if (live.quietState == live.current.state && live.quietVersion == parametersVersion_) return;
  const AnimLayerDef& def = controller_->layers()[layer];
  const AnimStateDef& state = def.states[live.current.state];
  // Any-state transitions first, then the current state's, each in file order.
  const AnimTransition* chosen = FirstThatFires(def, def.anyStateTransitions, live.current);
  if (!chosen) chosen = FirstThatFires(def, state.transitions, live.current);
  if (!chosen) {
    if (!state.leavesOnTime) {
      live.quietState = live.current.state;
      live.quietVersion = parametersVersion_;
    }
    return;
  }
  for (const AnimCondition& condition : chosen->conditions) {
    if (condition.test == AnimTest::Trigger)
      WriteParameter(parameters_[condition.parameter].flag, false);
  }
  StartFade(layer, chosen->to, chosen->duration, chosen->offset);
}

// ---------------------------------------------------------------- key curves

void Animator::ForgetBindings(const AnimStateDef& state) {
  // Bound fields stay bound while their component lives; missing ones are looked for again,
  // so a component added after a failed search is found the next time the state starts.
  for (const AnimCurve& curve : state.curves)
    bindings_[curve.index].searched = false;
}

Animator::CurveBinding* Animator::Bind(const AnimCurve& curve, const AnimStateDef& state) {
  CurveBinding& binding = bindings_[curve.index];
  if (binding.field && binding.component) return &binding;
  if (binding.searched) return nullptr;
  binding.searched = true;
  binding.field = nullptr;
  binding.component.Reset();
  const FieldKind kind = curve.vector ? FieldKind::Vec3 : FieldKind::Float;
  for (const auto& owned : object().components()) {
    Component& component = *owned;
    // Without a class name the animator's own fields are not candidates ("speed").
    if (curve.component.empty() ? &component == this : !TypeMatches(component, curve.component))
      continue;
    FieldList fields;
    component.VisitFields(fields);
    for (const FieldInfo& field : fields.fields) {
      if (field.name != curve.field || field.kind != kind) continue;
      binding.component = &component;
      binding.field = field.ptr;
      return &binding;
    }
  }
  if (!binding.reported) {
    binding.reported = true;
    Log::Debug(CATEGORY,
               "{}: controller \"{}\", state \"{}\": no component{}{} with a {} field "
               "\"{}\" to drive",
               object().Path(), loadedName_, state.name, curve.component.empty() ? "" : " ",
               curve.component, curve.vector ? "vec3" : "float", curve.field);
  }
  return nullptr;
}

glm::vec3 Animator::ReadField(const AnimCurve& curve, const CurveBinding& binding) {
  if (curve.vector) return *static_cast<const glm::vec3*>(binding.field);
  return glm::vec3(*static_cast<const float*>(binding.field), 0, 0);
}

void Animator::WriteField(const AnimCurve& curve, const CurveBinding& binding, glm::vec3 value) {
  if (curve.vector) {
    *static_cast<glm::vec3*>(binding.field) = value;
  } else {
    *static_cast<float*>(binding.field) = value.x;
  }
}

void Animator::SampleCurves() {
  // Layers write in order: where two drive the same field, the later layer wins.
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimLayerDef& def = controller_->layers()[i];
    const LayerState& live = layers_[i];
    const AnimStateDef& source = def.states[live.current.state];
    // Most states drive no field (an NPC's whole controller): nothing to sample.
    if (source.curves.empty() && (!live.fading || def.states[live.next.state].curves.empty()))
      continue;
    const float sourceAt = CurvePosition(def, live.current);
    if (!live.fading) {
      for (const AnimCurve& curve : source.curves) {
        if (const CurveBinding* binding = Bind(curve, source))
          WriteField(curve, *binding, curve.Sample(sourceAt));
      }
      continue;
    }
    // Cross-fade: a field both states drive blends between their samples; one only the target
    // drives blends from its value when the fade began; one only the source drives follows
    // the source until the fade ends.
    const AnimStateDef& target = def.states[live.next.state];
    const float targetAt = CurvePosition(def, live.next);
    const float weight =
        static_cast<float>(std::clamp(live.fadeElapsed / live.fadeDuration, 0.0, 1.0));
    auto sharedWith = [&](const AnimStateDef& other, const CurveBinding& binding,
                          const AnimCurve& curve) -> const AnimCurve* {
      for (const AnimCurve& candidate : other.curves) {
        const CurveBinding* b = Bind(candidate, other);
        if (b && b->field == binding.field && candidate.vector == curve.vector) return &candidate;
      }
      return nullptr;
    };
    for (const AnimCurve& curve : source.curves) {
      const CurveBinding* binding = Bind(curve, source);
      if (binding && !sharedWith(target, *binding, curve))
        WriteField(curve, *binding, curve.Sample(sourceAt));
    }
    for (std::size_t c = 0; c < target.curves.size(); ++c) {
      const AnimCurve& curve = target.curves[c];
      const CurveBinding* binding = Bind(curve, target);
      if (!binding) continue;
      glm::vec3 from = c < live.fadeFrom.size() ? live.fadeFrom[c] : glm::vec3(0);
      if (const AnimCurve* other = sharedWith(source, *binding, curve))
        from = other->Sample(sourceAt);
      WriteField(curve, *binding, from + (curve.Sample(targetAt) - from) * weight);
    }
  }
}

}  // namespace qm::engine

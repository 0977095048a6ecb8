#pragma once
// Components: every behaviour is a component on a scene object, driven by the engine's
// callbacks (the table and their order are in Callbacks.h).
//
//   class Spinner : public Component {
//     QM_COMPONENT(Spinner, Component)
//    public:
//     float degreesPerSecond = 90;
//     void VisitFields(FieldVisitor& v) override { v.Field("degreesPerSecond", degreesPerSecond); }
//     static void DescribeMethods(MethodTable& m) { m.Method("Reverse", &Spinner::Reverse); }
//     void Reverse() { degreesPerSecond = -degreesPerSecond; }
//    protected:
//     void OnFrame() override;
//   };
//   QM_REGISTER_COMPONENT(Spinner)   // in Spinner.cpp: scene files can name it
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Fields.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qm::engine {

class Clock;
class Collider;
class Component;
class Engine;
class SceneObject;
class Transform;
struct Contact;

struct ComponentType {
  std::string name;
  const ComponentType* base = nullptr;
  std::unique_ptr<Component> (*create)() = nullptr;  // empty for abstract classes
  int framePriority = 0;
  unsigned callbacks = 0;  // CallbackBit flags of the callbacks the class overrides
  MethodTable methods;     // its own and its bases' named methods and routines

  // Inline: every component look-up asks it of the components it passes.
  bool IsA(const ComponentType& other) const {
    for (const ComponentType* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
};

// Scene files name component classes; each concrete class registers itself once.
bool RegisterComponentType(const ComponentType& type);
const ComponentType* FindComponentType(std::string_view name);
std::vector<const ComponentType*> AllComponentTypes();

template <class T>
const ComponentType& TypeOf();

namespace detail {
template <class T>
ComponentType BuildType();
}

class Component : public Tracked {
 public:
  using SelfType = Component;
  static constexpr int FRAME_PRIORITY = 0;
  static const char* StaticTypeName() { return "Component"; }
  static void DescribeMethods(MethodTable&) {}

  Component();
  ~Component() override;

  virtual const ComponentType& Type() const;
  virtual void VisitFields(FieldVisitor&) {}

  SceneObject& object() const { return *object_; }
  // False only for the instances that describe a component type, which belong to no object.
  bool attached() const { return object_ != nullptr; }
  // Inline, from pointers of its own: gameplay code asks for them many times a frame, across
  // the library boundary.
  Transform& transform() const { return *transform_; }
  Engine& engine() const;
  Clock& clock() const { return *clock_; }

  bool enabled() const { return enabled_; }
  // On an active object this runs OnEnabled or OnDisabled at once.
  void SetEnabled(bool enabled);
  // Enabled and on an object that is shown in the scene.
  bool activeAndEnabled() const;
  bool created() const { return created_; }
  bool started() const { return started_; }

  template <class T>
  T* Get() const;
  template <class T>
  T* GetInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetInParent() const;

  // Routines owned by this component.
  RoutineId StartRoutine(Routine routine, std::string name = {});
  RoutineId StartRoutine(std::string_view name, const Arg& arg = {});
  void StopRoutine(std::string_view name);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;
  int RunningRoutineCount() const;

  // Delayed calls of this component's named methods, in scaled time. A call that falls due
  // while the object is inactive is held and runs in the first frame the object is active
  // again; a repeating call then carries on from that frame.
  void CallLater(std::string_view method, float delaySeconds);
  void CallRepeating(std::string_view method, float delaySeconds, float intervalSeconds);
  void CancelCalls(std::string_view method);
  void CancelCalls();
  bool IsCallPending(std::string_view method) const;
  bool IsCallPending() const;

  // Calls a named method of this component now. False (and a debug line) when the class has
  // no such method or the argument does not fit.
  bool CallMethod(std::string_view method, const Arg& arg = {});
  bool HasMethod(std::string_view method) const;

  void Destroy(SceneObject* target, float delaySeconds = 0) const;
  void Destroy(Component* target, float delaySeconds = 0) const;

 protected:
  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnImmediateGui() {}

 public:
  // Physics and application callbacks; the engine's modules call these.
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactOngoing(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnTriggerBegin(Collider&) {}
  virtual void OnTriggerOngoing(Collider&) {}
  virtual void OnTriggerEnd(Collider&) {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppFocus(bool /*focused*/) {}
  virtual void OnAppQuit() {}
  // The object's layer or parent changed (physics refilters and re-seats its colliders).
  virtual void OnLayerChanged() {}
  virtual void OnParentChanged() {}

 private:
  friend class Engine;
  friend class SceneObject;
  friend class ObjectCopier;
  friend class SceneLoader;
  friend class RoutineScheduler;
  template <class T>
  friend ComponentType detail::BuildType();

  SceneObject* object_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, set with object_
  Clock* clock_ = nullptr;          // the object's engine's, set with object_
  std::uint64_t sequence_ = 0;      // creation order: file order for loaded scenes
  unsigned listedIn_ = 0;           // CallbackBit lists this component has an entry in
  int routineCount_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnabled ran and OnDisabled has not yet
  bool pendingDestroy_ = false;
  bool destroyedCalled_ = false;
};

namespace detail {

// `bit` when `callback` (a member named through a class) is not Component's own `Inherited`.
template <class Inherited, class Callback>
constexpr unsigned BitIfOwn(Callback, unsigned bit) {
  return std::is_same_v<Callback, Inherited> ? 0u : bit;
}

template <class T>
ComponentType BuildType() {
  static_assert(std::is_same_v<typename T::SelfType, T>,
                "declare QM_COMPONENT(Class, Base) in every component class");
  using Base = typename T::BaseComponent;
  // Component look-ups trust the chain of named bases (SceneObject.h, detail::As).
  static_assert(std::is_base_of_v<Base, T>,
                "QM_COMPONENT names a class the component derives from");
  ComponentType type;
  type.name = T::StaticTypeName();
  if constexpr (!std::is_same_v<Base, Component>) type.base = &TypeOf<Base>();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    type.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  }
  type.framePriority = T::FRAME_PRIORITY;
  // A class overrides a callback when naming it through the class no longer gives
  // Component's own (checked here, as the class's friend, since callbacks are protected).
  using Plain = void (Component::*)();
  using OnContact = void (Component::*)(const Contact&);
  using OnTrigger = void (Component::*)(Collider&);
  type.callbacks = BitIfOwn<Plain>(&T::OnStart, START) | BitIfOwn<Plain>(&T::OnFrame, FRAME) |
                   BitIfOwn<Plain>(&T::OnLateFrame, LATE_FRAME) |
                   BitIfOwn<Plain>(&T::OnPhysicsStep, PHYSICS_STEP) |
                   BitIfOwn<Plain>(&T::OnImmediateGui, IMMEDIATE_GUI) |
                   BitIfOwn<OnContact>(&T::OnContactBegin, CONTACT_BEGIN) |
                   BitIfOwn<OnContact>(&T::OnContactOngoing, CONTACT_ONGOING) |
                   BitIfOwn<OnContact>(&T::OnContactEnd, CONTACT_END) |
                   BitIfOwn<OnTrigger>(&T::OnTriggerBegin, TRIGGER_BEGIN) |
                   BitIfOwn<OnTrigger>(&T::OnTriggerOngoing, TRIGGER_ONGOING) |
                   BitIfOwn<OnTrigger>(&T::OnTriggerEnd, TRIGGER_END);
  if (type.base) type.methods.Inherit(type.base->methods);
  if (&T::DescribeMethods != &Base::DescribeMethods) T::DescribeMethods(type.methods);
  return type;
}

}  // namespace detail

template <class T>
const ComponentType& TypeOf() {
  static const ComponentType type = detail::BuildType<T>();
  return type;
}

}  // namespace qm::engine

// Inside a component class: its name, its base and its type record.
#define QM_COMPONENT(Class, Base)                                          \
 public:                                                                   \
  using SelfType = Class;                                                  \
  using BaseComponent = Base;                                              \
  static const char* StaticTypeName() {                                    \
    return #Class;                                                         \
  }                                                                        \
  friend qm::engine::ComponentType qm::engine::detail::BuildType<Class>(); \
  const ::qm::engine::ComponentType& Type() const override {               \
    return ::qm::engine::TypeOf<Class>();                                  \
  }                                                                        \
                                                                           \
 private:

// In the class's source file: scene files and templates may name it.
#define QM_REGISTER_COMPONENT(Class)                                      \
  namespace {                                                             \
  [[maybe_unused]] const bool qmRegistered##Class =                       \
      ::qm::engine::RegisterComponentType(::qm::engine::TypeOf<Class>()); \
  }

#pragma once
// The engine context: every service of one running game (clock, random source, preferences,
// log, scenes, objects and the subsystems made on demand) lives here. A test creates one and
// drops it; nothing of it outlives the object. One engine is current at a time, for the game's
// class-level operations that have no object to ask (Engine::Current()).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/EngineService.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"

namespace qm::engine {

class CallScheduler;
class Preferences;
class RoutineScheduler;
class Scene;
class SceneSwitcher;
class TemplateLibrary;

struct EngineConfig {
  // Read-only game data (scenes, templates, sounds). Defaults to the source tree's assets or
  // $QUELLMARK_ASSETS.
  std::filesystem::path assetsDir;
  // The player's data folder; preferences live there. Empty: preferences in memory only.
  std::filesystem::path dataDir;
  // The product's short name, set by the app. The player's data folder is named after it and
  // the player's own files are tagged with it ("<name>-bindings", "<name>-input"). Empty: the
  // name the build was configured with (DefaultProductName()).
  std::string productName;
  std::uint64_t seed = 1;
  int framesPerSecond = 60;
};

std::filesystem::path DefaultAssetsDir();
std::string DefaultProductName();

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  const EngineConfig& config() const { return config_; }
  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  // Draws for what is only seen or heard (particles, flashes, marks on walls): a source of its
  // own, so that showing more or fewer effects never changes how a run plays out.
  Random& effectsRandom() { return effectsRandom_; }
  LogRecorder& log() { return log_; }
  Preferences& prefs() { return *prefs_; }
  SceneSwitcher& scenes() { return *scenes_; }
  TemplateLibrary& templates() { return *templates_; }

  // --- objects
  // A new, shown object: a root of the active scene, or a child of parent.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // A deep copy of an object or a template, with every reference inside the copied tree
  // pointing into the copy. Its components' OnCreate and OnEnabled run inside the call when
  // the copy is shown in the scene.
  SceneObject* CreateCopy(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject* CreateCopy(const SceneObject& original, SceneObject* parent, glm::vec3 position,
                          glm::quat rotation);
  // Takes effect at the end of the frame (or after the delay, in scaled seconds).
  void Destroy(SceneObject* object, float delaySeconds = 0);
  void Destroy(Component* component, float delaySeconds = 0);
  // Moves a root object (or the root of the object) into the scene that survives loads.
  void KeepAcrossLoads(SceneObject& object);
  // The persistent-singleton pattern: the first instance registers itself and survives
  // scene loads; a later copy destroys its object. Returns whether self is the instance.
  template <class T>
  bool ClaimSingleton(T& self, Ref<T>& instance);

  // --- finding, across the active scene and the kept scene, in file order
  template <class T>
  T* FindFirst(bool includeInactive = false);
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false);
  SceneObject* FindByName(std::string_view name, bool includeInactive = false);
  SceneObject* FindByTag(std::string_view tag);
  std::vector<SceneObject*> FindAllByTag(std::string_view tag);
  // "Root/Child/Grandchild" from a root of a loaded scene.
  SceneObject* FindByPath(std::string_view path);
  // Visits every object of the loaded scenes depth first, in file order.
  void ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive = true);

  // --- the loop
  void StepFrame();  // one frame of 1 / framesPerSecond real seconds
  void StepFrames(int count);
  void StepSeconds(double seconds);  // whole frames covering the real seconds
  void Frame(double realSeconds);    // one frame of the given real length (the window's)
  bool inFrame() const { return inFrame_; }
  // The engine is being destroyed: every object goes, and nothing it does should last.
  bool shuttingDown() const { return shuttingDown_; }
  // Where each frame's wall-clock time goes (--bench); null, the default, measures nothing.
  void SetFrameTimings(FrameTimings* timings) { timings_ = timings; }
  FrameTimings* frameTimings() const { return timings_; }

  // --- services made on demand
  template <class S>
  S& Service();
  template <class S>
  S* FindService() const;
  void ForEachService(const std::function<void(EngineService&)>& visit);

  // Application events reach every component of the loaded scenes.
  void NotifyAppPause(bool paused);
  void NotifyAppFocus(bool focused);
  void NotifyAppQuit();

  // Internals shared with the core's own classes.
  RoutineScheduler& routines() { return *routines_; }
  CallScheduler& calls() { return *calls_; }
  void AttachComponent(SceneObject& object, std::unique_ptr<Component> component);
  void OnShownChanged(SceneObject& object);
  void ActivateTree(SceneObject& root);
  void SetEnabled(Component& component, bool enabled);
  SceneObject& AdoptObject(std::unique_ptr<SceneObject> object);
  void DestroyNow(SceneObject& object);
  // Drops an object that never ran a callback (a failed load's leftovers).
  void RemoveObjectSilently(SceneObject& object) { RemoveObject(object); }
  std::uint64_t NextSequence() { return ++sequence_; }

 private:
  struct Entry {
    Handle handle;
    Component* component;
    int priority;
    std::uint64_t sequence;
  };
  struct FrameList {
    unsigned bit;
    std::vector<Entry> entries;
    bool dirty = false;
  };
  struct PendingDestroy {
    Handle object;     // either an object
    Handle component;  // or a component
    std::int64_t dueTicks;
  };

  EngineService& AddService(std::type_index type, std::unique_ptr<EngineService> service);
  // Each service type's place in servicesBySlot_, the same for every engine and library. The
  // type is matched by name (across libraries its type_info objects differ) only on a
  // library's first look-up of it: every later one is an index.
  static std::size_t SlotOfServiceType(std::type_index type);
  template <class S>
  static std::size_t ServiceSlot();
  void RunFrame(std::int64_t realTicks);
  void StartPass();
  void RunPass(FrameList& list, void (Component::*callback)());
  void PhysicsSteps();
  void EndOfFrame();
  void ProcessDestroys(bool all);
  void List(Component& component);
  void Deactivate(SceneObject& object);
  void Activate(SceneObject& object);
  void RefreshShown(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void RemoveObject(SceneObject& object);
  void ServiceHook(void (EngineService::*hook)(), FrameHook which);

  EngineConfig config_;
  Engine* previous_ = nullptr;
  LogRecorder log_;
  Clock clock_;
  Random random_;
  Random effectsRandom_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<CallScheduler> calls_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<SceneSwitcher> scenes_;
  std::vector<EngineService*> servicesBySlot_;  // null where the type has no service yet
  std::vector<std::unique_ptr<EngineService>> services_;
  std::vector<EngineService*> serviceOrder_;
  // For each frame hook, the services of the order that do not leave it empty, kept between
  // frames so that a hook costs no allocation and walks only the services that use it; a hook
  // run from inside another (none is, today) takes a copy of the whole order.
  struct HookList {
    std::vector<EngineService*> services;
    bool stale = true;
  };
  HookList hookLists_[5];  // by the FrameHook's bit
  bool inServiceHook_ = false;
  std::vector<Handle> startQueue_;
  FrameList frameList_{FRAME, {}};
  FrameList lateList_{LATE_FRAME, {}};
  FrameList physicsList_{PHYSICS_STEP, {}};
  FrameList guiList_{IMMEDIATE_GUI, {}};
  std::vector<PendingDestroy> pendingDestroys_;
  std::uint64_t sequence_ = 0;
  bool inFrame_ = false;
  bool shuttingDown_ = false;
  FrameTimings* timings_ = nullptr;
};

template <class S>
S& Engine::Service() {
  if (S* found = FindService<S>()) return *found;
  return static_cast<S&>(AddService(typeid(S), std::make_unique<S>(*this)));
}

template <class S>
std::size_t Engine::ServiceSlot() {
  static const std::size_t slot = SlotOfServiceType(typeid(S));
  return slot;
}

template <class S>
S* Engine::FindService() const {
  const std::size_t slot = ServiceSlot<S>();
  return slot < servicesBySlot_.size() ? static_cast<S*>(servicesBySlot_[slot]) : nullptr;
}

template <class T>
T* Engine::FindFirst(bool includeInactive) {
  T* result = nullptr;
  ForEachObject(
      [&](SceneObject& object) {
        if (!result) result = object.Get<T>();
      },
      includeInactive);
  return result;
}

template <class T>
std::vector<T*> Engine::FindAll(bool includeInactive) {
  std::vector<T*> result;
  ForEachObject(
      [&](SceneObject& object) {
        for (T* found : object.GetAll<T>())
          result.push_back(found);
      },
      includeInactive);
  return result;
}

template <class T>
bool Engine::ClaimSingleton(T& self, Ref<T>& instance) {
  if (instance && instance.get() != &self) {
    Destroy(&self.object());
    return false;
  }
  instance = &self;
  KeepAcrossLoads(self.object());
  return true;
}

}  // namespace qm::engine

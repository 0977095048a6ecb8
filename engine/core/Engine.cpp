/*
 * Owns the scene objects, services, schedulers and preferences, and drives them one frame at a
 * time. Objects and components become live through RefreshShown, Activate and SetEnabled, which
 * run the callbacks and enter components in the start queue and the per-callback lists that the
 * frame's passes walk. Removal is late by design: disabling only clears enabledCalled_, and the
 * next pass drops the entry, while Destroy queues a handle that EndOfFrame resolves. Because game
 * code runs inside nearly every loop here, the loops use handles, indexes or copies instead of
 * references into containers that a callback may change.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>

#include "engine/core/CallScheduler.h"
#include "engine/core/ObjectCopier.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

namespace qm::engine {
namespace {

// The effects source starts from the run's seed, mixed so that its draws differ from the game's.
constexpr std::uint64_t EFFECTS_SEED_SALT = 0x9e3779b97f4a7c15ull;

constexpr std::int64_t PREFS_RETRY_FRAMES = 30;
Engine*& CurrentEngine() {
  static Engine* current = nullptr;
  return current;
}

void LogEscape(const Component& component, const char* what, const std::exception& e) {
  Log::Error("engine", "{} of {} on {} threw: {}", what, component.Type().name,
             component.object().Path(), e.what());
}

// Runs one callback; an exception escaping game code is logged, never passed on.
void Guarded(Component& component, void (Component::*callback)(), const char* what) {
  try {
    (component.*callback)();
  } catch (const std::exception& e) {
    LogEscape(component, what, e);
  }
}
}  // namespace

std::filesystem::path DefaultAssetsDir() {
  if (const char* env = std::getenv("QUELLMARK_ASSETS"); env && *env) return env;
  return QM_SOURCE_ASSETS_DIR;
}

std::string DefaultProductName() {
  return QM_PRODUCT_NAME;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      effectsRandom_(config_.seed ^ EFFECTS_SEED_SALT) {
  if (config_.assetsDir.empty()) config_.assetsDir = DefaultAssetsDir();
  if (config_.productName.empty()) config_.productName = DefaultProductName();
  // StepFrame and StepSeconds divide by this value, so zero and negative rates are replaced here.
  if (config_.framesPerSecond <= 0) config_.framesPerSecond = 60;
  // Each engine remembers the one that was current before it and its destructor puts that one
  // back, so engines whose lifetimes overlap must be destroyed in reverse order of creation.
  previous_ = CurrentEngine();
  CurrentEngine() = this;
  if (!config_.dataDir.empty() && EnsureDirectory(config_.dataDir)) {
    prefs_ = SqlitePreferences::Open(config_.dataDir / PREFERENCES_FILE_NAME);
  }
  // Without a data directory, or when the store cannot be opened, preferences live in memory, so
  // prefs_ is never null after construction.
  if (!prefs_) prefs_ = std::make_unique<MemoryPreferences>();
  routines_ = std::make_unique<RoutineScheduler>(*this);
  calls_ = std::make_unique<CallScheduler>(*this);
  templates_ = std::make_unique<TemplateLibrary>(*this);
  scenes_ = std::make_unique<SceneSwitcher>(*this);
}

Engine::~Engine() {
  shuttingDown_ = true;
  // Routines stop while the components that own them still exist; the scenes and the remaining
  // objects go afterwards.
  routines_->StopEverything();
  scenes_->UnloadAll();
  // Whatever is left (objects made outside any scene) goes without callbacks.
  objects_.clear();
  // Services go newest first: later ones may use earlier ones.
  while (!services_.empty())
    services_.pop_back();
  routines_.reset();
  calls_.reset();
  // Saved after scenes and services are gone, so values they set on their way out are included.
  if (prefs_) prefs_->Save();
  CurrentEngine() = previous_;
}

Engine* Engine::Current() {
  return CurrentEngine();
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::AdoptObject(std::unique_ptr<SceneObject> object) {
  // The object remembers its place in objects_, which lets RemoveObject find it without a search.
  // Code that moves an entry must update this index.
  object->storeIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  return *objects_.back();
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  SceneObject& object = AdoptObject(std::make_unique<SceneObject>(*this, std::move(name)));
  if (parent) {
    object.transform_.AttachTo(parent->transform_);
    object.isTemplate_ = parent->isTemplate_;
  } else {
    // RefreshShown shows an object only if it has a scene, so a root joins the active scene first.
    // A child is attached to its parent instead and takes over the template mark, which keeps
    // parts of a template from being shown.
    object.scene_ = &scenes_->active();
    scenes_->active().AddRoot(&object);
  }
  RefreshShown(object);
  return object;
}

SceneObject* Engine::CreateCopy(const SceneObject& original, SceneObject* parent) {
  return CreateCopy(original, parent, original.transform().localPosition(),
                    original.transform().localRotation());
}

SceneObject* Engine::CreateCopy(const SceneObject& original, SceneObject* parent,
                                glm::vec3 position, glm::quat rotation) {
  SceneObject* copy = ObjectCopier(*this).Copy(original);
  if (!copy) return nullptr;
  if (parent) {
    copy->transform_.AttachTo(parent->transform_);
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
  } else {
    copy->scene_ = &scenes_->active();
    scenes_->active().AddRoot(copy);
    copy->transform_.SetLocalPose(position, rotation);
  }
  // RefreshShown does nothing while building_ is set. Parent and pose are therefore settled first,
  // then the building ends, and only then may the refresh run OnCreate on the copy.
  ObjectCopier::FinishBuilding(*copy);
  RefreshShown(*copy);
  return copy;
}

void Engine::AttachComponent(SceneObject& object, std::unique_ptr<Component> component) {
  Component& added = *component;
  // The sequence is given before any callback can list the component, since List copies it into
  // the entries that decide frame order.
  added.sequence_ = NextSequence();
  object.AttachComponent(std::move(component));
  // On a hidden or unfinished object nothing runs yet; Activate calls OnCreate and OnEnabled when
  // the object is first shown.
  if (object.shownInScene_ && !object.building_) {
    added.created_ = true;
    Guarded(added, &Component::OnCreate, "OnCreate");
    // Everything is tested again because OnCreate may have disabled the component, hidden the
    // object, or switched the component off and on, in which case SetEnabled has already run
    // OnEnabled.
    if (added.enabled_ && object.shownInScene_ && !added.enabledCalled_) {
      added.enabledCalled_ = true;
      Guarded(added, &Component::OnEnabled, "OnEnabled");
      List(added);
    }
  }
}

void Engine::SetEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  component.enabled_ = enabled;
  SceneObject& object = *component.object_;
  // On a hidden object, or before OnCreate, only the flag changes; Activate reads it later.
  if (!object.shownInScene_ || !component.created_) return;
  if (enabled && !component.enabledCalled_) {
    // Set before the callback, so that an OnEnabled which disables its own component reaches the
    // OnDisabled branch in the nested call, and one which enables it again does not recurse.
    component.enabledCalled_ = true;
    Guarded(component, &Component::OnEnabled, "OnEnabled");
    List(component);
  } else if (!enabled && component.enabledCalled_) {
    // The component's list entries stay where they are. RunPass skips them while this is false and
    // removes them in a later pass.
    component.enabledCalled_ = false;
    Guarded(component, &Component::OnDisabled, "OnDisabled");
  }
}

void Engine::List(Component& component) {
  const ComponentType& type = component.Type();
  // Queued even if the class has no OnStart, because RunPass calls nothing on a component until
  // StartPass has set started_. The START bit keeps a component from being queued twice.
  if (!component.started_ && !(component.listedIn_ & START)) {
    component.listedIn_ |= START;
    startQueue_.push_back(component.handle());
  }
  for (FrameList* list : {&frameList_, &lateList_, &physicsList_, &guiList_}) {
    // An entry is added only for a callback the class overrides and has no entry for yet. With
    // callbacks 6 (FRAME and LATE_FRAME) and listedIn_ already 2, only the list whose bit is 4
    // gets one. Switching a component off and on within a frame thus leaves no duplicate.
    if (!(type.callbacks & list->bit) || (component.listedIn_ & list->bit)) continue;
    component.listedIn_ |= list->bit;
    list->entries.push_back(
        {component.handle(), &component, type.framePriority, component.sequence_});
    list->dirty = true;
  }
}

void Engine::OnShownChanged(SceneObject& object) {
  RefreshShown(object);
}

void Engine::RefreshShown(SceneObject& object) {
  // Objects under construction are left alone until their building ends, so no callback sees a
  // half-made tree.
  if (object.building_) return;
  const Transform* parent = object.transform_.parent_;
  const bool shouldShow = object.selfShown_ && !object.isTemplate_ && object.scene() &&
                          (parent ? parent->object().shownInScene_ : true);
  // Callbacks follow only from a change of state, which makes it harmless to call this again after
  // a change that had no effect.
  if (shouldShow == object.shownInScene_) return;
  if (shouldShow) {
    Activate(object);
  } else {
    Deactivate(object);
  }
}

void Engine::ActivateTree(SceneObject& root) {
  RefreshShown(root);
}

void Engine::Activate(SceneObject& object) {
  object.shownInScene_ = true;
  // Callbacks may add components, so the size is read on each round. One added during the loop has
  // already had its callbacks from AttachComponent, and its created_ and enabledCalled_ flags keep
  // them from running twice.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (!object.shownInScene_) return;  // a callback hid the object again
    if (!component.created_) {
      component.created_ = true;
      Guarded(component, &Component::OnCreate, "OnCreate");
    }
    if (component.enabled_ && !component.enabledCalled_ && object.shownInScene_) {
      component.enabledCalled_ = true;
      Guarded(component, &Component::OnEnabled, "OnEnabled");
      List(component);
    }
  }
  // Walks a copy, since a child's callback may reparent objects and change children_.
  const std::vector<Transform*> children = object.transform_.children_;
  for (Transform* child : children) {
    if (!object.shownInScene_) return;
    SceneObject& childObject = child->object();
    // A child hidden by its own flag keeps its whole branch hidden. One that a callback has
    // already shown is passed over.
    if (childObject.selfShown_ && !childObject.shownInScene_ && !childObject.building_)
      Activate(childObject);
  }
}

void Engine::Deactivate(SceneObject& object) {
  // Cleared before the callbacks, so activeAndEnabled is already false inside OnDisabled.
  object.shownInScene_ = false;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (component.enabledCalled_) {
      component.enabledCalled_ = false;
      Guarded(component, &Component::OnDisabled, "OnDisabled");
    }
    // Routines stop for disabled components too. Delayed calls are kept: CallScheduler::RunDue
    // holds them until the object is shown again.
    routines_->StopAll(component);
  }
  const std::vector<Transform*> children = object.transform_.children_;
  for (Transform* child : children) {
    if (child->object().shownInScene_) Deactivate(child->object());
  }
}

void Engine::Destroy(SceneObject* object, float delaySeconds) {
  if (!object || object->pendingDestroy_) return;
  // Only an immediate request sets the mark. An object due to go in 5 s can still be destroyed
  // now, and the older request then finds that its handle no longer resolves.
  if (delaySeconds <= 0) object->pendingDestroy_ = true;
  pendingDestroys_.push_back(
      {object->handle(), {}, clock_.timeTicks() + Clock::DelayTicks(std::max(0.0f, delaySeconds))});
}

void Engine::Destroy(Component* component, float delaySeconds) {
  if (!component || component->pendingDestroy_) return;
  if (delaySeconds <= 0) component->pendingDestroy_ = true;
  pendingDestroys_.push_back(
      {{},
       component->handle(),
       clock_.timeTicks() + Clock::DelayTicks(std::max(0.0f, delaySeconds))});
}

void Engine::ProcessDestroys(bool all) {
  // Destroys requested by OnDestroyed callbacks are handled in the same sweep.
  for (int sweep = 0; sweep < 16 && !pendingDestroys_.empty(); ++sweep) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (const PendingDestroy& p : pendingDestroys_) {
      (all || p.dueTicks <= clock_.timeTicks() ? due : later).push_back(p);
    }
    // Stored back before any callback runs, so requests made by OnDestroyed are appended to this
    // list and seen by the next sweep. If a chain of new requests outlasts the 16 sweeps, the rest
    // waits for the next call.
    pendingDestroys_ = std::move(later);
    if (due.empty()) break;
    for (const PendingDestroy& p : due) {
      // Resolved only at its turn, because an earlier entry of the same sweep may have removed the
      // target, as when a parent and its child were both destroyed.
      if (auto* object = static_cast<SceneObject*>(detail::Resolve(p.object))) DestroyNow(*object);
      if (auto* component = static_cast<Component*>(detail::Resolve(p.component)))
        DestroyComponentNow(*component);
    }
  }
}

void Engine::DestroyComponentNow(Component& component) {
  SceneObject& object = *component.object_;
  if (component.enabledCalled_) {
    component.enabledCalled_ = false;
    Guarded(component, &Component::OnDisabled, "OnDisabled");
  }
  routines_->StopAll(component);
  calls_->CancelAll(component);
  if (component.created_) Guarded(component, &Component::OnDestroyed, "OnDestroyed");
  // Searched for only after the callbacks, which may have added components and moved the list.
  // Erasing the entry deletes the component, so the reference must not be used afterwards.
  auto& list = object.components_;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const auto& owned) { return owned.get() == &component; });
  if (it != list.end()) list.erase(it);
}

void Engine::DestroyNow(SceneObject& object) {
  if (object.shownInScene_) Deactivate(object);
  // Depth first, parent before children, as the other callbacks.
  std::vector<SceneObject*> tree;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* current = stack.back();
    stack.pop_back();
    tree.push_back(current);
    // Pushed in reverse so that they come off the stack in order: with two children the second is
    // pushed first and the first is popped next, followed by its own branch.
    for (auto it = current->transform_.children_.rbegin();
         it != current->transform_.children_.rend(); ++it)
      stack.push_back(&(*it)->object());
  }
  // OnDestroyed runs over the whole tree before any object is removed, so a callback can still
  // reach its parent and children.
  for (SceneObject* current : tree) {
    for (std::size_t i = 0; i < current->components_.size(); ++i) {
      Component& component = *current->components_[i];
      routines_->StopAll(component);
      // Deactivate leaves delayed calls in place, so they are cancelled here.
      calls_->CancelAll(component);
      if (component.created_ && !component.destroyedCalled_) {
        component.destroyedCalled_ = true;
        Guarded(component, &Component::OnDestroyed, "OnDestroyed");
      }
    }
  }
  object.transform_.DetachFromParent();
  // Children first, so no parent pointer dangles while the tree goes.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it)
    RemoveObject(**it);
}

void Engine::RemoveObject(SceneObject& object) {
  // Removal in constant time: the last object moves into the gap. With five objects, removing
  // index 1 puts the one from index 4 there and sets its storeIndex_ to 1. The order of objects_
  // therefore says nothing about creation order.
  const std::size_t index = object.storeIndex_;
  if (index >= objects_.size() || objects_[index].get() != &object) return;
  // Held until the end of the function, so the object's destructor runs after the store is
  // consistent again and its transform links are cleared.
  std::unique_ptr<SceneObject> owned = std::move(objects_[index]);
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->storeIndex_ = index;
  }
  objects_.pop_back();
  owned->transform_.children_.clear();
  owned->transform_.parent_ = nullptr;
}

void Engine::KeepAcrossLoads(SceneObject& object) {
  // The whole tree moves, since scenes list only roots: keeping a child keeps its root and
  // everything under it. A tree that is already kept returns early and is not listed twice.
  SceneObject& root = object.transform_.root().object();
  if (root.scene_ && root.scene_->kind == Scene::Kind::Kept) return;
  if (root.isTemplate_) return;
  if (root.scene_) root.scene_->RemoveRoot(&root);
  root.scene_ = &scenes_->kept();
  scenes_->kept().AddRoot(&root);
}

// ---------------------------------------------------------------- finding

void Engine::ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) {
  // Visits the active scene first and then the kept one, parents before children and siblings in
  // order.
  for (Scene* scene : {&scenes_->active(), &scenes_->kept()}) {
    const std::deque<SceneObject*>& roots = scene->roots;
    std::vector<SceneObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
      SceneObject* object = stack.back();
      stack.pop_back();
      // Skipping a hidden object skips its branch as well, as nothing under a hidden parent is
      // shown.
      if (!includeInactive && !object->shownInScene_) continue;
      visit(*object);
      const auto& children = object->transform_.children_;
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        stack.push_back(&(*it)->object());
    }
  }
}

SceneObject* Engine::FindByName(std::string_view name, bool includeInactive) {
  SceneObject* found = nullptr;
  ForEachObject(
      [&](SceneObject& object) {
        // The walk has no early exit, so the test on found keeps the first match in visiting
        // order.
        if (!found && object.name == name) found = &object;
      },
      includeInactive);
  return found;
}

SceneObject* Engine::FindByTag(std::string_view tag) {
  SceneObject* found = nullptr;
  if (tag.empty()) return found;  // an empty tag is "no tag"
  ForEachObject(
      [&](SceneObject& object) {
        if (!found && object.tag == tag) found = &object;
      },
      false);
  return found;
}

std::vector<SceneObject*> Engine::FindAllByTag(std::string_view tag) {
  std::vector<SceneObject*> found;
  if (tag.empty()) return found;  // an empty tag is "no tag"
  ForEachObject(
      [&](SceneObject& object) {
        if (object.tag == tag) found.push_back(&object);
      },
      false);
  return found;
}

SceneObject* Engine::FindByPath(std::string_view path) {
  // For "Lamp/Arm/Bulb" the root name is "Lamp" and FindChild gets "Arm/Bulb". Without a slash the
  // whole path is the root name. Hidden objects are found too, and if a root lacks the child,
  // later roots of the same name are tried.
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Scene* scene : {&scenes_->active(), &scenes_->kept()}) {
    for (SceneObject* root : scene->roots) {
      if (root->name != rootName) continue;
      if (slash == std::string_view::npos) return root;
      if (Transform* child = root->transform_.FindChild(path.substr(slash + 1)))
        return &child->object();
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- services

std::size_t Engine::SlotOfServiceType(std::type_index type) {
  static std::mutex guard;
  static std::map<std::type_index, std::size_t> slots;
  const std::lock_guard<std::mutex> lock(guard);
  // Slots number the service types from 0 in order of first use, and a known type keeps its
  // number. The table is shared by all engines in the process, so an engine may have null slots
  // for types it never added.
  return slots.try_emplace(type, slots.size()).first->second;
}

EngineService& Engine::AddService(std::type_index type, std::unique_ptr<EngineService> service) {
  EngineService& added = *service;
  // services_ keeps the order of adding, which the destructor reverses; serviceOrder_ is sorted by
  // order() for the hooks, with ties in order of adding.
  services_.push_back(std::move(service));
  const std::size_t slot = SlotOfServiceType(type);
  if (slot >= servicesBySlot_.size()) servicesBySlot_.resize(slot + 1, nullptr);
  servicesBySlot_[slot] = &added;
  serviceOrder_.push_back(&added);
  std::stable_sort(serviceOrder_.begin(), serviceOrder_.end(),
                   [](EngineService* a, EngineService* b) { return a->order() < b->order(); });
  for (HookList& list : hookLists_)
    list.stale = true;
  return added;
}

void Engine::ForEachService(const std::function<void(EngineService&)>& visit) {
  const std::vector<EngineService*> order = serviceOrder_;
  for (EngineService* service : order)
    visit(*service);
}

void Engine::ServiceHook(void (EngineService::*hook)(), FrameHook which) {
  // The services as the hook begins: one added by a hook joins from the next.
  auto run = [&](const std::vector<EngineService*>& order) {
    PhaseSpans spans(timings_);
    for (EngineService* service : order) {
      if (service->LeavesEmpty(which)) continue;
      if (timings_) spans.Enter(service->timedAs());
      (service->*hook)();
    }
  };
  // A hook started from within another runs over a copy of the services, because rebuilding the
  // shared list would disturb the outer loop that is walking it.
  if (inServiceHook_) {
    run(std::vector<EngineService*>(serviceOrder_));
    return;
  }
  // Clears the flag on every way out, including an exception thrown by a service.
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(inServiceHook_);
  // The services that leave this hook empty are left out beforehand, as they would be at their
  // turn: a service's hook becomes empty only by running once, and never becomes full again.
  // The list is made again after a service joins (it joins from the next hook, as above) or
  // turns out to leave the hook empty.
  HookList& list = hookLists_[std::countr_zero(static_cast<unsigned>(which))];
  if (list.stale) {
    list.services.clear();
    for (EngineService* service : serviceOrder_)
      if (!service->LeavesEmpty(which)) list.services.push_back(service);
    list.stale = false;
  }
  PhaseSpans spans(timings_);
  for (EngineService* service : list.services) {
    if (service->LeavesEmpty(which)) {
      // Only marked here; the list is rebuilt at the start of a later hook, never while this loop
      // walks it.
      list.stale = true;
      continue;
    }
    if (timings_) spans.Enter(service->timedAs());
    (service->*hook)();
    if (service->LeavesEmpty(which)) list.stale = true;
  }
}

// ---------------------------------------------------------------- the loop

void Engine::StepFrame() {
  Frame(1.0 / config_.framesPerSecond);
}

void Engine::StepFrames(int count) {
  for (int i = 0; i < count; ++i)
    StepFrame();
}

void Engine::StepSeconds(double seconds) {
  const std::int64_t frameTicks = Clock::TICKS_PER_SECOND / config_.framesPerSecond;
  const std::int64_t total = Clock::ToTicks(seconds);
  // Rounds up to whole frames. At 60 frames per second a frame is 1,000,000 ticks, so 0.05 s gives
  // 3 frames and 0.051 s (3,060,000 ticks) gives 4. Zero or negative seconds run none.
  const std::int64_t frames = (total + frameTicks - 1) / frameTicks;
  for (std::int64_t i = 0; i < frames; ++i)
    StepFrame();
}

void Engine::Frame(double realSeconds) {
  if (inFrame_) return;  // a frame never runs inside another
  RunFrame(Clock::ToTicks(std::max(0.0, realSeconds)));
}

void Engine::RunFrame(std::int64_t realTicks) {
  inFrame_ = true;
  clock_.BeginFrame(realTicks);
  ServiceHook(&EngineService::FrameBegin, FrameHook::FrameBegin);
  {
    const PhaseTimer timer(timings_, FramePhase::Components);
    // Comes before physics and OnFrame, so a component has had OnStart before its first pass of
    // either kind.
    StartPass();
  }
  PhysicsSteps();
  {
    const PhaseTimer timer(timings_, FramePhase::Components);
    RunPass(frameList_, &Component::OnFrame);
    calls_->RunDue();
    routines_->ResumeFrame();
  }
  ServiceHook(&EngineService::Frame, FrameHook::Frame);
  {
    const PhaseTimer timer(timings_, FramePhase::Components);
    RunPass(lateList_, &Component::OnLateFrame);
  }
  ServiceHook(&EngineService::LateFrame, FrameHook::LateFrame);
  {
    const PhaseTimer timer(timings_, FramePhase::Components);
    RunPass(guiList_, &Component::OnImmediateGui);
  }
  EndOfFrame();
  // Changes a locked or full store could not take are tried again twice a second of frames;
  // each try waits a few milliseconds at most.
  if (clock_.frame() % PREFS_RETRY_FRAMES == 0) prefs_->RetryUnsaved();
  inFrame_ = false;
}

void Engine::StartPass() {
  std::vector<Handle> queue;
  // The queue is emptied by the swap, so components listed by an OnStart below land in a fresh
  // queue and start in the next frame.
  queue.swap(startQueue_);
  std::vector<Component*> starting;
  for (Handle handle : queue) {
    auto* component = static_cast<Component*>(detail::Resolve(handle));
    if (!component) continue;
    // Clearing the bit lets List queue the component again. One that is disabled at this point is
    // dropped, and enabling it later puts it back.
    component->listedIn_ &= ~START;
    if (component->started_ || !component->enabledCalled_) continue;
    starting.push_back(component);
  }
  std::stable_sort(starting.begin(), starting.end(), [](Component* a, Component* b) {
    const int pa = a->Type().framePriority, pb = b->Type().framePriority;
    return pa != pb ? pa < pb : a->sequence_ < b->sequence_;
  });
  std::vector<Handle> handles;
  for (Component* component : starting)
    handles.push_back(component->handle());
  for (Handle handle : handles) {
    auto* component = static_cast<Component*>(detail::Resolve(handle));
    // An earlier OnStart may have disabled or destroyed it; it starts when enabled again.
    if (!component || component->started_) continue;
    if (!component->enabledCalled_) {
      List(*component);
      continue;
    }
    // Set before OnStart, so it runs at most once even if it throws, and set for classes without
    // OnStart as well, since RunPass waits for it.
    component->started_ = true;
    if (component->Type().callbacks & START) Guarded(*component, &Component::OnStart, "OnStart");
  }
}

void Engine::RunPass(FrameList& list, void (Component::*callback)()) {
  if (list.dirty) {
    std::erase_if(list.entries, [&](const Entry& entry) {
      auto* component = static_cast<Component*>(detail::Resolve(entry.handle));
      if (component && component->enabledCalled_) return false;
      // The bit goes together with the entry; if it stayed set, List would take the component as
      // present and it would get no more calls after being enabled again.
      if (component) component->listedIn_ &= ~list.bit;
      return true;
    });
    // Lower priority runs first, then lower sequence: entries with priority and sequence (10, 1),
    // (0, 5) and (0, 3) run as (0, 3), (0, 5), (10, 1).
    std::sort(list.entries.begin(), list.entries.end(), [](const Entry& a, const Entry& b) {
      return a.priority != b.priority ? a.priority < b.priority : a.sequence < b.sequence;
    });
    list.dirty = false;
  }
  const char* what = callback == &Component::OnFrame         ? "OnFrame"
                     : callback == &Component::OnLateFrame   ? "OnLateFrame"
                     : callback == &Component::OnPhysicsStep ? "OnPhysicsStep"
                                                             : "OnImmediateGui";
  // Fixed before the loop, so entries added by a callback wait for the next pass, which sorts them
  // in first.
  const std::size_t count = list.entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A callback may add entries and move the list: read the entry's fields, not a reference.
    const Handle handle = list.entries[i].handle;
    Component* const component = list.entries[i].component;
    // The handle is checked before the stored pointer is followed, because the component may be
    // gone while its entry remains.
    if (detail::Resolve(handle) != component || !component->enabledCalled_) {
      list.dirty = true;  // dropped at the next pass
      continue;
    }
    // Enabled since this frame's StartPass: the entry stays and is called once the component has
    // started.
    if (!component->started_) continue;
    // Guarded, written out: its call for each of the fifty-odd components of a frame cost
    // more than the loop.
    try {
      (component->*callback)();
    } catch (const std::exception& e) {
      LogEscape(*component, what, e);
    }
  }
}

void Engine::PhysicsSteps() {
  // With the default step of 1,200,000 ticks and frames of 1,000,000, the first frame owes no step
  // and each of the next five owes one, which makes five steps in six frames.
  const int steps = clock_.TakePhysicsSteps();
  for (int i = 0; i < steps; ++i) {
    // While this is set, Clock::frameTime returns the physics step, for the components, the
    // services and the resumed routines alike.
    clock_.SetInPhysicsStep(true);
    {
      const PhaseTimer timer(timings_, FramePhase::Components);
      RunPass(physicsList_, &Component::OnPhysicsStep);
    }
    ServiceHook(&EngineService::PhysicsStep, FrameHook::PhysicsStep);
    {
      const PhaseTimer timer(timings_, FramePhase::Components);
      routines_->ResumePhysicsStep();
    }
    clock_.SetInPhysicsStep(false);
  }
}

void Engine::EndOfFrame() {
  // Destroys come before the scene change, so objects marked during this frame get their
  // OnDestroyed before a requested load is applied. The services' FrameEnd sees the result of
  // both.
  ProcessDestroys(false);
  routines_->Compact();
  scenes_->ApplyPending();
  ServiceHook(&EngineService::FrameEnd, FrameHook::FrameEnd);
}

// ---------------------------------------------------------------- application events

void Engine::NotifyAppPause(bool paused) {
  ForEachObject(
      [paused](SceneObject& object) {
        // Reaches disabled components too, as only the object must be shown. The size is read on
        // each round because a callback may add components.
        for (std::size_t i = 0; i < object.components_.size(); ++i)
          object.components_[i]->OnAppPause(paused);
      },
      false);
}

void Engine::NotifyAppFocus(bool focused) {
  ForEachObject(
      [focused](SceneObject& object) {
        for (std::size_t i = 0; i < object.components_.size(); ++i)
          object.components_[i]->OnAppFocus(focused);
      },
      false);
}

void Engine::NotifyAppQuit() {
  ForEachObject(
      [](SceneObject& object) {
        for (std::size_t i = 0; i < object.components_.size(); ++i)
          object.components_[i]->OnAppQuit();
      },
      false);
}

}  // namespace qm::engine

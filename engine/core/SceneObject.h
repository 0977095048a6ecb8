#pragma once
// A scene object: a name, a tag, a layer, shown/hidden state, a transform and an ordered list
// of components. Objects are made by the engine (Engine::CreateObject, CreateCopy, scene
// loads) and held across frames through Ref<SceneObject>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace qm::engine {

class Engine;
class Scene;

namespace detail {
// A class declared with QM_COMPONENT: its type record names the chain of classes it derives
// from (BuildType holds each named base to be a real base of the class).
template <class T>
concept DeclaredComponent = std::is_base_of_v<Component, T> && requires {
  typename T::BaseComponent;
} && std::is_same_v<typename T::SelfType, T>;

// The component as a T, or null. Look-ups run every frame over every component of an object:
// for a component class the type records answer with a few pointer compares, where
// dynamic_cast walks the class hierarchy comparing type names across libraries. Any other T
// (an interface a component also implements) takes dynamic_cast.
template <class T>
T* As(Component* component) {
  if constexpr (DeclaredComponent<T>) {
    return component->Type().IsA(TypeOf<T>()) ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}
}  // namespace detail

class SceneObject final : public Tracked {
 public:
  static const char* StaticTypeName() { return "SceneObject"; }

  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  std::string name;
  std::string tag;  // empty: no tag

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const;
  // The object's path of names from its root, "Root/Child/Grandchild".
  std::string Path() const;

  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31; components hear OnLayerChanged

  // Shown state: selfShown is the object's own flag, shownInScene also needs every parent
  // shown and the object to be in a loaded scene (templates are never shown in the scene).
  bool selfShown() const { return selfShown_; }
  bool shownInScene() const { return shownInScene_; }
  void SetShown(bool shown);
  bool pendingDestroy() const { return pendingDestroy_; }
  bool isTemplate() const { return isTemplate_; }

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T& Add();
  Component* Add(const ComponentType& type);
  template <class T>
  T* Get() const;
  template <class T>
  std::vector<T*> GetAll() const;
  template <class T>
  T* GetInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetInParent() const;
  Component* GetByTypeName(std::string_view typeName) const;

  // Messages by method name. They reach every component that has the method, enabled or not,
  // on shown objects only. A missing receiver is silent unless requireReceiver is set.
  // Each returns the number of components reached.
  int Send(std::string_view method, const Arg& arg = {}, bool requireReceiver = false);
  int SendUp(std::string_view method, const Arg& arg = {}, bool requireReceiver = false);
  int Broadcast(std::string_view method, const Arg& arg = {}, bool requireReceiver = false);

 private:
  friend class Engine;
  friend class Transform;
  friend class ObjectCopier;
  friend class SceneLoader;
  friend class SceneSwitcher;
  friend class TemplateLibrary;
  void AttachComponent(std::unique_ptr<Component> component);
  int SendHere(std::string_view method, const Arg& arg);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  Engine* engine_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;  // set on roots; children use their root's
  int layer_ = 0;
  bool selfShown_ = true;
  bool shownInScene_ = false;
  bool pendingDestroy_ = false;
  bool isTemplate_ = false;
  bool building_ = false;  // being loaded or copied: no callbacks yet
  std::size_t storeIndex_ = 0;
};

template <class T>
T& SceneObject::Add() {
  return static_cast<T&>(*Add(TypeOf<T>()));
}

template <class T>
T* SceneObject::Get() const {
  for (const auto& component : components_) {
    if (auto* found = detail::As<T>(component.get()); found && !component->pendingDestroy_)
      return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetAll() const {
  std::vector<T*> out;
  for (const auto& component : components_) {
    if (auto* found = detail::As<T>(component.get()); found && !component->pendingDestroy_)
      out.push_back(found);
  }
  return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                    bool firstOnly) const {
  if (!includeInactive && !shownInScene_ && !isTemplate_) return;
  if (!includeInactive && isTemplate_ && !selfShown_) return;
  for (const auto& component : components_) {
    if (auto* found = detail::As<T>(component.get()); found && !component->pendingDestroy_) {
      out.push_back(found);
      if (firstOnly) return;
    }
  }
  for (Transform* child : transform_.children()) {
    child->object().CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* SceneObject::GetInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* SceneObject::GetInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* found = t->object().Get<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::Get() const {
  return object().Get<T>();
}
template <class T>
T* Component::GetInChildren(bool includeInactive) const {
  return object().GetInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetInParent() const {
  return object().GetInParent<T>();
}

}  // namespace qm::engine

/*
 * Covers an object's place in its tree, its components and the messages sent to them by method
 * name. Send, SendUp and Broadcast differ only in the objects they choose; each delivers through
 * SendHere, which skips objects not shown in the scene. Changes that others must hear about are
 * passed on, shown state to the engine and layer changes to the components.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace qm::engine {

SceneObject::SceneObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(&engine), transform_(*this) {}

SceneObject::~SceneObject() {
  // Components go first, newest first, so none outlives the object it points at.
  while (!components_.empty())
    components_.pop_back();
}

// Only the root's pointer is read. It is null for a tree that was loaded but not yet activated.
Scene* SceneObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent())
    t = t->parent();
  return t->object().scene_;
}

std::string SceneObject::Path() const {
  std::string path = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent())
    path = t->object().name + "/" + path;
  return path;
}

void SceneObject::SetLayer(int layer) {
  // Clamped before the comparison, so SetLayer(40) on an object already at 31 notifies nobody.
  layer = std::clamp(layer, 0, 31);
  if (layer == layer_) return;
  layer_ = layer;
  for (const auto& component : components_)
    component->OnLayerChanged();
}

void SceneObject::SetShown(bool shown) {
  if (selfShown_ == shown) return;
  selfShown_ = shown;
  engine_->OnShownChanged(*this);
}

Component* SceneObject::Add(const ComponentType& type) {
  if (!type.create) {
    Log::Debug("engine", "cannot add {} to {}: the class is abstract", type.name, Path());
    return nullptr;
  }
  std::unique_ptr<Component> component = type.create();
  // Kept because the move below gives the ownership away. Null is returned only for an abstract
  // type.
  Component* raw = component.get();
  engine_->AttachComponent(*this, std::move(component));
  return raw;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  component->object_ = this;
  component->transform_ = &transform_;
  component->clock_ = &engine_->clock();
  components_.push_back(std::move(component));
}

// A registered type also matches components derived from it; an unregistered name has to equal the
// component's own type name.
Component* SceneObject::GetByTypeName(std::string_view typeName) const {
  const ComponentType* type = FindComponentType(typeName);
  for (const auto& component : components_) {
    if (component->pendingDestroy_) continue;
    if (type ? component->Type().IsA(*type) : component->Type().name == typeName)
      return component.get();
  }
  return nullptr;
}

// The size is read again on each turn, so a component added by a receiver gets the message too.
int SceneObject::SendHere(std::string_view method, const Arg& arg) {
  if (!shownInScene_) return 0;
  int reached = 0;
  // Index loop: a receiver may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* component = components_[i].get();
    if (component->HasMethod(method)) {
      component->CallMethod(method, arg);
      ++reached;
    }
  }
  return reached;
}

int SceneObject::Send(std::string_view method, const Arg& arg, bool requireReceiver) {
  const int reached = SendHere(method, arg);
  if (reached == 0 && requireReceiver)
    Log::Debug("message", "'{}' sent to {} reached no component", method, Path());
  return reached;
}

int SceneObject::SendUp(std::string_view method, const Arg& arg, bool requireReceiver) {
  int reached = 0;
  // A hidden object is passed over but the climb goes on. The parent is read after the object's
  // receivers have run, so a receiver that reparents it changes the route.
  for (Transform* t = &transform_; t; t = t->parent())
    reached += t->object().SendHere(method, arg);
  if (reached == 0 && requireReceiver)
    Log::Debug("message", "'{}' sent up from {} reached no component", method, Path());
  return reached;
}

int SceneObject::Broadcast(std::string_view method, const Arg& arg, bool requireReceiver) {
  // Collect first: receivers may reparent or hide objects.
  std::vector<Ref<SceneObject>> targets;
  std::vector<Transform*> stack{&transform_};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // Leaves out the whole subtree, since children are pushed only for objects that pass.
    if (!t->object().shownInScene_) continue;
    targets.emplace_back(&t->object());
    // Pushed in reverse because the stack hands back the last one first: a root with children A
    // and B is reached as root, A, B.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
      stack.push_back(*it);
  }
  int reached = 0;
  for (const Ref<SceneObject>& target : targets) {
    // Objects destroyed since the collection give null here, and those hidden since are turned
    // away by SendHere.
    if (SceneObject* object = target.get()) reached += object->SendHere(method, arg);
  }
  if (reached == 0 && requireReceiver)
    Log::Debug("message", "'{}' broadcast from {} reached no component", method, Path());
  return reached;
}

}  // namespace qm::engine

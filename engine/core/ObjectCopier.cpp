/*
 * Copies an object tree in two passes. CopyTree first builds the objects and components from the
 * root down, noting which new handle stands for which old one and pairing the components. Copy
 * then fills in the component fields, when the whole tree exists, so a reference to a part built
 * later can still be redirected. The handle map and the pair list belong to one Copy call and are
 * cleared at its start. The new objects stay marked as building until FinishBuilding is called on
 * the root.
 */
#include "engine/core/ObjectCopier.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace qm::engine {
namespace {
// Packs a handle into one map key with the index in the upper half: index 3, generation 2 gives 3
// * 4294967296 + 2 = 12884901890. Handles that share a slot but differ in generation get different
// keys.
std::uint64_t Key(Handle h) {
  return (std::uint64_t(h.index) << 32) | h.generation;
}
}  // namespace

SceneObject* ObjectCopier::Copy(const SceneObject& original) {
  remap_.clear();
  componentPairs_.clear();
  SceneObject* root = CopyTree(original, nullptr);
  // Fields are matched by position, which works because both components come from the same
  // ComponentType. The loop stops at the shorter list if the two report different lengths.
  for (auto [from, to] : componentPairs_) {
    FieldList source, target;
    from->VisitFields(source);
    to->VisitFields(target);
    for (std::size_t i = 0; i < source.fields.size() && i < target.fields.size(); ++i)
      CopyField(source.fields[i], target.fields[i], &remap_);
  }
  return root;
}

SceneObject* ObjectCopier::CopyTree(const SceneObject& original, SceneObject* parent) {
  SceneObject& copy = engine_.AdoptObject(std::make_unique<SceneObject>(engine_, original.name));
  copy.building_ = true;
  copy.tag = original.tag;
  copy.layer_ = original.layer_;
  copy.selfShown_ = original.selfShown_;
  copy.transform_.SetLocalPose(original.transform_.localPosition(),
                               original.transform_.localRotation());
  copy.transform_.SetLocalScale(original.transform_.localScale());
  // The root is given no parent here, so it stays detached even when the original has one.
  if (parent) {
    copy.transform_.AttachTo(parent->transform_);
  }
  remap_[Key(original.handle())] = copy.handle();
  for (const auto& component : original.components_) {
    const ComponentType& type = component->Type();
    // A skipped component gets no remap entry, so copied references to it still point at the
    // original's component.
    if (!type.create) {
      Log::Debug("engine", "copy of {} skips {}: the class cannot be made", original.Path(),
                 type.name);
      continue;
    }
    std::unique_ptr<Component> made = type.create();
    Component* raw = made.get();
    raw->enabled_ = component->enabled_;
    // The copy draws its own sequence number from the engine instead of sharing the original's.
    raw->sequence_ = engine_.NextSequence();
    copy.AttachComponent(std::move(made));
    // The handle is available at once, since the Tracked constructor assigns it.
    remap_[Key(component->handle())] = raw->handle();
    componentPairs_.push_back({component.get(), raw});
  }
  for (const Transform* child : original.transform_.children())
    CopyTree(child->object(), &copy);
  return &copy;
}

// Walks the tree with an explicit stack, so a deep tree does not deepen the call stack.
void ObjectCopier::FinishBuilding(SceneObject& root) {
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* object = stack.back();
    stack.pop_back();
    object->building_ = false;
    for (Transform* child : object->transform_.children())
      stack.push_back(&child->object());
  }
}

// A null remap copies references unchanged. Fields of different kinds are left alone, because the
// casts below rely on both pointers having the type the kind names.
void ObjectCopier::CopyField(const FieldInfo& from, const FieldInfo& to,
                             const std::map<std::uint64_t, Handle>* remap) {
  if (from.kind != to.kind) return;
  switch (from.kind) {
    case FieldKind::Bool:
      *static_cast<bool*>(to.ptr) = *static_cast<bool*>(from.ptr);
      break;
    case FieldKind::Int:
      *static_cast<int*>(to.ptr) = *static_cast<int*>(from.ptr);
      break;
    case FieldKind::Float:
      *static_cast<float*>(to.ptr) = *static_cast<float*>(from.ptr);
      break;
    case FieldKind::Double:
      *static_cast<double*>(to.ptr) = *static_cast<double*>(from.ptr);
      break;
    case FieldKind::String:
      *static_cast<std::string*>(to.ptr) = *static_cast<std::string*>(from.ptr);
      break;
    case FieldKind::Vec2:
      *static_cast<glm::vec2*>(to.ptr) = *static_cast<glm::vec2*>(from.ptr);
      break;
    case FieldKind::Vec3:
      *static_cast<glm::vec3*>(to.ptr) = *static_cast<glm::vec3*>(from.ptr);
      break;
    case FieldKind::Vec4:
      *static_cast<glm::vec4*>(to.ptr) = *static_cast<glm::vec4*>(from.ptr);
      break;
    case FieldKind::Quat:
      *static_cast<glm::quat*>(to.ptr) = *static_cast<glm::quat*>(from.ptr);
      break;
    case FieldKind::Color:
      *static_cast<Color*>(to.ptr) = *static_cast<Color*>(from.ptr);
      break;
    case FieldKind::Enum:
      // The enum's own type is not known here, so the value passes through the source's getter and
      // the target's setter.
      to.enumeration->set(to.ptr, from.enumeration->get(from.ptr));
      break;
    case FieldKind::Ref: {
      Handle source = *from.ref->slot(from.ptr);
      // A handle missing from the map points outside the copied tree and is kept. An empty handle
      // is never in the map, as no Tracked gets index 0, so it stays empty.
      if (remap) {
        auto it = remap->find(Key(source));
        if (it != remap->end()) source = it->second;
      }
      *to.ref->slot(to.ptr) = source;
      break;
    }
    case FieldKind::List: {
      const std::size_t size = from.list->size(from.ptr);
      // Resize before visiting: growing the list afterwards could move its elements and leave the
      // visited pointers dangling.
      to.list->resize(to.ptr, size);
      for (std::size_t i = 0; i < size; ++i) {
        FieldList source, target;
        from.list->visitElement(from.ptr, i, source);
        to.list->visitElement(to.ptr, i, target);
        // An element is copied through the first entry of its field list. The recursion passes
        // remap on, so references inside lists are redirected too.
        if (!source.fields.empty() && !target.fields.empty())
          CopyField(source.fields[0], target.fields[0], remap);
      }
      break;
    }
    // Members are paired by position and copied recursively, with the same remap.
    case FieldKind::Struct: {
      FieldList source, target;
      from.visitStruct(from.ptr, source);
      to.visitStruct(to.ptr, target);
      for (std::size_t i = 0; i < source.fields.size() && i < target.fields.size(); ++i)
        CopyField(source.fields[i], target.fields[i], remap);
      break;
    }
  }
}

}  // namespace qm::engine

#pragma once
// Deep copies of object trees (CreateCopy, template instances in scene files). The copy is
// built detached and silent: no callbacks run until the caller places it and finishes it.
#include <map>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace qm::engine {

class Component;
class Engine;
class SceneObject;

class ObjectCopier {
 public:
  explicit ObjectCopier(Engine& engine) : engine_(engine) {}

  // A detached copy of original and its children; references into the copied tree are
  // remapped to the copy, references outside it are kept.
  SceneObject* Copy(const SceneObject& original);
  // Ends the silent build: the tree may now be activated.
  static void FinishBuilding(SceneObject& root);
  // Copies one field's value into another field of the same declaration.
  static void CopyField(const FieldInfo& from, const FieldInfo& to,
                        const std::map<std::uint64_t, Handle>* remap);

 private:
  SceneObject* CopyTree(const SceneObject& original, SceneObject* parent);

  Engine& engine_;
  std::map<std::uint64_t, Handle> remap_;
  std::vector<std::pair<Component*, Component*>> componentPairs_;
};

}  // namespace qm::engine

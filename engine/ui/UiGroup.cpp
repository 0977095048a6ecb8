/*
 * Works out a branch's alpha and input switches on demand by walking from an object up to the
 * root; with no cache, a changed group field counts from the next call.
 */
#include "engine/ui/UiGroup.h"

#include "engine/core/SceneObject.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(UiGroup)

void UiGroup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("alpha", alpha);
  v.Field("interactable", interactable);
  v.Field("catchesInput", catchesInput);
}

UiGroup::State UiGroup::StateOf(const SceneObject& object) {
  State state;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const UiGroup* group : t->object().GetAll<UiGroup>()) {
      // A disabled group is skipped, not treated as closed. Enabled alphas of 0.5 and 0.8 combine
      // to 0.4.
      if (!group->enabled()) continue;
      state.alpha *= group->alpha;
      state.interactable = state.interactable && group->interactable;
      state.catchesInput = state.catchesInput && group->catchesInput;
    }
  }
  return state;
}

}  // namespace qm::engine

#pragma once
// Alpha and input switches for a whole branch of the UI (a popup, a menu page). Groups nest:
// alphas multiply, and one non-interactable or input-ignoring group above an element is enough.
//   interactable false: fingers still land on the branch (it hides what is behind it) but its
//                       elements get no pointer events.
//   catchesInput false: fingers pass through the branch to whatever is behind it.
//   alpha 0:            the branch is invisible and, like a hidden object, gets nothing.
#include "engine/core/Component.h"

namespace qm::engine {

class UiGroup : public Component {
  QM_COMPONENT(UiGroup, Component)
 public:
  float alpha = 1;
  bool interactable = true;
  bool catchesInput = true;

  void VisitFields(FieldVisitor& v) override;

  // The combined state of every enabled group on the object and above it.
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool catchesInput = true;
    bool visible() const { return alpha > 0; }
  };
  static State StateOf(const SceneObject& object);
};

}  // namespace qm::engine

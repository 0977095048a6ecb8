#pragma once
// A UI element that slides in each time it is switched on: it jumps to startPos, waits startWait
// seconds, then moves to moveToPos over speed seconds with an overshooting ease (by default).
// Positions are canvas units (the element's offset); times seconds of game time.
#include "common/GameCommon.h"
#include "engine/tween/Easing.h"

namespace qm::game {

class UIElementSlideIn : public Component {
  QM_COMPONENT(UIElementSlideIn, Component)
 public:
  glm::vec3 startPos{0, 0, 0};
  glm::vec3 moveToPos{0, 0, 0};
  float speed = 0.1f;  // seconds the slide takes
  float startWait = 0;
  engine::Ease type = engine::Ease::BackOut;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void animateElement();

 protected:
  void OnEnabled() override;
};

}  // namespace qm::game

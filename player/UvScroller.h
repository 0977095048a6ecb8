#pragma once
// Scrolls the main texture of its renderer's material with game time (water, conveyor belts):
// the offset is time × speed, in texture widths per second.
#include "common/GameCommon.h"

namespace qm::game {

class UvScroller : public Component {
  QM_COMPONENT(UvScroller, Component)
 public:
  float scrollSpeed_X = 0.5f;
  float scrollSpeed_Y = 0.5f;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnFrame() override;
};

}  // namespace qm::game

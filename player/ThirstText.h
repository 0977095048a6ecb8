#pragma once
// The HUD's thirst readout ("Thirst : 90").
#include "player/StatText.h"

namespace qm::game {

class ThirstText : public StatText {
  QM_COMPONENT(ThirstText, StatText)
 public:
  ThirstText() : StatText("Thirst") {}
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace qm::game

#pragma once
// The HUD's hunger readout ("Hunger : 90").
#include "player/StatText.h"

namespace qm::game {

class HungerText : public StatText {
  QM_COMPONENT(HungerText, StatText)
 public:
  HungerText() : StatText("Hunger") {}
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace qm::game

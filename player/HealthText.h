#pragma once
// The HUD's health readout ("Health : 90").
#include "player/StatText.h"

namespace qm::game {

class HealthText : public StatText {
  QM_COMPONENT(HealthText, StatText)
 public:
  bool showNegativeHP = true;  // false shows "Health : 0" for a negative value

  HealthText() : StatText("Health") {}
  void VisitFields(FieldVisitor& v) override;

 protected:
  float Displayed(float shown) const override;
};

}  // namespace qm::game

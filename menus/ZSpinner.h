#pragma once
// A prop that turns once per frame by a fixed number of degrees about its local z axis (not
// scaled by frame time).
#include "common/GameCommon.h"

namespace qm::game {

class ZSpinner : public Component {
  QM_COMPONENT(ZSpinner, Component)
 public:
  float speed = 0;  // degrees per frame about the local z axis

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnFrame() override;
};

}  // namespace qm::game

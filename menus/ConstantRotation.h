#pragma once
// A prop that turns by degrees per second of game time about its local axes.
#include "common/GameCommon.h"

namespace qm::game {

class ConstantRotation : public Component {
  QM_COMPONENT(ConstantRotation, Component)
 public:
  glm::vec3 RotationAmount{0, 0, 0};  // degrees per second about the local x, y, z

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnFrame() override;
};

}  // namespace qm::game

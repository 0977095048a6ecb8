#pragma once
// A prop that keeps turning about its own x axis: rotation degrees every duration seconds,
// evenly, without end (a fan, a radar dish).
#include "common/GameCommon.h"

namespace qm::game {

class RotationTween : public Component {
  QM_COMPONENT(RotationTween, Component)
 public:
  float duration = 1;  // seconds per turn
  int rotation = 360;  // degrees per turn

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnCreate() override;

 private:
  void Turn();
};

}  // namespace qm::game

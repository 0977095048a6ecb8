#pragma once
// On each breakable piece of the hostage level's water pipe: damage to the piece (the weapons'
// world-object hits call ApplyDamage) asks the session controller to break the pipe. The
// session decides whether the pipe may break now.
#include "common/GameCommon.h"

namespace qm::game {

class PipeHitRelay : public Component {
  QM_COMPONENT(PipeHitRelay, Component)
 public:
  void VisitFields(FieldVisitor& v) override { Component::VisitFields(v); }
  static void DescribeMethods(MethodTable& m);

  void ApplyDamage(float damage);
};

}  // namespace qm::game

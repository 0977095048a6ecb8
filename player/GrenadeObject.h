#pragma once
// The fuse of a thrown grenade or flashbang, beside its ExplosiveObject: each time the pooled
// charge is thrown (enabled) the fuse is lit, and fuseTimeAmt scaled seconds later the charge
// goes off whatever its hit points.
#include "common/GameCommon.h"

namespace qm::game {

class ExplosiveObject;

class GrenadeObject : public Component {
  QM_COMPONENT(GrenadeObject, Component)
 public:
  float fuseTimeAmt = 2;  // seconds
  double startTime = 0;
  Ref<ExplosiveObject> ExplosiveObjectComponent;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
  void OnFrame() override;
};

}  // namespace qm::game

#pragma once
// A loose world item that rests in place until it is hit or bumped (a can on a shelf, a board
// leaning on a wall): its rigid body starts without gravity, and the first shot, blast or
// collision gives it gravity, with its knock sound, so it falls.
#include "common/GameCommon.h"

namespace qm::game {

class BreakableObject : public Component {
  QM_COMPONENT(BreakableObject, Component)
 public:
  Ref<SceneObject> myTransform;

  static void DescribeMethods(MethodTable& m);

  // Sets it falling; the amount does not matter.
  void ApplyDamage(float damage);
  void OnContactBegin(const engine::Contact& contact) override;

 protected:
  void OnCreate() override;

 private:
  void Fall();
};

}  // namespace qm::game

#pragma once
// The hiding role: the enemy crouches behind cover, comes out, fires its first shot 1 s after
// standing and crouches again; it keeps turning toward the player while crouched.
#include "enemies/EnemyRole.h"

namespace qm::game {

class HidingEnemy : public EnemyRole {
  QM_COMPONENT(HidingEnemy, EnemyRole)
 public:
  float hideTimeMin = 0, hideTimeMax = 0;  // seconds crouched
  float fireTimeMin = 0, fireTimeMax = 0;  // seconds out of cover

  static constexpr float FIRST_SHOT_DELAY = 1;  // seconds after standing up

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void activateEnemy() override;
  void hideBehind();
  void comeOutAndFire();

 protected:
  void StartRoleCycle() override { hideBehind(); }
};

}  // namespace qm::game

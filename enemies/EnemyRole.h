#pragma once
// What a hit-scan enemy does between its shots once it has noticed the player: exactly one role
// sits on the enemy's object beside its EnemyBase (stationary, strafing, runner, hiding). All
// roles share this contract; the core drives it when the enemy notices the player, is flashed,
// recovers or dies. While canLookAtPlayer is set the role turns the enemy toward its target
// every frame.
#include "common/GameCommon.h"

namespace qm::engine {
class Animator;
}

namespace qm::game {

class EnemyBase;

class EnemyRole : public Component {
  QM_COMPONENT(EnemyRole, Component)
 public:
  bool canLookAtPlayer = false;
  Ref<EnemyBase> enemyBase;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Sets canLookAtPlayer, then starts the role's own cycle.
  virtual void activateEnemy();
  // One shot of the core, then the next one fireSpeed seconds later.
  void Fire();
  virtual void deadAction();
  virtual void flashedEnemy();
  virtual void recoverFromFlash();

 protected:
  void OnEnabled() override;
  void OnFrame() override;

  virtual void StartRoleCycle() = 0;
  // The core's fireSpeed (seconds); 0 without a core.
  float FireSpeed() const;
  void ScheduleFire();
  engine::Animator* Anim() const;
  void SetAnimBool(const char* name, bool value) const;
};

}  // namespace qm::game

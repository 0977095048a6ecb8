/*
 * Hides its object a fixed time after it is enabled, by a delayed call that finds disableObj
 * through its registered name.
 */
#include "enemies/EnemyMuzzleFlash.h"

namespace qm::game {

void EnemyMuzzleFlash::DescribeMethods(MethodTable& m) {
  m.Method("disableObj", &EnemyMuzzleFlash::disableObj);
}

void EnemyMuzzleFlash::OnEnabled() {
  CancelCalls();
  CallLater("disableObj", SHOWN_SECONDS);
}

void EnemyMuzzleFlash::disableObj() {
  object().SetShown(false);
}

QM_REGISTER_COMPONENT(EnemyMuzzleFlash)

}  // namespace qm::game

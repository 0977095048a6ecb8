#pragma once
// The muzzle flash of a hit-scan enemy (the first child of its bulletPoint): each time the
// enemy's shot switches it on, it switches itself off 0.1 s later. Switching it on again while
// it is still on does not extend it.
#include "common/GameCommon.h"

namespace qm::game {

class EnemyMuzzleFlash : public Component {
  QM_COMPONENT(EnemyMuzzleFlash, Component)
 public:
  static constexpr float SHOWN_SECONDS = 0.1f;

  static void DescribeMethods(MethodTable& m);
  void disableObj();

 protected:
  void OnEnabled() override;
};

}  // namespace qm::game

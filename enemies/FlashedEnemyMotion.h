#pragma once
// A placeholder the hit-scan enemies' scenes may carry: it has no fields and does nothing.
#include "common/GameCommon.h"

namespace qm::game {

class FlashedEnemyMotion : public Component {
  QM_COMPONENT(FlashedEnemyMotion, Component)
};

}  // namespace qm::game

#pragma once
// Puts the game back to normal speed when its scene starts: a pause (time scale 0) or slow
// motion left over from the scene before must not freeze the menus.
#include "common/GameCommon.h"

namespace qm::game {

class TimeScaleReset : public Component {
  QM_COMPONENT(TimeScaleReset, Component)
 protected:
  void OnStart() override;
};

}  // namespace qm::game

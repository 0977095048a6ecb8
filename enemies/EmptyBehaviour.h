#pragma once
// A component with no behaviour: scenes use it as a marker on an object.
#include "common/GameCommon.h"

namespace qm::game {

class EmptyBehaviour : public Component {
  QM_COMPONENT(EmptyBehaviour, Component)
};

}  // namespace qm::game

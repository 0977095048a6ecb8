#pragma once
// The container of the radar minimap's markers: the rectangle of the minimap canvas under
// which every map marker places its icon.
#include "common/GameCommon.h"

namespace qm::engine {
class UiRect;
}

namespace qm::game {

class MarkerGroup : public Component {
  QM_COMPONENT(MarkerGroup, Component)
 public:
  // The group's rectangle, looked up on its own object the first time and then kept.
  engine::UiRect* MarkerGroupRect();
  // The kept rectangle; empty until first asked.
  engine::UiRect* cachedRect() const { return rect_.get(); }

 private:
  Ref<engine::UiRect> rect_;
};

}  // namespace qm::game

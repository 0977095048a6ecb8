/*
 * Repeats the rectangle lookup on each call until one is found.
 */
#include "player/MarkerGroup.h"

#include "engine/ui/UiRect.h"

namespace qm::game {

engine::UiRect* MarkerGroup::MarkerGroupRect() {
  if (!rect_) rect_ = Get<engine::UiRect>();
  return rect_.get();
}

QM_REGISTER_COMPONENT(MarkerGroup)

}  // namespace qm::game

#include "menus/UiFades.h"

#include "engine/core/Clock.h"
#include "engine/math/MathUtil.h"

namespace qm::game {

Routine FadeGraphicAlpha(Ref<engine::UiGraphic> graphic, float target, float ratePerSecond) {
  // The first step comes with the next frame: the frame time at the start belongs to the frame
  // before.
  while (graphic && graphic->alpha() != target) {
    co_await NextFrame();
    if (!graphic) co_return;
    const float step = ratePerSecond * graphic->clock().frameTime();
    graphic->SetAlpha(engine::StepTowards(graphic->alpha(), target, step));
  }
}

}  // namespace qm::game

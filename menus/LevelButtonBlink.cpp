#include "menus/LevelButtonBlink.h"

#include "engine/core/Clock.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/UiImage.h"

namespace qm::game {

void LevelButtonBlink::OnEnabled() {
  auto* image = Get<engine::UiImage>();
  QM_FAIL_IF(!image, "menus", "LevelButtonBlink on '{}' has no image", object().Path());
  StopAllRoutines();
  StartRoutine(Pulse(image), "Pulse");
}

// One step per frame toward the current end; the turn at either end costs no frame.
Routine LevelButtonBlink::Pulse(Ref<engine::UiImage> image) {
  float target = image->alpha() == LOW_ALPHA ? 1 : LOW_ALPHA;
  while (image) {
    co_await NextFrame();
    if (!image) co_return;
    image->SetAlpha(engine::StepTowards(image->alpha(), target, RATE * clock().frameTime()));
    if (image->alpha() == target) target = target == 1 ? LOW_ALPHA : 1;
  }
}

QM_REGISTER_COMPONENT(LevelButtonBlink)

}  // namespace qm::game

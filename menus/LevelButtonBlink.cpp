#include "menus/LevelButtonBlink.h"

#include "engine/ui/UiImage.h"
#include "menus/UiFades.h"

namespace qm::game {

void LevelButtonBlink::OnEnabled() {
  auto* image = Get<engine::UiImage>();
  QM_FAIL_IF(!image, "menus", "LevelButtonBlink on '{}' has no image", object().Path());
  StopAllRoutines();
  StartRoutine(Pulse(image), "Pulse");
}

Routine LevelButtonBlink::Pulse(Ref<engine::UiImage> image) {
  while (image) {
    co_await FadeGraphicAlpha(image, LOW_ALPHA, RATE);
    co_await FadeGraphicAlpha(image, 1, RATE);
  }
}

QM_REGISTER_COMPONENT(LevelButtonBlink)

}  // namespace qm::game

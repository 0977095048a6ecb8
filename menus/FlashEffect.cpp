/*
 * Runs two routines side by side on each enable: one raises the image's alpha, the other waits,
 * fades it out and switches the overlay off.
 */
#include "menus/FlashEffect.h"

#include "engine/ui/UiImage.h"
#include "menus/UiFades.h"

namespace qm::game {

void FlashEffect::OnEnabled() {
  auto* image = Get<engine::UiImage>();
  QM_FAIL_IF(!image, "ui", "FlashEffect on '{}' has no image", object().Path());
  StopAllRoutines();
  StartRoutine(FadeGraphicAlpha(image, 1, FADE_IN_RATE), "FadeIn");
  StartRoutine(FadeOutThenSwitchOff(image), "FadeOut");
}

Routine FlashEffect::FadeOutThenSwitchOff(Ref<engine::UiImage> image) {
  co_await Seconds(HOLD_SECONDS);
  co_await FadeGraphicAlpha(image, 0, FADE_OUT_RATE);
  // The image may have gone during the waits.
  if (!image) co_return;
  Transform* parent = transform().parent();
  // Without a parent, the object itself is switched off.
  SceneObject& overlay = parent ? parent->object() : object();
  overlay.SetShown(false);  // ends this routine: the object is no longer active
}

QM_REGISTER_COMPONENT(FlashEffect)

}  // namespace qm::game

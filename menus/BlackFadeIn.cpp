/*
 * Makes the image clear black on every enable, then raises its alpha to 1 in a routine.
 */
#include "menus/BlackFadeIn.h"

#include "engine/ui/UiImage.h"
#include "menus/UiFades.h"

namespace qm::game {

void BlackFadeIn::OnEnabled() {
  auto* image = Get<engine::UiImage>();
  QM_FAIL_IF(!image, "ui", "BlackFadeIn on '{}' has no image", object().Path());
  image->color = engine::Color{0, 0, 0, 0};
  Log::Debug("ui", "Fading in");
  // Ends a fade still under way, so only one drives the alpha.
  StopAllRoutines();
  StartRoutine(FadeGraphicAlpha(image, 1, FADE_RATE), "FadeIn");
}

QM_REGISTER_COMPONENT(BlackFadeIn)

}  // namespace qm::game

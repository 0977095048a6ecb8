/*
 * Makes the image opaque black on every enable, then lowers its alpha to 0 in a routine.
 */
#include "menus/BlackFadeOut.h"

#include "engine/ui/UiImage.h"
#include "menus/UiFades.h"

namespace qm::game {

void BlackFadeOut::OnEnabled() {
  auto* image = Get<engine::UiImage>();
  QM_FAIL_IF(!image, "ui", "BlackFadeOut on '{}' has no image", object().Path());
  image->color = engine::Color{0, 0, 0, 1};
  // An earlier fade must not run beside the new one.
  StopAllRoutines();
  StartRoutine(FadeGraphicAlpha(image, 0, FADE_RATE), "FadeOut");
}

QM_REGISTER_COMPONENT(BlackFadeOut)

}  // namespace qm::game

/*
 * Plays the pain flash as a routine that sets the overlay image's alpha frame by frame and hides
 * the overlay at the end. StartFade needs the overlay to be shown already.
 */
#include "player/PainFade.h"

#include "engine/core/Clock.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/UiImage.h"

namespace qm::game {

void PainFade::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("image", image);
}

void PainFade::DescribeMethods(MethodTable&) {}

engine::UiImage* PainFade::Image() {
  if (!image) image = Get<engine::UiImage>();
  return image.get();
}

void PainFade::StartFade(engine::Color color, float fadeLength) {
  QM_FAIL_IF(!object().shownInScene(), "player", "{}: the pain overlay is hidden", object().Path());
  // A flash still running would write the same alpha and hide the overlay under the new one.
  StopRoutine("FadeIn");
  StartRoutine(FadeIn(color, fadeLength), "FadeIn");
}

Routine PainFade::FadeIn(engine::Color color, float fadeLength) {
  float targetAlpha = engine::Saturate(color.a);
  if (engine::UiImage* img = Image()) img->color = {color.r, color.g, color.b, 0};
  float elapsed = 0;
  bool first = true;
  // Alpha reaches 0 at elapsed = fadeLength, but the overlay stays on until three times that: for
  // length 2, clear at 2 and hidden at 6. A length of 0 skips the loop and hides at once.
  while (elapsed < 3 * fadeLength) {
    // The first step shows the flash at full strength; every later frame fades it.
    if (!first) elapsed += clock().frameTime() * FADE_SPEED;
    first = false;
    float share = fadeLength > 0 ? engine::Saturate(1 - elapsed / fadeLength) : 0.0f;
    if (engine::UiImage* img = Image()) img->SetAlpha(targetAlpha * share);
    co_await NextFrame();
  }
  object().SetShown(false);
}

QM_REGISTER_COMPONENT(PainFade)

}  // namespace qm::game

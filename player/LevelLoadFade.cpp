/*
 * Drives the alpha of a full-screen image from one of two routines. FadeAndLoadLevel shows and
 * colours the overlay, stops any running fade and starts DoFadeIn or DoFadeOut, which hides the
 * overlay when done.
 */
#include "player/LevelLoadFade.h"

#include "common/Layers.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/ui/UiImage.h"

namespace qm::game {

void LevelLoadFade::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("overlay", overlay);
  v.Field("image", image);
}

void LevelLoadFade::DescribeMethods(MethodTable& m) {
  m.Method("StopFades", &LevelLoadFade::StopFades);
}

SceneObject& LevelLoadFade::Overlay() {
  return overlay ? *overlay : object();
}

void LevelLoadFade::SetAlpha(float alpha) {
  if (engine::UiImage* img = image.get()) img->SetAlpha(alpha);
}

void LevelLoadFade::FadeAndLoadLevel(engine::Color color, float fadeLength, bool fadeIn) {
  SceneObject& shade = Overlay();
  if (!image) image = shade.Get<engine::UiImage>();
  shade.SetLayer(layer::SCREEN_FADE);
  if (engine::UiImage* img = image.get()) img->color = color;
  shade.SetShown(true);
  QM_FAIL_IF(!object().shownInScene(), "player", "{}: the level fade is not in the scene",
             object().Path());
  // Two running fades would both write the alpha each frame.
  StopFades();
  if (fadeIn) {
    StartRoutine(DoFadeIn(fadeLength), "DoFadeIn");
  } else {
    SetAlpha(0);
    StartRoutine(DoFadeOut(fadeLength), "DoFadeOut");
  }
}

void LevelLoadFade::StopFades() {
  // These names must match the ones given to StartRoutine.
  StopRoutine("DoFadeIn");
  StopRoutine("DoFadeOut");
}

Routine LevelLoadFade::DoFadeIn(float fadeLength) {
  float elapsed = 0;
  for (;;) {
    if (clock().sceneTime() > FADE_IN_WAIT) {
      elapsed += clock().frameTime();
      // With fadeLength 2, alpha is 0.75 after 0.5 s. A zero length clears the image in the first
      // frame past the wait.
      SetAlpha(fadeLength > 0 ? 1 - elapsed / fadeLength : 0.0f);
      if (elapsed >= fadeLength) break;
    }
    co_await NextFrame();
  }
  Overlay().SetShown(false);
}

Routine LevelLoadFade::DoFadeOut(float fadeLength) {
  float elapsed = 0;
  // A zero length skips the loop and reloads at once.
  while (elapsed < fadeLength) {
    co_await NextFrame();
    elapsed += clock().frameTime();
    SetAlpha(fadeLength > 0 ? elapsed / fadeLength : 1.0f);
  }
  Log::Debug("player", "restarting the level");
  engine().scenes().Reload();
  // The overlay is not hidden until this wait after the reload request is over.
  co_await Seconds(HIDE_AFTER_RELOAD);
  Overlay().SetShown(false);
}

QM_REGISTER_COMPONENT(LevelLoadFade)

}  // namespace qm::game

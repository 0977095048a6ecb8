/*
 * Picks the graphic, records its opacity once, then starts the shared fade routine from zero on
 * each enable.
 */
#include "menus/UIFadeIn.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "menus/UiFades.h"

namespace qm::game {

void UIFadeIn::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("targetAlpha", targetAlpha);
}

void UIFadeIn::OnEnabled() {
  engine::UiGraphic* graphic = Get<engine::UiImage>();
  if (!graphic) graphic = Get<engine::UiText>();
  QM_FAIL_IF(!graphic, "ui", "UIFadeIn on '{}' has neither an image nor a text", object().Path());
  graphic_ = graphic;
  // Must run before SetAlpha(0): a designed alpha of 0.6 read afterwards would be recorded as 0.
  if (!targetTaken_) {
    targetAlpha = graphic->alpha();
    targetTaken_ = true;
  }
  // A fade still running would step the same alpha alongside the new one.
  StopAllRoutines();
  graphic->SetAlpha(0);
  StartRoutine(FadeGraphicAlpha(graphic_, targetAlpha, FADE_RATE), "FadeIn");
}

QM_REGISTER_COMPONENT(UIFadeIn)

}  // namespace qm::game

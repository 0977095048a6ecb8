/*
 * Resets the notice on each enable, then moves and fades it frame by frame until it is high enough
 * to switch itself off. Both position helpers prefer the rect's offset, so reads and writes use
 * the same source.
 */
#include "menus/HUDMessageEffect.h"

#include <glm/common.hpp>

#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace qm::game {

void HUDMessageEffect::OnEnabled() {
  auto* text = Get<engine::UiText>();
  QM_FAIL_IF(!text, "ui", "HUDMessageEffect on '{}' has no text", object().Path());
  if (auto* sound = Get<engine::SoundSource>()) sound->Play();
  text->SetAlpha(1);
  SetLocalPosition(START_POSITION);
  StopAllRoutines();
  StartRoutine(RiseAndFade(text), "RiseAndFade");
}

Routine HUDMessageEffect::RiseAndFade(Ref<engine::UiText> text) {
  while (text) {
    co_await NextFrame();
    if (!text) co_return;
    const float dt = clock().frameTime();
    // Covers a share of the remaining way, so the rise slows: a 0.1 s frame moves y from 50 to 66.
    // The cap at 1 keeps a long frame from passing the target.
    SetLocalPosition(glm::mix(LocalPosition(), RISE_TARGET, glm::min(RISE_FACTOR * dt, 1.0f)));
    text->SetAlpha(engine::StepTowards(text->alpha(), 0, FADE_RATE * dt));
    // Tested below the target of 150, which the shrinking steps only approach.
    if (LocalPosition().y >= END_HEIGHT) {
      object().SetShown(false);  // ends this routine
      co_return;
    }
  }
}

// A notice on the canvas moves by its rect's offset; anything else by its transform.
glm::vec3 HUDMessageEffect::LocalPosition() const {
  if (auto* rect = Get<engine::UiRect>()) return {rect->offset.x, rect->offset.y, 0};
  return transform().localPosition();
}

void HUDMessageEffect::SetLocalPosition(glm::vec3 position) {
  if (auto* rect = Get<engine::UiRect>()) {
    rect->offset = {position.x, position.y};
    return;
  }
  transform().SetLocalPosition(position);
}

QM_REGISTER_COMPONENT(HUDMessageEffect)

}  // namespace qm::game

/*
 * Shows a line of help and hides it for good after a fade. OnStart stamps startTime; OnFrame notes
 * the first movement, which fixes when the fade begins, then lowers the alpha until fadeState ends
 * the work.
 */
#include "player/HelpText.h"

#include <algorithm>
#include <cmath>

#include "common/NpcPlayerLink.h"
#include "engine/ui/UiText.h"
#include "player/PlayerMotor.h"

namespace qm::game {

void HelpText::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("textColor", textColor);
  v.Field("fadeTime", fadeTime);
  v.Field("moveState", moveState);
  v.Field("fadeState", fadeState);
}

void HelpText::OnStart() {
  uiTextComponent = Get<engine::UiText>();
  playerObj = NpcPlayerLink::Player(engine());
  QM_FAIL_IF(!uiTextComponent, "hud", "{}: no text for the help line", object().Path());
  uiTextComponent->color = textColor;
  uiTextComponent->SetText("Press F1 for controls");
  uiTextComponent->SetEnabled(true);
  helpTextEnabled = true;
  startTime = clock().time();
}

void HelpText::OnFrame() {
  engine::UiText* text = uiTextComponent.get();
  if (!text || fadeState) return;
  const double now = clock().time();
  PlayerMotor* motor = NpcPlayerLink::Motor(playerObj.get()).get();
  // Without a motor no movement is ever noticed, and the line stays up.
  if (moveState && motor &&
      (std::abs(motor->inputX) > MOVE_INPUT || std::abs(motor->inputY) > MOVE_INPUT)) {
    moveState = false;
    // The later of the two times: with a start at 10 and fadeTime 5, moving at 12 gives 15, moving
    // at 20 gives 20.
    moveTime = std::max(now, startTime + fadeTime);
  }
  if (moveState || now <= startTime + fadeTime) return;
  if (now < moveTime + FADE_SECONDS) {
    text->color.a = std::max(text->color.a - clock().frameTime(), 0.0f);
    return;
  }
  fadeState = true;
  text->color.a = textColor.a;
  text->SetEnabled(false);
  helpTextEnabled = false;
}

QM_REGISTER_COMPONENT(HelpText)

}  // namespace qm::game

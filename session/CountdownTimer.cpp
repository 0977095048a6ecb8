/*
 * Counts timeLeft down by frame time and rewrites the text when the whole second changes.
 * OnEnabled resets the count and the expiry flag, so enabling the object again starts afresh.
 */
#include "session/CountdownTimer.h"

#include "engine/ui/UiText.h"
#include "session/GameController.h"

namespace qm::game {

void CountdownTimer::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("timerText", timerText);
  v.Field("totalTime", totalTime);
  v.Field("gc", gc);
  v.Field("addtionalText", addtionalText);
  v.Field("detonateBomb", detonateBomb);
}

void CountdownTimer::OnEnabled() {
  if (timerText) timerText->SetText(std::to_string(totalTime) + " sec");
  timeLeft = static_cast<float>(totalTime);
  tempTime = previousTime = totalTime;
  expired_ = false;
}

void CountdownTimer::OnFrame() {
  // tempTime is timeLeft with its fraction cut off: 15 turns to 14 on the first running frame, and
  // 0.99 turns to 0, which lets the next frame expire.
  if (tempTime >= 1) {
    timeLeft -= clock().frameTime();
    tempTime = static_cast<int>(timeLeft);
    if (tempTime != previousTime) {
      previousTime = tempTime;
      if (timerText) timerText->SetText(std::to_string(tempTime) + " sec " + addtionalText);
    }
    return;
  }
  if (expired_) return;
  // Set before the lookup, so a missing controller is reported once and not in each frame.
  expired_ = true;
  GameController* controller = gc ? gc.get() : GameController::instance.get();
  QM_FAIL_IF(!controller, "ui", "countdown expired with no session controller");
  if (detonateBomb)
    controller->detotanteBomb();
  else
    controller->hostagesBurnt();
}

QM_REGISTER_COMPONENT(CountdownTimer)

}  // namespace qm::game

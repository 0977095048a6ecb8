/*
 * Builds the congratulation text, shows the popup and drives its scale and typing from the frame
 * step. InitPanel stores the message before it shows the object; OnEnabled then arms the scaling,
 * and OnFrame eases the scale until it arrives and starts the typing. The flag isScaling links
 * them: while it is false, the frame step does nothing.
 */
#include "session/ObjectiveCompletePanel.h"

#include "engine/audio/SoundSource.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/UiText.h"
#include "session/GameController.h"

namespace qm::game {

void ObjectiveCompletePanel::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("description", description);
  v.Field("typeCharacterOffset", typeCharacterOffset);
  v.Field("message", message);
  v.Field("timeToScale", timeToScale);
}

void ObjectiveCompletePanel::DescribeMethods(MethodTable& m) {
  m.Method("InitPanel", &ObjectiveCompletePanel::InitPanel);
  m.Method("ResetPanel", &ObjectiveCompletePanel::ResetPanel);
}

void ObjectiveCompletePanel::InitPanel(int index) {
  message = "Congrats!\n\nObjective " + std::to_string(index) + " is completed.";
  object().SetShown(true);
}

void ObjectiveCompletePanel::ResetPanel() {
  if (description) description->SetText("");
}

void ObjectiveCompletePanel::OnEnabled() {
  targetScale = 1;
  isScaling = true;
  if (auto* sound = Get<engine::SoundSource>()) sound->Play();
}

void ObjectiveCompletePanel::OnDisabled() {
  targetScale = 0;
  isScaling = true;
}

void ObjectiveCompletePanel::OnFrame() {
  if (!isScaling) return;
  Transform& t = transform();
  // Damp carries its speed from frame to frame in currentVelocity, so that field must not be reset
  // during a scale.
  currentScale = engine::Damp(t.localScale().x, targetScale, currentVelocity, timeToScale,
                              clock().frameTime());
  t.SetLocalScale({currentScale, currentScale, currentScale});
  // A damped value only creeps up on its target, so within 0.01 of it the scale snaps to the exact
  // value. Clearing isScaling then makes the typing start once per scaling.
  if (!IsApproximately(t.localScale().x, targetScale, 0.01f)) return;
  t.SetLocalScale({targetScale, targetScale, targetScale});
  isScaling = false;
  GameController* gc = GameController::instance.get();
  QM_FAIL_IF(!gc, "ui", "objective popup: no session controller to type with");
  StartRoutine(gc->TypeText(description, message, typeCharacterOffset), "TypeText");
  if (targetScale == 0) ResetPanel();
}

QM_REGISTER_COMPONENT(ObjectiveCompletePanel)

}  // namespace qm::game

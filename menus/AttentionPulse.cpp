/*
 * Starts a repeating call on every enable and cancels it on disable; each call snaps the scale
 * down and tweens it back up.
 */
#include "menus/AttentionPulse.h"

#include "engine/tween/Tweens.h"

namespace qm::game {

void AttentionPulse::DescribeMethods(MethodTable& m) {
  m.Method("animate", &AttentionPulse::animate);
}

void AttentionPulse::OnEnabled() {
  // Cancelled first so that two cycles never run together.
  CancelCalls("animate");
  CallRepeating("animate", INTERVAL, INTERVAL);
}

void AttentionPulse::OnDisabled() {
  CancelCalls("animate");
}

void AttentionPulse::animate() {
  transform().SetLocalScale(glm::vec3(SMALL));
  engine::Tweens& tweens = engine().Service<engine::Tweens>();
  // Ends an earlier tween on the object before a new one drives the scale.
  tweens.CancelFor(object());
  tweens.Scale(object(), glm::vec3(1), GROW_TIME,
               engine::TweenOptions().WithEase(engine::Ease::BackOut));
}

QM_REGISTER_COMPONENT(AttentionPulse)

}  // namespace qm::game

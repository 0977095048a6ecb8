/*
 * Turn runs one tween from the current rotation and its completion calls Turn again, which keeps
 * the motion going without a frame update.
 */
#include "player/RotationTween.h"

#include "engine/math/Rotation.h"
#include "engine/tween/Tweens.h"

namespace qm::game {

void RotationTween::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("duration", duration);
  v.Field("rotation", rotation);
}

void RotationTween::OnCreate() {
  QM_FAIL_IF(!(duration > 0), "prop", "{}: a turn needs a duration above 0", object().Path());
  Turn();
}

void RotationTween::Turn() {
  // Taken afresh for each turn, so a rotation of 90 moves on to 180 and 270 instead of repeating
  // the first quarter.
  const glm::quat from = transform().localRotation();
  engine().Service<engine::Tweens>().Value(
      object(), 0, static_cast<float>(rotation), duration,
      [this, from](float degrees) {
        transform().SetLocalRotation(from * engine::RotationAbout(degrees, {1, 0, 0}));
      },
      engine::TweenOptions().OnComplete([this] { Turn(); }));
}

QM_REGISTER_COMPONENT(RotationTween)

}  // namespace qm::game

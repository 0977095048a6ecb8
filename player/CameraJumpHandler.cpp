/*
 * Moves the object in Player down along its own axis each frame while a flag is set, and on
 * request reparents it and starts its animator's jump.
 */
#include "player/CameraJumpHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"

namespace qm::game {

void CameraJumpHandler::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("Player", Player);
  v.Field("M_Down", M_Down);
}

void CameraJumpHandler::DescribeMethods(MethodTable& m) {
  m.Method("SlideDown", &CameraJumpHandler::SlideDown);
  m.Method("StopSlideDown", &CameraJumpHandler::StopSlideDown);
  m.Method("Jump", &CameraJumpHandler::Jump);
}

void CameraJumpHandler::SlideDown() {
  M_Down = true;
}

void CameraJumpHandler::StopSlideDown() {
  M_Down = false;
}

void CameraJumpHandler::OnFrame() {
  SceneObject* target = Player.get();
  if (!M_Down || !target) return;
  Transform& t = target->transform();
  // The step scales with the frame time, which keeps the speed independent of the frame rate: a
  // 0.02 s frame moves the object 0.03 m.
  t.SetPosition(t.position() - t.up() * (SLIDE_SPEED * clock().frameTime()));
}

void CameraJumpHandler::Jump() {
  SceneObject* target = Player.get();
  QM_FAIL_IF(!target, "player", "{}: no object to jump", object().Path());
  target->transform().Reparent(transform().parent(), true);
  // An animator on the object itself wins; its children are searched only when it has none.
  engine::Animator* animator = target->Get<engine::Animator>();
  if (!animator) animator = target->GetInChildren<engine::Animator>();
  QM_FAIL_IF(!animator, "player", "{}: {} has no animator for the jump", object().Path(),
             target->Path());
  animator->SetTrigger("Jump");
}

QM_REGISTER_COMPONENT(CameraJumpHandler)

}  // namespace qm::game

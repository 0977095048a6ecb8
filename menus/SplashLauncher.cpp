/*
 * Launch picks a template, places a copy of it and stores the copy's body and mesh in rb and mh.
 * LaunchFX works on those two fields, so after a launch it acts on the latest copy. Hiding the
 * splash animation runs on its own timer from start.
 */
#include "menus/SplashLauncher.h"

#include "engine/fx/ParticleSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"

namespace qm::game {

void SplashLauncher::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("thrust", thrust);
  v.Field("Dir", Dir);
  v.Field("rb", rb);
  v.Field("Ps", Ps);
  v.Field("lowEffect", lowEffect);
  v.Field("highEffect", highEffect);
  v.Field("Anim", Anim);
  v.Field("mh", mh);
}

void SplashLauncher::DescribeMethods(MethodTable& m) {
  using C = SplashLauncher;
  m.Method("HideSplash", &C::HideSplash);
  m.Method("LaunchSlow", &C::LaunchSlow);
  m.Method("LaunchNormal", &C::LaunchNormal);
  m.Method("Launch", &C::Launch);
  m.Method("LaunchFX", &C::LaunchFX);
}

void SplashLauncher::OnStart() {
  // Scheduled by name, so the string must match the entry in DescribeMethods.
  CallLater("HideSplash", HIDE_DELAY);
}

void SplashLauncher::HideSplash() {
  if (Anim) Anim->SetShown(false);
}

void SplashLauncher::LaunchSlow(int _Quality) {
  // The scale is set on the engine's clock and is not restored after the launch; it stays at 0.5
  // until something sets it again.
  engine().clock().SetTimeScale(0.5f);
  Launch(_Quality);
}

void SplashLauncher::LaunchNormal(int _Quality) {
  engine().clock().SetTimeScale(1);
  Launch(_Quality);
}

void SplashLauncher::Launch(int _Quality) {
  // Any nonzero quality takes the high template; only 0 takes the low one.
  const Ref<SceneObject>& effect = _Quality != 0 ? highEffect : lowEffect;
  QM_FAIL_IF(!effect, "menus", "splash launcher '{}' has no {} effect", object().Path(),
             _Quality != 0 ? "high" : "low");
  SceneObject* copy = engine().CreateCopy(*effect, &object());
  QM_FAIL_IF(!copy, "menus", "splash launcher '{}' could not copy its effect", object().Path());
  // Shown explicitly, so the launch does not depend on the template being visible.
  copy->SetShown(true);
  copy->transform().SetLocalPosition({0, 0, 0});
  copy->transform().SetLocalEulerAngles(LAUNCH_ANGLES);
  // Both fields must be set before LaunchFX reads them. A copy without a body leaves rb null, and
  // LaunchFX then logs and applies no force.
  rb = copy->Get<engine::RigidBody>();
  mh = copy->GetInChildren<engine::MeshView>(true);
  LaunchFX();
}

void SplashLauncher::LaunchFX() {
  if (mh) mh->SetEnabled(true);
  QM_FAIL_IF(!rb, "menus", "splash launcher '{}' has no body to launch", object().Path());
  // Dir is not normalized, so its length counts too: {0, 2, 0} with thrust 100 gives a force of
  // {0, 200, 0}.
  rb->ApplyForce(Dir * thrust);
}

QM_REGISTER_COMPONENT(SplashLauncher)

}  // namespace qm::game

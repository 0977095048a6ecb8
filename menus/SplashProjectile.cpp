/*
 * Swaps the flying look for the impact look when a contact begins. Removal is a separate call,
 * which leaves the splash time to play.
 */
#include "menus/SplashProjectile.h"

#include "engine/fx/ParticleSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"

namespace qm::game {

void SplashProjectile::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("Ps_Splash", Ps_Splash);
  v.Field("Ps_Trail", Ps_Trail);
}

void SplashProjectile::DescribeMethods(MethodTable& m) {
  m.Method("DestroyFx", &SplashProjectile::DestroyFx);
}

void SplashProjectile::OnStart() {
  // Both are looked up here, so values they held before start are replaced.
  rb = Get<engine::RigidBody>();
  mh = GetInChildren<engine::MeshView>(true);
}

void SplashProjectile::OnContactBegin(const engine::Contact&) {
  // Each part is optional: a missing one skips its own step and leaves the others.
  if (mh) mh->SetEnabled(false);
  if (Ps_Trail) Ps_Trail->Stop();
  if (Ps_Splash) Ps_Splash->Play();
}

void SplashProjectile::DestroyFx() {
  engine().Destroy(&object());
}

QM_REGISTER_COMPONENT(SplashProjectile)

}  // namespace qm::game

/*
 * Finds the particle source on its own object at start and polls it every frame; without a source
 * the object is left alone.
 */
#include "session/ParticleAutoDestroy.h"

#include "engine/fx/ParticleSource.h"

namespace qm::game {

void ParticleAutoDestroy::OnStart() {
  effect_ = Get<engine::ParticleSource>();
  if (!effect_) Log::Debug("session", "{}: no particle effect to wait for", object().Path());
}

void ParticleAutoDestroy::OnFrame() {
  engine::ParticleSource* effect = effect_.get();
  if (!effect || effect->AnyAlive()) return;
  Destroy(&object());
}

QM_REGISTER_COMPONENT(ParticleAutoDestroy)

}  // namespace qm::game

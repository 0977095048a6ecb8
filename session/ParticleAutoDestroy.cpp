#include "session/ParticleAutoDestroy.h"

#include "engine/fx/ParticleSystem.h"

namespace qm::game {

void ParticleAutoDestroy::OnStart() {
  effect_ = Get<engine::ParticleSystem>();
  if (!effect_) Log::Debug("session", "{}: no particle effect to wait for", object().Path());
}

void ParticleAutoDestroy::OnFrame() {
  engine::ParticleSystem* effect = effect_.get();
  if (!effect || effect->AnyAlive()) return;
  Destroy(&object());
}

QM_REGISTER_COMPONENT(ParticleAutoDestroy)

}  // namespace qm::game

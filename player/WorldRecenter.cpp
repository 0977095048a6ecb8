#include "player/WorldRecenter.h"

#include "common/Layers.h"
#include "engine/core/Clock.h"
#include "engine/fx/ParticleSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/terrain/Terrain.h"

namespace qm::game {

void WorldRecenter::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("threshold", threshold);
  v.Field("refreshTerrain", refreshTerrain);
}

void WorldRecenter::OnLateFrame() {
  const glm::vec3 position = transform().position();
  if (glm::length(position) <= threshold) return;
  worldRecenterTime = clock().time();
  if (clock().timeScale() > 0) Shift(-position);
}

void WorldRecenter::Shift(glm::vec3 offset) {
  ++shifts;
  objects.clear();
  engine().ForEachObject([&](SceneObject& obj) {
    if (obj.transform().parent() || obj.layer() == layer::SCREEN_FADE) return;
    objects.emplace_back(&obj);
  });
  for (const Ref<SceneObject>& obj : objects) {
    if (obj) obj->transform().Translate(offset, true);
  }
  // World-space particles stay where they were emitted, so they are moved by hand; particles
  // in a system's own space moved with their object.
  numParticlesAlive = 0;
  for (engine::ParticleSource* system : engine().FindAll<engine::ParticleSource>(true)) {
    if (system->space != engine::ParticleSpace::World) continue;
    system->GetParticles(emitterParticles);
    for (engine::Particle& p : emitterParticles)
      p.position += offset;
    numParticlesAlive += static_cast<int>(emitterParticles.size());
    system->SetParticles(emitterParticles);
  }
  // The navigation mesh stays where it was baked; its world offset follows the world,
  // so agents keep their routes.
  if (engine::Navigation* nav = engine().FindService<engine::Navigation>()) {
    if (engine::NavSurface* surface = nav->activeSurface()) surface->worldOffset += offset;
  }
  if (refreshTerrain) {
    if (engine::Terrain* terrain = engine::Terrain::Active(engine())) {
      // An empty patch written back makes the terrain (and its collider) refresh.
      terrain->SetHeightsBlock(0, 0, 0, {});
    }
  }
  Log::Debug("player", "world recentred by ({:.1f}, {:.1f}, {:.1f})", offset.x, offset.y, offset.z);
}

QM_REGISTER_COMPONENT(WorldRecenter)

}  // namespace qm::game

/*
 * Plays a random rustle when a body on the player or character layer enters the trigger. OnStart
 * finds the footstep component that supplies the clips and volume and adds a sound source;
 * OnTriggerBegin needs both and otherwise stays silent.
 */
#include "player/LeafRustle.h"

#include "common/Layers.h"
#include "engine/audio/SoundSource.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "player/FootstepSounds.h"

namespace qm::game {

void LeafRustle::OnStart() {
  if (engine::Camera* camera = engine::Camera::Main(engine()))
    FootstepsComponent = camera->object().GetInParent<FootstepSounds>();
  // The camera's own parents come first; any footstep component in play is the fallback.
  if (!FootstepsComponent) FootstepsComponent = engine().FindFirst<FootstepSounds>();
  auto& source = object().Add<engine::SoundSource>();
  source.playOnEnable = false;
  source.positionalBlend = 1;
  // Read once here, so a later change of foliageRustleVol does not reach this source.
  source.volume = FootstepsComponent ? FootstepsComponent->foliageRustleVol : 1;
  source.pitch = 1;
  source.dopplerAmount = 0;
  source.maxDistance = HEARD_WITHIN;
  source.rollOff = engine::RollOff::Linear;
  rustleFx = &source;
}

void LeafRustle::OnTriggerBegin(engine::Collider& other) {
  const int touching = other.object().layer();
  if (touching != layer::PLAYER && touching != layer::CHARACTERS) return;
  FootstepSounds* steps = FootstepsComponent.get();
  engine::SoundSource* source = rustleFx.get();
  // An empty list must stop here, as no index into it would be valid.
  if (!steps || !source || steps->foliageRustles.empty()) return;
  const int pick = engine().random().Range(0, static_cast<int>(steps->foliageRustles.size()));
  source->PlayOnce(steps->foliageRustles[static_cast<std::size_t>(pick)], 1);
}

QM_REGISTER_COMPONENT(LeafRustle)

}  // namespace qm::game

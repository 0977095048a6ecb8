#include "player/SoundTimer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace qm::game {

void SoundTimer::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("aSource", aSource);
}

void SoundTimer::DescribeMethods(MethodTable& m) {
  m.Routine("DeactivateTimer", &SoundTimer::DeactivateTimer);
}

void SoundTimer::OnCreate() {
  obj = &object();
}

engine::AudioSource* SoundTimer::Source() {
  if (!aSource) aSource = Get<engine::AudioSource>();
  return aSource.get();
}

void SoundTimer::RestartTimer() {
  StopRoutine("DeactivateTimer");
  StartRoutine(DeactivateTimer(), "DeactivateTimer");
}

Routine SoundTimer::DeactivateTimer() {
  double length = 0;
  if (engine::AudioSource* source = Source()) {
    if (const engine::AudioClip* clip =
            engine().Service<engine::AudioMixer>().clips().Find(source->clip))
      length = clip->lengthSeconds;
  }
  co_await Seconds(static_cast<float>(length));
  if (SceneObject* target = obj.get()) target->SetShown(false);
}

QM_REGISTER_COMPONENT(SoundTimer)

}  // namespace qm::game

/*
 * Waits out the length of the source's current clip in a routine, then hides the object.
 * RestartTimer is the way to begin again, and the name "DeactivateTimer" ties the running routine
 * to its stop.
 */
#include "player/SoundTimer.h"

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/VoiceMixer.h"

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

engine::SoundSource* SoundTimer::Source() {
  if (!aSource) aSource = Get<engine::SoundSource>();
  return aSource.get();
}

void SoundTimer::RestartTimer() {
  StopRoutine("DeactivateTimer");
  StartRoutine(DeactivateTimer(), "DeactivateTimer");
}

Routine SoundTimer::DeactivateTimer() {
  double length = 0;
  // Without a source, or with a clip the mixer doesn't know, the length stays 0 and the object is
  // hidden after a zero wait.
  if (engine::SoundSource* source = Source()) {
    if (const engine::SoundClip* clip =
            engine().Service<engine::VoiceMixer>().clips().Find(source->clip))
      length = clip->lengthSeconds;
  }
  co_await Seconds(static_cast<float>(length));
  if (SceneObject* target = obj.get()) target->SetShown(false);
}

QM_REGISTER_COMPONENT(SoundTimer)

}  // namespace qm::game

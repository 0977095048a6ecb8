/*
 * Carries out the cues of one intro panel, which arrive by method name. The two fade cues share
 * EnableFade, which swaps the fader's two components; Change_Anim either hands over to the next
 * panel or leaves the scene.
 */
#include "session/IntroSequenceStep.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/SceneSwitcher.h"

namespace qm::game {

void IntroSequenceStep::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("Fader", Fader);
  v.Field("Next", Next);
  v.Field("Parent", Parent);
  v.Field("loadingScreen", loadingScreen);
  v.Field("Sounds", Sounds);
}

void IntroSequenceStep::DescribeMethods(MethodTable& m) {
  // These strings are what callers by name look up, so renaming one breaks the cues that use it.
  m.Method("Fade_In", &IntroSequenceStep::Fade_In);
  m.Method("Fade_Out", &IntroSequenceStep::Fade_Out);
  m.Method("Change_Anim", &IntroSequenceStep::Change_Anim);
  m.Method("Play_Sound", &IntroSequenceStep::Play_Sound);
}

// The fades belong to the menus; they are reached by type name.
void IntroSequenceStep::EnableFade(std::string_view on, std::string_view off) {
  SceneObject* fader = Fader.get();
  QM_FAIL_IF(!fader, "session", "{}: no fader", object().Path());
  // The opposite fade is optional and goes off first, so the two don't work against each other.
  // The requested one is required.
  if (Component* out = fader->GetByTypeName(off)) out->SetEnabled(false);
  Component* in = fader->GetByTypeName(on);
  QM_FAIL_IF(!in, "session", "{}: the fader has no {}", object().Path(), on);
  in->SetEnabled(true);
}

void IntroSequenceStep::Fade_In() {
  EnableFade("BlackFadeIn", "BlackFadeOut");
}

void IntroSequenceStep::Fade_Out() {
  EnableFade("BlackFadeOut", "BlackFadeIn");
}

void IntroSequenceStep::Change_Anim() {
  if (SceneObject* next = Next.get()) {
    next->SetShown(true);
    if (SceneObject* panel = Parent.get()) panel->SetShown(false);
    return;
  }
  // The loading screen is optional; the scene loads without it too.
  if (SceneObject* loading = loadingScreen.get()) loading->SetShown(true);
  engine().scenes().Load(INTRO_END_SCENE);
}

void IntroSequenceStep::Play_Sound(int S_Num) {
  // Indexes start at 0: with three sounds, 0 to 2 play, while -1 and 3 are reported and play
  // nothing.
  QM_FAIL_IF(S_Num < 0 || S_Num >= static_cast<int>(Sounds.size()), "session",
             "{}: no sound {} (the panel has {})", object().Path(), S_Num, Sounds.size());
  auto* source = Get<engine::SoundSource>();
  QM_FAIL_IF(!source, "session", "{}: no audio source", object().Path());
  source->PlayOnce(Sounds[static_cast<std::size_t>(S_Num)]);
}

QM_REGISTER_COMPONENT(IntroSequenceStep)

}  // namespace qm::game

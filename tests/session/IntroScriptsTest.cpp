// The intro's panel steps, called by name as the panels' animations call them, the sound that
// starts only with the sound switch on, and the particle effect that removes itself.
#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/fx/ParticleSource.h"
#include "engine/prefs/Preferences.h"
#include "session/IntroSequenceStep.h"
#include "session/ParticleAutoDestroy.h"
#include "session/SoundPrefAudioStarter.h"

namespace qm::game::testing {
namespace {

// Runs the scripts on a bare engine with hand-made objects instead of the gameplay scene. The
// three pointers stay null until MakePanels fills them, so a test that uses the panels must call
// it first; the objects themselves are created by the engine.
class IntroScriptsTest : public ::testing::Test {
 protected:
  // Two panels: the first leads to the second, the last has no next.
  void MakePanels() {
    first = &engine.CreateObject("Panel1");
    second = &engine.CreateObject("Panel2");
    loading = &engine.CreateObject("Loading");
    // Only the first panel starts shown, so a later change in what is visible can be put down to
    // the panel step.
    second->SetShown(false);
    loading->SetShown(false);
    for (SceneObject* panel : {first, second}) {
      panel->Add<engine::SoundSource>();
      auto& step = panel->Add<IntroSequenceStep>();
      step.Parent = panel;
      step.loadingScreen = loading;
      // A single sound makes 0 the only valid number for Play_Sound, which the range test relies
      // on.
      step.Sounds = {"bombBlast"};
    }
    // The second panel's Next is left unset on purpose: a missing successor is what makes a step
    // load the closing scene instead of switching panels.
    first->Get<IntroSequenceStep>()->Next = second;
    engine.StepFrame();
  }
  Engine engine;
  SceneObject* first = nullptr;
  SceneObject* second = nullptr;
  SceneObject* loading = nullptr;
};

TEST_F(IntroScriptsTest, APanelSwitchesToTheNextAndTheLastLoadsTheIntrosEnd) {
  MakePanels();
  // The call goes through the method's name as a string, as an animation event does, so the
  // assertion also guards the name: renaming Change_Anim on one side only would fail here.
  ASSERT_TRUE(first->Get<IntroSequenceStep>()->CallMethod("Change_Anim"));
  EXPECT_FALSE(first->selfShown());
  EXPECT_TRUE(second->selfShown());
  EXPECT_NE(engine.scenes().activeName(), "AgentIntro");
  ASSERT_TRUE(second->Get<IntroSequenceStep>()->CallMethod("Change_Anim"));
  // The scene name is read after a frame has run, giving the requested load its turn. The panel
  // switch above needs no such frame.
  engine.StepFrame();
  EXPECT_EQ(engine.scenes().activeName(), "AgentIntro");
}

TEST_F(IntroScriptsTest, ASoundOutOfRangeIsALogLineAndPlaysNothing) {
  MakePanels();
  auto* step = first->Get<IntroSequenceStep>();
  // The panel holds one sound, so -1 lies below the range, 1 is the first number past its end and
  // 7 is far beyond it.
  for (int number : {-1, 1, 7}) {
    // Emptied for each number, so that every rejected call has to write its own line and cannot
    // pass on an earlier one.
    engine.log().Clear();
    step->Play_Sound(number);
    EXPECT_TRUE(engine.log().Contains("no sound", "session")) << number;
    EXPECT_FALSE(first->Get<engine::SoundSource>()->playing());
  }
  // The valid number shows that the source does work, so the silence before came from the range
  // check.
  step->Play_Sound(0);
  EXPECT_TRUE(first->Get<engine::SoundSource>()->playing());
}

// An absent switch counts as on; only a stored 0 keeps the jingle silent. Erasing the key is how
// the null entry of the table reaches the store.
TEST_F(IntroScriptsTest, TheStarterPlaysOnEachShowingOnlyWithTheSoundSwitchOn) {
  struct Case {
    const char* sound;  // stored "Sound", or none
    bool plays;
  } cases[] = {{nullptr, true}, {"1", true}, {"0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound ? c.sound : "absent");
    if (c.sound)
      engine.prefs().SetInt("Sound", std::atoi(c.sound));
    else
      engine.prefs().Erase("Sound");
    SceneObject& object = engine.CreateObject("Jingle");
    // Hidden before its components are added, so that the first pass of the loop below is a real
    // change from hidden to shown and triggers the starter.
    object.SetShown(false);
    auto& source = object.Add<engine::SoundSource>();
    source.clip = "bombBlast";
    source.playOnEnable = false;  // the starter decides
    object.Add<SoundPrefAudioStarter>().audioSource = &source;
    for (int showing = 0; showing < 2; ++showing) {
      object.SetShown(true);
      EXPECT_EQ(source.playing(), c.plays) << "showing " << showing;
      // Stopping the source between showings makes the second check meaningful: it can only be
      // playing again because the new showing started it.
      source.Stop();
      object.SetShown(false);
    }
  }
}

TEST_F(IntroScriptsTest, AFinishedEffectGoesAndALoopingOneStays) {
  auto make = [&](const char* name, bool loop) {
    SceneObject& object = engine.CreateObject(name);
    auto& effect = object.Add<engine::ParticleSource>();
    effect.loop = loop;
    // Half a second of emission plus half a second of particle life ends the burst after about 1
    // s, so the three seconds stepped below leave ample margin. The looping effect has the same
    // times and differs only in the flag.
    effect.duration = 0.5f;
    effect.startLifetime = 0.5f;
    object.Add<ParticleAutoDestroy>();
  };
  make("Burst", false);
  make("Smoke", true);
  engine.StepSeconds(3);
  EXPECT_EQ(engine.FindByName("Burst", true), nullptr);
  EXPECT_NE(engine.FindByName("Smoke", true), nullptr);
}

}  // namespace
}  // namespace qm::game::testing

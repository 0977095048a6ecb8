/*
 * Checks which callbacks the engine runs, and in what order, as objects are created, stepped,
 * hidden, copied and destroyed. Recorder components carry a label and write entries such as
 * a.OnStart to a shared journal. TakeJournal() hands the entries over and empties it, so many
 * tests call it just before the step they look at to drop what the setup wrote, and Only() keeps
 * just the callbacks named.
 */
#include "CoreFixture.h"

namespace qm::engine::testing {
namespace {

using LifecycleTest = CoreTest;

TEST_F(LifecycleTest, LoadedSceneCreatesEverythingInFileOrderBeforeAnyStart) {
  ASSERT_TRUE(engine.scenes().Load("First"));
  // Creation and enable ran inside the load, depth first, component order; the disabled
  // component and the hidden object are created only when they are shown.
  EXPECT_EQ(TakeJournal(), (Journal{"a1.OnCreate", "a1.OnEnabled", "a2.OnCreate", "child.OnCreate",
                                    "child.OnEnabled", "b.OnCreate", "b.OnEnabled",
                                    "first.OnCreate", "first.OnEnabled"}));
  engine.StepFrame();
  // a2 was created but not enabled, so it gets no OnStart here.
  EXPECT_EQ(Only(TakeJournal(), {"OnStart"}),
            (Journal{"a1.OnStart", "child.OnStart", "b.OnStart", "first.OnStart"}));
}

TEST_F(LifecycleTest, FramePassesRunInFileOrderWithLaterPrioritiesLast) {
  // Created first, so creation order alone would run it first; its priority moves it behind early
  // in each pass checked below.
  SceneObject& late = engine.CreateObject("Late");
  late.Add<LateRunner>().label = "late";
  SceneObject& early = engine.CreateObject("Early");
  early.Add<Recorder>().label = "early";
  engine.StepFrames(2);  // the second frame has a physics step (0.033 s > 0.02 s)
  const Journal journal = TakeJournal();
  EXPECT_EQ(Only(journal, {"OnStart"}), (Journal{"early.OnStart", "late.OnStart"}));
  EXPECT_EQ(Only(journal, {"OnFrame"}),
            (Journal{"early.OnFrame", "late.OnFrame", "early.OnFrame", "late.OnFrame"}));
  EXPECT_EQ(Only(journal, {"OnPhysicsStep"}),
            (Journal{"early.OnPhysicsStep", "late.OnPhysicsStep"}));
}

TEST_F(LifecycleTest, OneFrameRunsStartPhysicsFrameThenLateFrame) {
  // With the step of 0.02 s used above, the first frame of 0.0167 s would run no physics step.
  engine.clock().SetPhysicsStep(1.0f / 60.0f);  // exactly one step per frame
  SceneObject& object = engine.CreateObject("A");
  object.Add<Recorder>().label = "a";
  TakeJournal();
  engine.StepFrame();
  EXPECT_EQ(TakeJournal(), (Journal{"a.OnStart", "a.OnPhysicsStep", "a.OnFrame", "a.OnLateFrame"}));
}

TEST_F(LifecycleTest, ComponentEnabledLaterStartsThenAndNotBefore) {
  SceneObject& object = engine.CreateObject("A");
  Recorder& recorder = object.Add<Recorder>();
  recorder.label = "a";
  // Switched off before its first frame, so OnStart is still owed when it is switched on again.
  recorder.SetEnabled(false);
  TakeJournal();
  engine.StepFrames(3);
  EXPECT_EQ(TakeJournal(), Journal{});
  recorder.SetEnabled(true);  // OnEnabled at once, OnStart at the next frame
  EXPECT_EQ(TakeJournal(), Journal{"a.OnEnabled"});
  engine.StepFrame();
  EXPECT_EQ(Only(TakeJournal(), {"OnStart", "OnFrame"}), (Journal{"a.OnStart", "a.OnFrame"}));
  recorder.SetEnabled(false);
  recorder.SetEnabled(true);
  engine.StepFrame();
  EXPECT_EQ(Only(TakeJournal(), {"OnStart", "OnEnabled", "OnDisabled"}),
            (Journal{"a.OnDisabled", "a.OnEnabled"}));  // started once only
}

// Spawns a copy of a template from its own OnFrame, once.
class Spawner : public Component {
  QM_COMPONENT(Spawner, Component)
 public:
  Ref<SceneObject> original;
  Ref<SceneObject> spawned;
  Journal seenInsideCall;

 protected:
  void OnFrame() override {
    // The check of spawned keeps this to one copy; without it each frame would make another.
    if (spawned || !original) return;
    spawned = engine().CreateCopy(*original, nullptr, {0, 0, 0}, {1, 0, 0, 0});
    // Read straight after the call and without emptying the journal, so it shows what ran inside
    // CreateCopy.
    seenInsideCall = Recorder::Journal();
  }
};
QM_REGISTER_COMPONENT(Spawner)

TEST_F(LifecycleTest, CopyMadeDuringAFrameIsCreatedInsideTheCallAndStartsNextFrame) {
  SceneObject* crate = engine.templates().Get("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_FALSE(crate->shownInScene()) << "templates never take part in a scene";
  SceneObject& host = engine.CreateObject("Host");
  Spawner& spawner = host.Add<Spawner>();
  spawner.original = crate;
  // Empties the journal, or seenInsideCall would also show entries from before the frame.
  TakeJournal();
  engine.StepFrame();
  EXPECT_EQ(spawner.seenInsideCall,
            (Journal{"crate.OnCreate", "crate.OnEnabled", "lid.OnCreate", "lid.OnEnabled"}));
  EXPECT_EQ(Only(TakeJournal(), {"OnStart", "OnFrame"}), Journal{})
      << "nothing made during a frame starts or runs in that frame";
  // The copy joins in with this next frame, crate before lid in each pass.
  engine.StepFrame();
  EXPECT_EQ(Only(TakeJournal(), {"OnStart", "OnFrame"}),
            (Journal{"crate.OnStart", "lid.OnStart", "crate.OnFrame", "lid.OnFrame"}));
}

TEST_F(LifecycleTest, CreateCopyRunsCreationAndEnableInsideTheCall) {
  SceneObject& original = engine.CreateObject("Original");
  original.Add<Recorder>().label = "o";
  TakeJournal();
  SceneObject* copy = engine.CreateCopy(original, nullptr, {1, 0, 0}, {1, 0, 0, 0});
  ASSERT_NE(copy, nullptr);
  // The copy carries the label of its original, so o stands for the copy here: the original's own
  // entries were taken above.
  EXPECT_EQ(TakeJournal(), (Journal{"o.OnCreate", "o.OnEnabled"}));
  EXPECT_EQ(copy->transform().position(), glm::vec3(1, 0, 0));
}

TEST_F(LifecycleTest, HidingStopsCallbacksAndShowingAgainDoesNotCreateTwice) {
  SceneObject& parent = engine.CreateObject("P");
  SceneObject& child = engine.CreateObject("C", &parent);
  child.Add<Recorder>().label = "c";
  engine.StepFrame();
  TakeJournal();
  parent.SetShown(false);
  // shownInScene depends on the parent too, while selfShown is the object's own switch and is left
  // alone. That lets the child come back by itself when the parent does.
  EXPECT_FALSE(child.shownInScene());
  EXPECT_TRUE(child.selfShown());
  EXPECT_EQ(TakeJournal(), Journal{"c.OnDisabled"});
  engine.StepFrame();
  EXPECT_EQ(TakeJournal(), Journal{});
  parent.SetShown(true);
  EXPECT_EQ(TakeJournal(), Journal{"c.OnEnabled"});
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesRefs) {
  SceneObject& object = engine.CreateObject("Doomed");
  Recorder& recorder = object.Add<Recorder>();
  recorder.label = "d";
  SceneObject& child = engine.CreateObject("Child", &object);
  Ref<SceneObject> objectRef = &object;
  Ref<SceneObject> childRef = &child;
  Ref<Recorder> recorderRef = &recorder;
  engine.StepFrame();
  TakeJournal();
  // The object lives through the coming frame: its OnFrame still runs, then OnDisabled and
  // OnDestroyed.
  engine.Destroy(&object);
  EXPECT_TRUE(objectRef) << "still there until the end of the frame";
  engine.StepFrame();
  EXPECT_EQ(Only(TakeJournal(), {"OnFrame", "OnDisabled", "OnDestroyed"}),
            (Journal{"d.OnFrame", "d.OnDisabled", "d.OnDestroyed"}));
  EXPECT_FALSE(objectRef);
  // The child goes with its parent, though Destroy was called on the parent alone.
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(engine.FindByName("Doomed"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledSeconds) {
  SceneObject& object = engine.CreateObject("Later");
  Ref<SceneObject> ref = &object;
  engine.Destroy(&object, 1.0f);
  // 59 frames of 1/60 s stay just short of the one second; the sixtieth reaches it.
  engine.StepFrames(59);
  EXPECT_TRUE(ref);
  engine.StepFrame();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefToAReusedSlotStaysEmpty) {
  Ref<SceneObject> stale;
  {
    SceneObject& first = engine.CreateObject("First");
    // Only the Ref lives on past this block; after the frame the object is gone and first must not
    // be used.
    stale = &first;
    engine.Destroy(&first);
    engine.StepFrame();
  }
  SceneObject& second = engine.CreateObject("Second");  // may reuse the freed slot
  // An empty Ref must not come to life when another object takes over the slot, or it would lead
  // to the wrong object.
  EXPECT_FALSE(stale);
  EXPECT_TRUE(Ref<SceneObject>(&second));
}

class Thrower : public Component {
  QM_COMPONENT(Thrower, Component)
 protected:
  void OnFrame() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  // Made before the recorder, so its OnFrame comes first; if the exception ended the pass,
  // after.OnFrame would be missing below.
  engine.CreateObject("T").Add<Thrower>();
  engine.CreateObject("R").Add<Recorder>().label = "after";
  TakeJournal();
  engine.StepFrame();
  EXPECT_TRUE(engine.log().Contains("boom"));
  EXPECT_EQ(Only(TakeJournal(), {"OnFrame"}), Journal{"after.OnFrame"});
}

}  // namespace
}  // namespace qm::engine::testing

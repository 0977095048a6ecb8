/*
 * Drives delayed calls, messages between components and plain events, each through the public
 * calls a game component would use. The call and message tests put Recorder components into the
 * fixture's engine, schedule or send methods by name, and read the result from the recorder's
 * fields, the shared journal or the engine log. Delays are checked by stepping whole frames of
 * 1/60 s, so results are exact. The event test needs no engine.
 */
#include "CoreFixture.h"

namespace qm::engine::testing {
namespace {

class CallsTest : public CoreTest {
 protected:
  // The label is set to the object's name because journal entries start with it, which tells
  // recorders apart.
  Recorder& MakeRecorder(const char* name = "R", SceneObject* parent = nullptr) {
    Recorder& recorder = engine.CreateObject(name, parent).Add<Recorder>();
    recorder.label = name;
    return recorder;
  }
};

TEST_F(CallsTest, DelayedCallRunsOnTheFrameItFallsDueInScaledTime) {
  Recorder& r = MakeRecorder();
  r.CallLater("Bump", 0.5f);
  EXPECT_TRUE(r.IsCallPending("Bump"));
  // 29 frames come to 0.483 s, short of the 0.5 s delay; the 30th reaches it exactly and must run
  // the call.
  engine.StepFrames(29);
  EXPECT_EQ(r.counter, 0);
  engine.StepFrame();
  EXPECT_EQ(r.counter, 1);
  EXPECT_FALSE(r.IsCallPending("Bump"));
}

TEST_F(CallsTest, DelayedCallsAtTimeScalesZeroAndAThird) {
  Recorder& r = MakeRecorder();
  engine.clock().SetTimeScale(0);
  r.CallLater("Bump", 0.1f);
  engine.StepFrames(600);
  EXPECT_EQ(r.counter, 0) << "paused: scaled calls never fall due";
  engine.clock().SetTimeScale(0.35f);
  engine.StepFrames(17);  // 17 × 0.35 / 60 = 0.099 s
  EXPECT_EQ(r.counter, 0);
  engine.StepFrame();  // 0.105 s
  EXPECT_EQ(r.counter, 1);
}

TEST_F(CallsTest, RepeatingCallsRepeatUntilCancelled) {
  Recorder& r = MakeRecorder();
  r.CallRepeating("Bump", 0.5f, 0.25f);
  engine.StepSeconds(1.0);  // at 0.5, 0.75, 1.0
  EXPECT_EQ(r.counter, 3);
  r.CancelCalls("Bump");
  engine.StepSeconds(1.0);
  EXPECT_EQ(r.counter, 3);
}

TEST_F(CallsTest, CancelAllAndDestroyingTheOwnerDropCalls) {
  Recorder& a = MakeRecorder("A");
  Recorder& b = MakeRecorder("B");
  a.CallLater("Bump", 0.1f);
  a.CallLater("Add", 0.1f);
  a.CancelCalls();
  EXPECT_FALSE(a.IsCallPending());
  b.CallLater("Bump", 0.5f);
  engine.Destroy(&b.object());
  engine.StepSeconds(1.0);
  EXPECT_EQ(a.counter, 0);
  // b went with its object, so its counter cannot be read; the static journal outlives it and
  // would hold the entry.
  EXPECT_EQ(Only(TakeJournal(), {"Bump"}), Journal{});
}

TEST_F(CallsTest, CallsOfAHiddenObjectAreHeldUntilItIsShownAgain) {
  Recorder& r = MakeRecorder();
  r.CallLater("Bump", 0.2f);
  r.object().SetShown(false);
  engine.StepSeconds(1.0);
  EXPECT_EQ(r.counter, 0);
  EXPECT_TRUE(r.IsCallPending("Bump"));
  r.object().SetShown(true);
  // The delay ran out while the object was hidden, so one frame is enough: the 0.2 s do not start
  // again.
  engine.StepFrame();
  EXPECT_EQ(r.counter, 1);
}

TEST_F(CallsTest, CallingAnUnknownMethodLaterIsLoggedAndDropped) {
  Recorder& r = MakeRecorder();
  r.CallLater("NoSuchMethod", 0.1f);
  // No frame has run yet: the name is checked when the call is scheduled, not when it falls due.
  EXPECT_FALSE(r.IsCallPending("NoSuchMethod"));
  EXPECT_TRUE(engine.log().Contains("no method named 'NoSuchMethod'"));
}

using MessageTest = CallsTest;

TEST_F(MessageTest, SendReachesEveryComponentWithTheMethodEvenDisabledOnes) {
  Recorder& first = MakeRecorder("Target");
  Recorder& second = first.object().Add<Recorder>();
  second.SetEnabled(false);
  first.object().Add<Quiet>();  // has no such method: skipped silently
  EXPECT_EQ(first.object().Send("Add", 5), 2);
  EXPECT_EQ(first.counter, 5);
  EXPECT_EQ(second.counter, 5);
}

TEST_F(MessageTest, SendUpAndBroadcastFollowTheHierarchyOnShownObjectsOnly) {
  Recorder& root = MakeRecorder("Root");
  Recorder& middle = MakeRecorder("Middle", &root.object());
  Recorder& leaf = MakeRecorder("Leaf", &middle.object());
  Recorder& hidden = MakeRecorder("Hidden", &middle.object());
  hidden.object().SetShown(false);

  // The sender counts too: leaf, middle and root make 3.
  EXPECT_EQ(leaf.object().SendUp("Hit", 2.5f), 3);
  EXPECT_EQ(root.amount, 2.5f);
  EXPECT_EQ(leaf.amount, 2.5f);

  EXPECT_EQ(root.object().Broadcast("SetText", std::string("hello")), 3);
  EXPECT_EQ(leaf.text, "hello");
  EXPECT_EQ(hidden.text, "") << "hidden objects hear nothing";
}

TEST_F(MessageTest, ArgumentsConvertBetweenNumbersButNotFromText) {
  Recorder& r = MakeRecorder();
  r.object().Send("Add", 2.9f);  // a float to an int parameter
  EXPECT_EQ(r.counter, 2);
  r.object().Send("Hit", 3);  // an int to a float parameter
  EXPECT_EQ(r.amount, 3.0f);
  r.object().Send("Add", "seven");
  EXPECT_EQ(r.counter, 2);
  EXPECT_TRUE(engine.log().Contains("cannot take \"seven\""));
}

TEST_F(MessageTest, AMissingReceiverIsSilentUnlessTheCallerAsks) {
  Recorder& r = MakeRecorder();
  EXPECT_EQ(r.object().Send("Nobody"), 0);
  EXPECT_FALSE(engine.log().Contains("Nobody"));
  EXPECT_EQ(r.object().Send("Nobody", {}, true), 0);
  EXPECT_TRUE(engine.log().Contains("'Nobody' sent to R reached no component"));
}

TEST(EventTest, HandlersMayUnsubscribeWhileTheEventIsRaised) {
  Event<int> event;
  std::vector<int> seen;
  // Declared ahead of both handlers because the first captures it by reference before the second
  // subscription supplies its value.
  Event<int>::Token second = 0;
  event.Subscribe([&](int v) {
    seen.push_back(v);
    // In the first raise this removes the second handler before its turn, so 10 is never seen; in
    // the second raise the token is already gone and the call must change nothing.
    event.Unsubscribe(second);
  });
  second = event.Subscribe([&](int v) { seen.push_back(v * 10); });
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace qm::engine::testing

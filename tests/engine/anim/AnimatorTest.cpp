#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/Animators.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"

namespace qm::engine::testing {

// Stands in for a camera rig or a weapon: fields for curves, methods for events.
class AnimProbe : public Component {
  QM_COMPONENT(AnimProbe, Component)
 public:
  float bob = 0;
  glm::vec3 kick{0};
  int footsteps = 0;
  int landings = 0;
  int landedWith = 0;

  void VisitFields(FieldVisitor& v) override {
    v.Field("bob", bob);
    v.Field("kick", kick);
  }
  static void DescribeMethods(MethodTable& m) {
    m.Method("Footstep", &AnimProbe::Footstep);
    m.Method("Landed", &AnimProbe::Landed);
  }
  void Footstep() { ++footsteps; }
  void Landed(int value) {
    ++landings;
    landedWith = value;
  }
};

QM_REGISTER_COMPONENT(AnimProbe)

namespace {

const std::string DATA = std::string(QM_TEST_DATA_DIR) + "/anim";

EngineConfig AnimConfig() {
  EngineConfig config;
  config.assetsDir = DATA;  // controllers by name come from tests/data/anim/animation/
  return config;
}

class AnimatorTest : public ::testing::Test {
 protected:
  Animator& Make(const std::string& controller) {
    SceneObject& object = engine.CreateObject("Npc");
    probe = &object.Add<AnimProbe>();
    Animator& animator = object.Add<Animator>();
    animator.SetController(controller);
    return animator;
  }
  Engine engine{AnimConfig()};
  AnimProbe* probe = nullptr;
};

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTestsIt) {
  Animator& animator = Make("soldier");
  ASSERT_TRUE(animator.IsInState("Idle"));
  animator.SetTrigger("Fire");
  EXPECT_TRUE(animator.GetTrigger("Fire"));
  engine.StepFrame();
  EXPECT_TRUE(animator.IsInState("Fire"));
  EXPECT_FALSE(animator.GetTrigger("Fire"));

  // Fire has no transition on the trigger: set again, it waits for the return to Idle, where
  // it fires once more and is consumed.
  animator.SetTrigger("Fire");
  engine.StepSeconds(0.25);
  EXPECT_TRUE(animator.IsInState("Fire"));
  EXPECT_TRUE(animator.GetTrigger("Fire"));
  engine.StepSeconds(0.3);
  EXPECT_TRUE(animator.IsInState("Fire"));
  EXPECT_FALSE(animator.GetTrigger("Fire"));

  // A reset trigger fires nothing.
  engine.StepSeconds(1);
  ASSERT_TRUE(animator.IsInState("Idle"));
  animator.SetTrigger("Fire");
  animator.ResetTrigger("Fire");
  engine.StepFrames(3);
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, IntConditionsPickTheTransition) {
  struct Case {
    int animState;
    const char* expected;
  };
  const Case cases[] = {{0, "Idle"}, {1, "Walk"}, {2, "Run"}, {8, "Run"}, {9, "Die"}, {-3, "Idle"}};
  for (const Case& c : cases) {
    Animator& animator = Make("soldier");
    animator.SetInt("AnimState", c.animState);
    engine.StepFrame();
    EXPECT_TRUE(animator.IsInState(c.expected))
        << "AnimState " << c.animState << " gave " << animator.CurrentState().name;
    EXPECT_EQ(animator.GetInt("AnimState"), c.animState);
  }
  // notEquals leads back: Walk returns to Idle once AnimState leaves 1.
  Animator& walker = Make("soldier");
  walker.SetInt("AnimState", 1);
  engine.StepFrame();
  ASSERT_TRUE(walker.IsInState("Walk"));
  walker.SetInt("AnimState", 0);
  engine.StepFrame();
  EXPECT_TRUE(walker.IsInState("Idle"));
}

TEST_F(AnimatorTest, PlayIntoAStateTestsItsTransitionsAgainstParametersSetLongBefore) {
  Animator& animator = Make("soldier");
  animator.SetInt("AnimState", 1);
  animator.Play("Die");  // nothing leaves Die: frames pass with no transition to test
  engine.StepFrames(5);
  ASSERT_TRUE(animator.IsInState("Die"));
  // Back in Idle with no parameter touched since: Idle -> Walk holds and fires.
  animator.Play("Idle");
  engine.StepFrame();
  EXPECT_TRUE(animator.IsInState("Walk"));
}

TEST_F(AnimatorTest, ExitTimeHoldsTheTransitionUntilTheStateHasPlayed) {
  Animator& animator = Make("soldier");
  animator.Play("Fire");  // 0.5 s, then back to Idle at exit time 1
  engine.StepSeconds(0.45);
  EXPECT_TRUE(animator.IsInState("Fire"));
  EXPECT_NEAR(animator.CurrentState().normalisedTime, 0.9f, 1e-3f);
  engine.StepSeconds(0.1);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_LT(animator.CurrentState().normalisedTime, 0.1f);
}

TEST_F(AnimatorTest, PlayStartsTheStateAtTheNormalisedTime) {
  Animator& animator = Make("soldier");
  animator.Play("Die", 0, 0.5f);  // 2 s long
  EXPECT_TRUE(animator.IsInState("Die"));
  EXPECT_FLOAT_EQ(animator.CurrentState().normalisedTime, 0.5f);
  engine.StepSeconds(0.5);
  EXPECT_NEAR(animator.CurrentState().normalisedTime, 0.75f, 1e-4f);
  // A state's own speed counts: Run is 0.5 s at speed 2.
  animator.Play("Run", 0, 0.25f);
  engine.StepSeconds(0.1);
  EXPECT_NEAR(animator.CurrentState().normalisedTime, 0.65f, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeReportsTheTargetAsNextUntilItEnds) {
  Animator& animator = Make("soldier");
  animator.SetInt("AnimState", 1);  // what keeps Walk walking once the fade ends
  animator.CrossFade("Walk", 0.5f);
  EXPECT_TRUE(animator.InTransition());
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_TRUE(animator.NextState().Is("Walk"));
  engine.StepSeconds(0.25);
  EXPECT_TRUE(animator.InTransition());
  EXPECT_NEAR(animator.NextState().normalisedTime, 0.25f, 1e-4f);
  engine.StepSeconds(0.3);
  EXPECT_FALSE(animator.InTransition());
  EXPECT_TRUE(animator.IsInState("Walk"));
  EXPECT_TRUE(animator.NextState().name.empty());

  // A transition's duration fades the same way (Walk to Run in 0.25 s).
  animator.SetFloat("Vertical", 1);
  engine.StepFrame();
  EXPECT_TRUE(animator.NextState().Is("Run"));
  engine.StepSeconds(0.3);
  EXPECT_TRUE(animator.IsInState("Run"));
}

TEST_F(AnimatorTest, CurrentStateAfterItsLengthHoldsOrLoops) {
  struct Case {
    const char* state;
    double seconds;
    float normalisedTime;
  };
  // Die does not loop (2 s) and holds at its end; Idle loops (1 s) and counts its passes.
  const Case cases[] = {{"Die", 3, 1}, {"Die", 2.5, 1}, {"Idle", 2.5, 2.5f}};
  for (const Case& c : cases) {
    Animator& animator = Make("soldier");
    animator.Play(c.state);
    engine.StepSeconds(c.seconds);
    const AnimStateInfo info = animator.CurrentState();
    EXPECT_TRUE(info.Is(c.state)) << c.state;
    EXPECT_NEAR(info.normalisedTime, c.normalisedTime, 1e-3f) << c.state;
    EXPECT_FLOAT_EQ(info.length, c.state == std::string("Die") ? 2.0f : 1.0f);
  }
}

TEST_F(AnimatorTest, LayersRunTheirOwnStates) {
  Animator& animator = Make("soldier");
  ASSERT_EQ(animator.layerCount(), 2);
  const int upper = animator.FindLayer("Upper");
  EXPECT_EQ(upper, 1);
  animator.SetBool("IsShoot", true);
  engine.StepFrame();
  EXPECT_TRUE(animator.IsInState("Shoot", upper));
  EXPECT_TRUE(animator.IsInState("Idle", 0));
  animator.SetBool("IsShoot", false);
  engine.StepFrame();
  EXPECT_TRUE(animator.IsInState("Aim", upper));
}

TEST_F(AnimatorTest, SpeedScalesAndDisablingFreezes) {
  Animator& animator = Make("soldier");
  animator.speed = 0.5f;
  engine.StepSeconds(0.5);
  EXPECT_NEAR(animator.CurrentState().normalisedTime, 0.25f, 1e-4f);
  animator.SetEnabled(false);
  engine.StepSeconds(1);
  EXPECT_NEAR(animator.CurrentState().normalisedTime, 0.25f, 1e-4f);
  animator.SetEnabled(true);
  engine.clock().SetTimeScale(0);  // paused game: scaled time stands still
  engine.StepSeconds(1);
  EXPECT_NEAR(animator.CurrentState().normalisedTime, 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, SwappingControllersKeepsParametersBothDefine) {
  Animator& animator = Make("soldier");
  animator.SetInt("AnimState", 3);
  animator.SetFloat("Vertical", 0.75f);
  animator.SetTrigger("Fire");
  // By path this time; the sniper defines AnimState and Fire alike, Vertical as an int.
  animator.SetController(DATA + "/animation/sniper.json");
  ASSERT_TRUE(animator.hasController());
  EXPECT_EQ(animator.controller, DATA + "/animation/sniper.json");
  EXPECT_EQ(animator.GetInt("AnimState"), 3);
  EXPECT_TRUE(animator.GetTrigger("Fire"));
  EXPECT_EQ(animator.GetInt("Vertical"), 4);  // another type: starts at its own default
  EXPECT_FALSE(animator.HasParameter("IsShoot"));
  EXPECT_TRUE(animator.IsInState("Prone"));
  EXPECT_EQ(animator.layerCount(), 1);
  engine.StepFrame();
  EXPECT_TRUE(animator.IsInState("Aim"));  // the kept AnimState drives the new machine
}

TEST_F(AnimatorTest, KeyCurvesDriveFieldsAndBlendThroughACrossFade) {
  Animator& animator = Make("camera");
  engine.StepSeconds(0.1);  // a quarter of Bob (0.4 s)
  EXPECT_NEAR(probe->bob, 0.5f, 1e-3f);
  EXPECT_NEAR(probe->kick.x, 0.5f, 1e-3f);
  EXPECT_NEAR(probe->kick.y, 1.0f, 1e-3f);
  EXPECT_NEAR(probe->kick.z, -2.0f, 1e-3f);
  engine.StepSeconds(0.1);
  EXPECT_NEAR(probe->bob, 1.0f, 1e-3f);

  // Landing: Dip at once, bob at -1 at its end, then a 0.2 s fade back to Bob.
  animator.SetTrigger("Land");
  engine.StepFrame();
  ASSERT_TRUE(animator.IsInState("Dip"));
  while (!animator.InTransition())
    engine.StepFrame();
  EXPECT_NEAR(probe->bob, -1.0f, 1e-3f);
  engine.StepFrames(6);  // 0.1 s: halfway through the fade, a quarter into Bob
  ASSERT_TRUE(animator.InTransition());
  ASSERT_NEAR(animator.NextState().normalisedTime, 0.25f, 1e-3f);
  EXPECT_NEAR(probe->bob, (-1.0f + 0.5f) * 0.5f, 1e-3f);
  engine.StepSeconds(0.1);
  EXPECT_FALSE(animator.InTransition());
  EXPECT_TRUE(animator.IsInState("Bob"));
}

TEST_F(AnimatorTest, EventCallsItsMethodOncePerPass) {
  Animator& animator = Make("camera");  // Footstep at 0.25 of the 0.4 s looping Bob
  engine.StepSeconds(0.05);
  EXPECT_EQ(probe->footsteps, 0);
  engine.StepSeconds(0.1);  // 0.15 s: past the first mark at 0.1 s
  EXPECT_EQ(probe->footsteps, 1);
  engine.StepSeconds(0.65);  // 0.8 s: marks at 0.1 and 0.5
  EXPECT_EQ(probe->footsteps, 2);
  engine.StepSeconds(0.8);  // 1.6 s: and 0.9 and 1.3
  EXPECT_EQ(probe->footsteps, 4);

  // Dip does not loop: its end event runs once, with its argument.
  animator.SetTrigger("Land");
  engine.StepSeconds(1);
  EXPECT_EQ(probe->landings, 1);
  EXPECT_EQ(probe->landedWith, 7);
}

TEST_F(AnimatorTest, UndefinedNamesAreOneDebugLineEach) {
  Animator& animator = Make("soldier");
  animator.SetFloat("Jump", 1);
  animator.SetFloat("Jump", 2);
  EXPECT_EQ(engine.log().Count("has no parameter \"Jump\"", "anim"), 1);
  EXPECT_EQ(animator.GetFloat("Jump"), 0.0f);
  animator.SetFloat("AnimState", 4);  // an int, not a float
  EXPECT_TRUE(engine.log().Contains("\"AnimState\" of controller \"soldier\" is int, not float"));
  EXPECT_EQ(animator.GetInt("AnimState"), 0);
  animator.Play("Fly");
  EXPECT_FALSE(animator.IsInState("Fly"));
  EXPECT_EQ(engine.log().Count("has no state \"Fly\"", "anim"), 1);
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_FALSE(animator.IsInState("Idle", 5));
  EXPECT_TRUE(engine.log().Contains("has no layer 5"));
  engine.StepFrames(5);
  EXPECT_TRUE(animator.IsInState("Idle"));
}

// Names are remembered by where their text lies; the text there, and the controller, may change.
TEST_F(AnimatorTest, ANameIsReadFromItsTextEveryTime) {
  Animator& animator = Make("soldier");
  char name[16] = "Fire";
  const std::string_view text(name, 4);
  animator.SetTrigger(text);
  EXPECT_TRUE(animator.GetTrigger(text));
  std::memcpy(name, "Fira", 4);  // the same place and length, another name: not a parameter
  EXPECT_FALSE(animator.GetTrigger(text));
  EXPECT_TRUE(engine.log().Contains("has no parameter \"Fira\""));
  std::memcpy(name, "Fire", 4);
  EXPECT_TRUE(animator.GetTrigger(text));

  std::memcpy(name, "AnimState", 9);
  const std::string_view state(name, 9);
  animator.SetInt(state, 3);
  EXPECT_EQ(animator.GetInt(state), 3);
  // The sniper lists AnimState first, the soldier second: the name must find the new place.
  animator.SetController(DATA + "/animation/sniper.json");
  animator.SetInt(state, 5);
  EXPECT_EQ(animator.GetInt("AnimState"), 5);
  EXPECT_EQ(animator.GetInt(state), 5);
  EXPECT_EQ(animator.GetInt("Vertical"), 4);
}

TEST_F(AnimatorTest, BrokenControllerFileIsOneLineAndTheAnimatorDoesNothing) {
  Animator& first = Make("broken");
  Animator& second = Make("broken");
  EXPECT_EQ(engine.log().Count("broken.json: layer \"Base\", transition 1 (Stand -> Jmp): "
                               "unknown state \"Jmp\"",
                               "anim"),
            1);
  EXPECT_FALSE(first.hasController());
  first.SetTrigger("Jump");
  engine.StepFrames(3);
  EXPECT_TRUE(first.CurrentState().name.empty());
  EXPECT_FALSE(second.IsInState("Stand"));

  Make("no_such_controller");
  EXPECT_TRUE(engine.log().Contains("no_such_controller.json: cannot open"));
}

TEST_F(AnimatorTest, SceneFileDeclaresAnAnimator) {
  SceneSwitcher& scenes = engine.scenes();
  ASSERT_TRUE(scenes.LoadFile(DATA + "/camera_scene.json"));
  SceneObject* head = engine.FindByPath("Player/Head");
  ASSERT_NE(head, nullptr);
  Animator* animator = head->Get<Animator>();
  AnimProbe* rig = head->Get<AnimProbe>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(animator->rootMotion);
  EXPECT_TRUE(animator->IsInState("Bob"));
  engine.StepSeconds(0.05);  // at speed 2: a quarter of Bob
  EXPECT_NEAR(rig->bob, 0.5f, 1e-3f);
  EXPECT_EQ(engine.Service<Animators>().animatorCount(), 1);
}

}  // namespace
}  // namespace qm::engine::testing

/*
 * Checks the scalar, angle, damping and vector helpers of the maths header. Most tests run a local
 * table of inputs and expected results through one function, with edge cases such as empty ranges,
 * zero vectors and negative steps beside the ordinary ones. The damping tests instead feed each
 * result back in, frame after frame, with a velocity that the function updates through a
 * reference. Vector results are compared by distance through NearVec, while EXPECT_EQ marks the
 * places where the result must be exact. The tests share no state and can run in any order.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace qm::engine {
namespace {

// Bounds instead of equality, because neither factor is exact in a float.
static_assert(DEG_TO_RAD * RAD_TO_DEG > 0.999999f && DEG_TO_RAD * RAD_TO_DEG < 1.000001f);
static_assert(180.0f * DEG_TO_RAD > 3.141592f && 180.0f * DEG_TO_RAD < 3.141593f);

std::string Str(glm::vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult NearVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
  // Compares the length of the difference, not each axis. A NaN makes the comparison false, so it
  // is reported as a failure.
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(actual) << " is not " << Str(expected);
}

// ---- Scalars ---------------------------------------------------------------------------------

TEST(Lerp, ClampsTAndHitsBothEndsExactly) {
  struct Case {
    float a, b, t, expected;
  };
  const Case cases[] = {
      {0, 10, 0.3f, 3},      {0, 10, -1, 0},        {0, 10, 2, 10},     {10, 0, 0.25f, 7.5f},
      {0.1f, 0.7f, 1, 0.7f}, {0.1f, 0.7f, 0, 0.1f}, {-3, -3, 0.6f, -3},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
  }
  // Exact on purpose: EXPECT_FLOAT_EQ in the loop would let a result that is a few rounding steps
  // off pass.
  EXPECT_EQ(Lerp(0.1f, 0.7f, 1.0f), 0.7f);
  // Extrapolate is the unclamped partner of Lerp: t = 2 over 0 to 10 gives 20, where Lerp stops at
  // 10.
  EXPECT_FLOAT_EQ(Extrapolate(0, 10, 2), 20);
  EXPECT_FLOAT_EQ(Extrapolate(0, 10, -0.5f), -5);
  EXPECT_TRUE(NearVec(Lerp(glm::vec3(0), glm::vec3(2, 4, 6), 0.5f), {1, 2, 3}));
  EXPECT_EQ(Lerp(glm::vec3(0.1f), glm::vec3(0.7f, 3, -2), 5.0f), glm::vec3(0.7f, 3, -2));
  EXPECT_EQ(Lerp(glm::vec3(0.1f), glm::vec3(0.7f, 3, -2), -5.0f), glm::vec3(0.1f));
}

TEST(Unlerp, GivesTheClampedFractionAndZeroForAnEmptyRange) {
  struct Case {
    float a, b, v, expected;
  };
  // Falling ranges work too: 3 between 4 and 2 is (3 - 4) / (2 - 4) = 0.5. The empty range 3 to 3
  // must give 0, not the NaN of 0 / 0.
  const Case cases[] = {{2, 4, 3, 0.5f}, {2, 4, 5, 1}, {2, 4, 1, 0},
                        {4, 2, 3, 0.5f}, {4, 2, 2, 1}, {3, 3, 3, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Unlerp(c.a, c.b, c.v), c.expected);
}

TEST(Wrap, WrapsIntoZeroToLengthIncludingNegatives) {
  struct Case {
    float t, length, expected;
  };
  // -1 in a length of 3 becomes -1 + 3 = 2. The tiny -1e-9 is the trap: adding 360 rounds to 360
  // itself, which lies outside the range, so 0 is expected. A length of 0 gives 0 instead of a
  // division by zero.
  const Case cases[] = {
      {-1, 3, 2},      {7, 3, 1},        {3, 3, 0},        {-3, 3, 0},    {0, 3, 0},
      {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {-1e-9f, 360, 0}, {725, 360, 5}, {1, 0, 0},
  };
  for (const Case& c : cases) {
    float r = Wrap(c.t, c.length);
    EXPECT_FLOAT_EQ(r, c.expected) << c.t << " " << c.length;
    // The upper end is excluded, so a zero length has no value that could satisfy this check.
    if (c.length > 0) {
      EXPECT_TRUE(r >= 0 && r < c.length) << c.t << " " << c.length;
    }
  }
}

TEST(PingPong, BouncesBetweenZeroAndLengthSymmetricallyAboutZero) {
  struct Case {
    float t, expected;
  };
  // With a length of 3 the pattern repeats every 6: 13.5 - 12 = 1.5 is on the way up, while 4 is
  // on the way down at 6 - 4 = 2. Negative times mirror positive ones, so -4 gives 2 as well.
  const Case cases[] = {{0, 0}, {2, 2},  {3, 3},  {4, 2},  {6, 0},
                        {7, 1}, {-1, 1}, {-4, 2}, {-6, 0}, {13.5f, 1.5f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(PingPong(c.t, 3), c.expected) << c.t;
}

TEST(SmoothStep, EasesBetweenTheEndsWithTClamped) {
  struct Case {
    float t, expected;
  };
  // The curve is t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625, or 1.5625 over a range
  // of 10.
  const Case cases[] = {{-1, 0},          {0, 0},  {0.25f, 1.5625f}, {0.5f, 5},
                        {0.75f, 8.4375f}, {1, 10}, {2, 10}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, c.t), c.expected) << c.t;
}

TEST(StepTowards, StepsByAtMostMaxDeltaAndNeverPassesTheTarget) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  const Case cases[] = {
      {0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 3, 7},   {1, 0, 3, 0}, {0, 10, 100, 10},
      {5, 5, 1, 5},  {0, 10, 0, 0},  {0, 10, -2, -2},  // a negative step backs off
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(StepTowards(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target << " by " << c.maxDelta;
  }
}

TEST(StepTowards, VectorsStepAlongTheLineAndArriveExactly) {
  struct Case {
    glm::vec3 current, target;
    float maxDelta;
    glm::vec3 expected;
  };
  // The distance to {3, 4, 0} is 5, so a step of 2 covers two fifths of it: {1.2, 1.6, 0}.
  // Starting on the target has no direction to normalise and must not produce NaN. A negative step
  // moves directly away.
  const Case cases[] = {
      {{0, 0, 0}, {3, 4, 0}, 2, {1.2f, 1.6f, 0}}, {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
      {{0, 0, 0}, {3, 4, 0}, 50, {3, 4, 0}},      {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
      {{0, 0, 0}, {0, 0, 1}, -1, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(NearVec(StepTowards(c.current, c.target, c.maxDelta), c.expected));
  }
  // Arrival is exact, so callers can test it with ==.
  glm::vec3 position(0.1f, 0.2f, 0.3f);
  const glm::vec3 goal(7.7f, -3.3f, 1.1f);
  // The goal is about 8.4 away, so 23 steps of 0.37 reach it. The limit of 100 only keeps a
  // failure from looping forever.
  for (int i = 0; i < 100 && position != goal; ++i)
    position = StepTowards(position, goal, 0.37f);
  EXPECT_EQ(position, goal);
}

TEST(Approximately, ComparesRelativelyAndNearZero) {
  struct Case {
    float a, b;
    bool expected;
  };
  // The tolerance grows with the values: a gap of 0.5 passes at a million and a gap of 4 does not.
  // Near zero a purely relative tolerance would shrink to nothing, yet 0 and 1e-7 must still
  // match.
  const Case cases[] = {{1, 1 + 1e-7f, true}, {1, 1.001f, false},        {0, 1e-7f, true},
                        {0, 1e-3f, false},    {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 4, false},
                        {-2, 2, false}};
  for (const Case& c : cases)
    EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " " << c.b;
}

// ---- Angles ----------------------------------------------------------------------------------

TEST(DeltaAngle, GivesTheShortestSignedTurnInMinus180To180) {
  struct Case {
    float current, target, expected;
  };
  // -1000 to 1000 is a turn of 2000, which leaves 200 after whole turns and so -160 the short way.
  // From 0.1 to 1e7 the angles can't simply be subtracted as floats: floats near 1e7 are 1 apart,
  // so the 0.1 would vanish and the answer would be -80 instead of -80.1.
  const Case cases[] = {
      {10, 350, -20},     {350, 10, 20},        {0, 180, 180}, {180, 0, 180},
      {0, -180, 180},     {720, 10, 10},        {0, 540, 180}, {-1000, 1000, -160},
      {0, 359.5f, -0.5f}, {0.1f, 1e7f, -80.1f}, {90, 90, 0},   {1e6f, 1e6f + 90, 90},
      {-90, 90, 180},
  };
  for (const Case& c : cases) {
    float d = DeltaAngle(c.current, c.target);
    EXPECT_FLOAT_EQ(d, c.expected) << c.current << " -> " << c.target;
    // A half turn is reported as 180, never as -180, so its direction is the same whichever way it
    // is written.
    EXPECT_TRUE(d > -180 && d <= 180);
  }
}

TEST(LerpDegrees, GoesTheShortWayAcross360WithTClamped) {
  struct Case {
    float a, b, t, expected;
  };
  // The result is a plus part of the short turn and isn't wrapped: 350 to 10 is a turn of 20, so
  // halfway is 360 and the far end is 370, not 10. 0 to 720 is no turn at all.
  const Case cases[] = {
      {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, -45},  {-170, 170, 0.5f, -180},
      {350, 10, 2, 370},    {350, 10, -1, 350}, {90, 270, 0.5f, 180}, {0, 720, 0.5f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(LerpDegrees(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
  }
}

TEST(StepTowardsDegrees, TurnsTheShortWayAndReturnsTheTargetOnArrival) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  // On arrival the target comes back as it was given: 350 with a step of 30 covers the turn of 20
  // and returns 10, not 370. Before arrival the angle just counts on from the current one.
  const Case cases[] = {
      {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5},
      {0, 180, 10, 10},  {0, -90, 10, -10}, {720, 5, 10, 5},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(StepTowardsDegrees(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target << " by " << c.maxDelta;
  }
}

// ---- Smooth damping --------------------------------------------------------------------------

struct DampCase {
  float start, target, smoothTime, deltaTime;
};

TEST(Damp, ConvergesWithoutEverPassingTheTarget) {
  // Includes steps far longer than the smoothing time, such as 1 s against 0.05 s, where a simple
  // spring step would overshoot most.
  const DampCase cases[] = {
      {0, 10, 0.3f, 1 / 60.0f}, {10, 0, 0.3f, 1 / 60.0f}, {0, 10, 0.1f, 0.5f},
      {0, 10, 0.05f, 1.0f},     {-5, 5, 1.0f, 1 / 30.0f}, {3, 3.001f, 0.2f, 0.02f},
  };
  for (const DampCase& c : cases) {
    float value = c.start;
    float velocity = 0;
    // Turns the gap positive for rising and falling cases alike, so one pair of checks serves
    // both.
    float side = c.target > c.start ? 1.0f : -1.0f;
    float previousGap = std::abs(c.target - c.start);
    // Ten simulated seconds, at least ten smoothing times in every case, so the value has time to
    // settle.
    int steps = static_cast<int>(10.0f / c.deltaTime);
    for (int i = 0; i < steps; ++i) {
      value = Damp(value, c.target, velocity, c.smoothTime, c.deltaTime);
      float gap = (c.target - value) * side;
      // No tolerance: the value may land on the target but not pass it, even by a rounding step.
      ASSERT_GE(gap, 0.0f) << "passed the target at step " << i << " from " << c.start;
      ASSERT_LE(gap, previousGap) << "moved away at step " << i << " from " << c.start;
      previousGap = gap;
    }
    EXPECT_NEAR(value, c.target, 1e-3f) << "from " << c.start;
  }
}

TEST(Damp, APausedClockLeavesValueAndVelocityAlone) {
  // With no time passed, a velocity worked out as distance over time would divide by zero, so both
  // value and velocity must come back untouched. A negative step counts as paused too.
  for (float deltaTime : {0.0f, -0.1f}) {
    float velocity = 3.5f;
    EXPECT_EQ(Damp(2.0f, 10.0f, velocity, 0.3f, deltaTime), 2.0f);
    EXPECT_EQ(velocity, 3.5f);

    glm::vec3 velocity3(1, 2, 3);
    EXPECT_EQ(Damp(glm::vec3(1), glm::vec3(5), velocity3, 0.3f, deltaTime), glm::vec3(1));
    EXPECT_EQ(velocity3, glm::vec3(1, 2, 3));

    float angularVelocity = -4.0f;
    EXPECT_EQ(DampDegrees(350.0f, 10.0f, angularVelocity, 0.3f, deltaTime), 350.0f);
    EXPECT_EQ(angularVelocity, -4.0f);
  }
}

TEST(Damp, MaxSpeedLimitsHowFastItCloses) {
  float value = 0;
  float velocity = 0;
  const float maxSpeed = 2.0f;
  const float deltaTime = 1 / 60.0f;
  for (int i = 0; i < 600; ++i) {
    float before = value;
    value = Damp(value, 100.0f, velocity, 0.5f, deltaTime, maxSpeed);
    // The limit is checked on the distance really covered, not on the stored velocity; the extra
    // 0.1 percent allows for rounding.
    ASSERT_LE((value - before) / deltaTime, maxSpeed * 1.001f) << "step " << i;
  }
  // Ten seconds at about 2 units per second.
  EXPECT_NEAR(value, 20.0f, 1.0f);
}

TEST(Damp, ArrivingFastStopsAtTheTargetInsteadOfPassingIt) {
  // At 100 units per second one frame would cover about 1.7 units, more than the 1 that is left.
  // The result is cut to the target and the velocity cleared, or the next frame would carry on
  // past it.
  float velocity = 100.0f;
  EXPECT_EQ(Damp(0.0f, 1.0f, velocity, 0.3f, 1 / 60.0f), 1.0f);
  EXPECT_EQ(velocity, 0.0f);

  glm::vec3 velocity3(0, 0, 100);
  EXPECT_EQ(Damp(glm::vec3(0), glm::vec3(0, 0, 1), velocity3, 0.3f, 1 / 60.0f), glm::vec3(0, 0, 1));
  EXPECT_EQ(velocity3, glm::vec3(0));
}

// The leftover velocity is dropped; otherwise the value would drift off its target and have to
// swing back.
TEST(Damp, StaysOnTheTargetWhenItStartsThereMoving) {
  float velocity = 5.0f;
  EXPECT_EQ(Damp(4.0f, 4.0f, velocity, 0.3f, 1 / 60.0f), 4.0f);
  EXPECT_EQ(velocity, 0.0f);
}

TEST(Damp, VectorsConvergeAlongTheLineWithoutPassingTheTarget) {
  const glm::vec3 start(0, 0, 0);
  const glm::vec3 target(3, -4, 12);
  const glm::vec3 direction = glm::normalize(target - start);
  glm::vec3 value = start;
  glm::vec3 velocity(0);
  for (float deltaTime : {1 / 60.0f, 0.5f}) {
    value = start;
    velocity = glm::vec3(0);
    for (int i = 0; i < static_cast<int>(10.0f / deltaTime); ++i) {
      value = Damp(value, target, velocity, 0.2f, deltaTime);
      // The dot product is the distance still to go along the line; below zero means past the
      // target.
      ASSERT_GE(glm::dot(target - value, direction), 0.0f) << "passed the target at step " << i;
      // Crossed with a unit direction, the offset's length is its distance from the straight line.
      ASSERT_LT(glm::length(glm::cross(value - start, direction)), 1e-3f) << "left the line";
    }
    EXPECT_TRUE(NearVec(value, target, 1e-3f));
  }
  // The speed limit applies to the vector's length, not per axis.
  value = start;
  velocity = glm::vec3(0);
  // The target is 1300 units away, so the limit holds throughout: one second at 2 units per second
  // covers at most 2. A limit per axis would allow more than that along this slanted line.
  for (int i = 0; i < 60; ++i)
    value = Damp(value, target * 100.0f, velocity, 0.5f, 1 / 60.0f, 2.0f);
  EXPECT_LE(glm::length(value - start), 2.0f * 1.001f);
}

TEST(DampDegrees, TurnsTheShortWayAcross360AndSettles) {
  float angle = 350;
  float velocity = 0;
  for (int i = 0; i < 600; ++i) {
    float before = angle;
    angle = DampDegrees(angle, 10, velocity, 0.3f, 1 / 60.0f);
    // The short way from 350 to 10 goes up to 370, so the angle may only rise and is not wrapped
    // at 360.
    ASSERT_GE(angle, before) << "turned the long way at step " << i;
    ASSERT_LE(angle, 370.0f) << "passed the target at step " << i;
  }
  // Compared as a turn, because the angle settles near 370, which is the same direction as 10.
  EXPECT_NEAR(DeltaAngle(angle, 10), 0.0f, 1e-3f);
}

// ---- Vectors ---------------------------------------------------------------------------------

TEST(Angle, MeasuresDegreesBetweenDirectionsAndZeroForZeroVectors) {
  struct Case {
    glm::vec3 a, b;
    float expected;
  };
  // A length of 1e-6 already counts as zero and gives 0. The last pair is almost exactly opposite:
  // there a rounded cosine can fall just below -1, and a plain arccosine would return NaN.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 90},
      {{1, 0, 0}, {1, 0, 0}, 0},
      {{1, 0, 0}, {-2, 0, 0}, 180},
      {{1, 0, 0}, {1, 1, 0}, 45},
      {{0, 0, 0}, {1, 0, 0}, 0},
      {{1, 0, 0}, {0, 0, 0}, 0},
      {{1e-6f, 0, 0}, {0, 1, 0}, 0},
      {{1, 0, 0}, {1, 1e-4f, 0}, 0.0057295779f},
      {{1, 2, 3}, {-1, -2, -3.0001f}, 180},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Angle(c.a, c.b), c.expected, 1e-3f) << Str(c.a) << Str(c.b);
  // Small angles keep their precision.
  EXPECT_NEAR(Angle({1, 0, 0}, {1, 1e-4f, 0}), 0.0057295779f, 1e-7f);
}

TEST(SignedAngleAbout, IsPositiveForAPositiveTurnAboutTheAxis) {
  const glm::vec3 right(1, 0, 0), up(0, 1, 0), forward(0, 0, 1);
  struct Case {
    glm::vec3 from, to, axis;
    float expected;
  };
  // Positive follows the right-hand rule: forward to right about up is 90, and flipping the axis
  // flips the sign. The axis needn't have unit length, and an exact half turn comes out positive.
  const Case cases[] = {
      {forward, right, up, 90},     {right, forward, up, -90},          {forward, right, -up, -90},
      {forward, -forward, up, 180}, {forward, right, {0, 5, 0.3f}, 90}, {forward, forward, up, 0},
      {forward, {1, 0, 1}, up, 45}, {up, forward, right, 90},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SignedAngleAbout(c.from, c.to, c.axis), c.expected, 1e-3f)
        << Str(c.from) << " -> " << Str(c.to) << " about " << Str(c.axis);
  }
}

// The cutoff lies between the two small inputs: a length of 1e-3 is still scaled up to 1, while
// 1e-6 gives zero instead of magnified rounding noise.
TEST(SafeNormalize, GivesUnitLengthOrZeroForTinyVectors) {
  EXPECT_TRUE(NearVec(SafeNormalize({3, 4, 0}), {0.6f, 0.8f, 0}));
  EXPECT_TRUE(NearVec(SafeNormalize({0, 0, -1e-3f}), {0, 0, -1}));
  EXPECT_EQ(SafeNormalize(glm::vec3(0)), glm::vec3(0));
  EXPECT_EQ(SafeNormalize({1e-6f, 0, 0}), glm::vec3(0));
}

TEST(AlongPlane, RemovesTheComponentAlongTheNormal) {
  // The normal needn't have unit length: 10 / 25 of {0, 5, 0} is {0, 2, 0}, which leaves {1, 0,
  // 3}.
  EXPECT_TRUE(NearVec(AlongPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
  EXPECT_TRUE(NearVec(AlongPlane({1, 1, 0}, {1, 1, 0}), {0, 0, 0}));
  glm::vec3 onSlope = AlongPlane({0, -9.81f, 0}, {0, 1, 1});
  EXPECT_NEAR(glm::dot(onSlope, glm::vec3(0, 1, 1)), 0.0f, 1e-5f);
  // A zero normal defines no plane, so the vector comes back unchanged instead of as NaN.
  EXPECT_EQ(AlongPlane({1, 2, 3}, glm::vec3(0)), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace qm::engine

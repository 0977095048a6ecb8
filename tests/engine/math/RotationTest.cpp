/*
 * Pins down how rotations behave here: Y up, Z forward, angles in degrees, and Euler vectors
 * holding pitch, yaw and roll in x, y and z. The small helpers return assertion results, so a
 * failed check can print the values it compared. The tests build on one another: turns about a
 * single axis are checked against literal vectors first, and later tests use those turns as the
 * expected answer for Euler conversion, facing, interpolation and stepping. Random inputs come
 * from fixed seeds, so a failure can be repeated.
 */
#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"

namespace qm::engine {
namespace {

// The handedness lies in which way these axes point, not in special arithmetic: the ordinary cross
// product of UP and FORWARD is (1, 0, 0), which is RIGHT, and that is where a positive quarter
// turn about UP sends FORWARD.
const glm::vec3 RIGHT(1, 0, 0);
const glm::vec3 UP(0, 1, 0);
const glm::vec3 FORWARD(0, 0, 1);

std::string Str(glm::vec3 v) {
  // std::to_string prints six decimals, so two vectors that differ by less than about 1e-6 can
  // look the same in a failure message.
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult NearVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
  // The tolerance is an absolute distance, so it suits vectors of about unit length. A NaN in
  // either vector makes the comparison false and so fails the check.
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(actual) << " is not " << Str(expected);
}

// Two quaternions are the same rotation when they move the three axes to the same places (q and
// -q included). Checked on vectors, not with the code under test.
::testing::AssertionResult SameRotation(glm::quat a, glm::quat b, float tolerance = 1e-5f) {
  for (glm::vec3 axis : {RIGHT, UP, FORWARD}) {
    // glm's product of a quaternion and a vector does not normalise, so both arguments are
    // expected to be of unit length.
    glm::vec3 pa = a * axis;
    glm::vec3 pb = b * axis;
    if (glm::length(pa - pb) > tolerance) {
      return ::testing::AssertionFailure()
             << "axis " << Str(axis) << " goes to " << Str(pa) << " instead of " << Str(pb);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsUnit(glm::quat q) {
  // The dot product gives the squared length; the root is taken so that the tolerance applies to
  // the length itself.
  float length = std::sqrt(glm::dot(q, q));
  if (std::abs(length - 1.0f) < 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "length " << length;
}

::testing::AssertionResult SameAngle(float actual, float expected, float tolerance = 2e-3f) {
  // Angles are compared round the circle, in degrees. For 359.9985 against 0 the plain difference
  // is 359.9985, the way round the other side is 0.0015, and the smaller one passes. The fmod
  // first drops whole turns.
  float difference = std::fmod(std::abs(actual - expected), 360.0f);
  difference = std::min(difference, 360.0f - difference);
  if (difference <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not " << expected;
}

::testing::AssertionResult InReadBackRange(glm::vec3 euler) {
  for (int i = 0; i < 3; ++i) {
    // Written as a negated range so that NaN, for which both comparisons are false, is reported
    // too. Exactly 360 is out of range.
    if (!(euler[i] >= 0.0f && euler[i] < 360.0f)) {
      return ::testing::AssertionFailure() << Str(euler) << " has an angle outside [0, 360)";
    }
  }
  return ::testing::AssertionSuccess();
}

// ---- The convention --------------------------------------------------------------------------

TEST(RotationConvention, PositiveTurnsFollowTheLeftHandRule) {
  struct Case {
    glm::vec3 axis;
    glm::vec3 from;
    glm::vec3 to;
  };
  // Each axis gets two rows, one for each of the other two axes, which together fix the whole turn
  // and not just where one vector lands.
  const Case cases[] = {
      {UP, FORWARD, RIGHT},   // yaw right
      {RIGHT, FORWARD, -UP},  // positive pitch looks down
      {FORWARD, UP, -RIGHT},  // positive roll tips the top to the left
      {UP, RIGHT, -FORWARD}, {RIGHT, UP, FORWARD}, {FORWARD, RIGHT, UP},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(NearVec(Rotate(RotationAbout(90, c.axis), c.from), c.to))
        << "about " << Str(c.axis);
    // The negative angle must undo the positive one, so the same row is read backwards.
    EXPECT_TRUE(NearVec(Rotate(RotationAbout(-90, c.axis), c.to), c.from))
        << "about " << Str(c.axis);
  }
}

TEST(RotationConvention, EulerAnglesApplyRollThenPitchThenYaw) {
  Random random(7);
  for (int i = 0; i < 200; ++i) {
    glm::vec3 euler(random.Range(-360.0f, 360.0f), random.Range(-360.0f, 360.0f),
                    random.Range(-360.0f, 360.0f));
    // In a quaternion product the rightmost factor acts first: roll, then pitch, then yaw, each
    // about a fixed world axis. Changing the order of the factors changes the convention being
    // tested.
    glm::quat composed = RotationAbout(euler.y, UP) * RotationAbout(euler.x, RIGHT) *
                         RotationAbout(euler.z, FORWARD);
    ASSERT_TRUE(SameRotation(EulerToQuat(euler), composed)) << Str(euler);
  }
}

TEST(RotationConvention, EulerOrderIsVisibleOnSingleVectors) {
  // Pitch first then yaw would send forward to right; pitch before yaw sends it down, and yaw
  // about the vertical leaves down alone.
  EXPECT_TRUE(NearVec(Rotate(EulerToQuat({90, 90, 0}), FORWARD), -UP));
  // Roll takes right to up, then pitch takes up to forward (pitch first would leave right alone
  // and roll would then give up).
  EXPECT_TRUE(NearVec(Rotate(EulerToQuat({90, 0, 90}), RIGHT), FORWARD));
  EXPECT_TRUE(NearVec(Rotate(EulerToQuat({0, 90, 0}), FORWARD), RIGHT));
}

// ---- Euler <-> quaternion --------------------------------------------------------------------

TEST(EulerConversion, AnglesReadBackWrappedIntoZeroTo360) {
  struct Case {
    glm::vec3 in;
    glm::vec3 out;
  };
  // Expected angles are the inputs plus whole turns, as in -725 + 3 * 360 = 355. A pitch p past
  // the vertical instead reads as 180 - p, with yaw and roll each half a turn further: {-135, 30,
  // 0} becomes {315, 210, 180}.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 370, 0}, {0, 10, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{45, 400, -725}, {45, 40, 355}},
      {{-45, 180, 180}, {315, 180, 180}},
      {{0, 0, 359.5f}, {0, 0, 359.5f}},
      // Just below a full turn rounds to 360 in float, which must read back as 0.
      {{0, -1e-6f, 0}, {0, 0, 0}},
      {{-1e-6f, 0, -1e-6f}, {0, 0, 0}},
      {{89, 10, 20}, {89, 10, 20}},
      {{-89, 300, 200}, {271, 300, 200}},
      // Pitch past the vertical reads back as the same orientation seen the other way round.
      {{120, 0, 0}, {60, 180, 180}},
      {{180, 0, 0}, {0, 180, 180}},
      {{-135, 30, 0}, {315, 210, 180}},
  };
  for (const Case& c : cases) {
    glm::vec3 out = QuatToEuler(EulerToQuat(c.in));
    // SameAngle below treats 360 and 0 as equal, so this is the check that rejects a 360.
    EXPECT_TRUE(InReadBackRange(out)) << Str(c.in);
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(SameAngle(out[i], c.out[i])) << Str(c.in) << " axis " << i;
    // Independent of the expected column, and tighter than the angle check: 1e-5 on a unit vector
    // is roughly 0.0006 degrees.
    EXPECT_TRUE(SameRotation(EulerToQuat(out), EulerToQuat(c.in))) << Str(c.in);
  }
}

// With pitch at the vertical, yaw and roll turn about the same line, so only their combination can
// be recovered. Looking down it is yaw minus roll: {90, 30, 40} is the same rotation as {90, 350,
// 0}. Looking up it is their sum: {-90, 30, 40} equals {270, 70, 0}.
TEST(EulerConversion, StraightUpOrDownPutsAllYawIntoYAndKeepsTheRotation) {
  struct Case {
    glm::vec3 in;
    float pitch;  // as read back
  };
  const Case cases[] = {
      {{90, 0, 0}, 90},     {{90, 30, 40}, 90},     {{90, 200, -50}, 90}, {{-90, 0, 0}, 270},
      {{-90, 30, 40}, 270}, {{-90, 200, -50}, 270}, {{270, 10, 10}, 270}, {{450, 45, 90}, 90},
  };
  for (const Case& c : cases) {
    glm::quat q = EulerToQuat(c.in);
    glm::vec3 out = QuatToEuler(q);
    EXPECT_TRUE(InReadBackRange(out)) << Str(c.in);
    // Pitch and roll are compared exactly, without a tolerance, because the pole case promises
    // these very values. The yaw is covered by comparing the whole rotation below.
    EXPECT_EQ(out.x, c.pitch) << Str(c.in);
    EXPECT_EQ(out.z, 0.0f) << Str(c.in);
    EXPECT_TRUE(SameRotation(EulerToQuat(out), q)) << Str(c.in) << " read back " << Str(out);
  }
}

TEST(EulerConversion, ArbitraryRotationsSurviveTheRoundTrip) {
  Random random(42);
  for (int i = 0; i < 2000; ++i) {
    glm::quat q = random.RandomRotation();
    glm::vec3 euler = QuatToEuler(q);
    ASSERT_TRUE(InReadBackRange(euler));
    // Compared as rotations, since several sets of angles can describe one orientation.
    ASSERT_TRUE(SameRotation(EulerToQuat(euler), q)) << Str(euler);
  }
}

TEST(EulerConversion, ReadsTheSameFromEitherSignOrAnUnnormalisedQuaternion) {
  glm::quat q = EulerToQuat({25, 130, 300});
  glm::vec3 expected = QuatToEuler(q);
  // Negating all four components leaves the rotation unchanged, and scaling them changes only the
  // length, which the angles must not depend on.
  for (glm::quat variant : {-q, q * 3.0f, q * 0.25f}) {
    glm::vec3 out = QuatToEuler(variant);
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(SameAngle(out[i], expected[i]));
  }
  // A zero quaternion describes no orientation; it must read as zero angles rather than NaN.
  EXPECT_EQ(QuatToEuler(glm::quat(0, 0, 0, 0)), glm::vec3(0));
}

TEST(EulerConversion, OneAngleReadsAsTheThreeReadItToTheBit) {
  // Bits are compared because == would accept -0 for 0 and would reject a NaN that matches itself.
  auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; };
  const float inf = std::numeric_limits<float>::infinity();
  // The list favours inputs where two ways of computing an angle could drift apart: signed zeros,
  // the poles and just beside them, other lengths, and values that are not finite. The 1e-30 entry
  // is not zero, yet its squares underflow to zero in float.
  std::vector<glm::quat> rotations = {
      glm::quat(1, 0, 0, 0),
      glm::quat(-1, 0, 0, 0),
      glm::quat(1, -0.0f, 0, -0.0f),
      EulerToQuat({90, 30, 40}),       // straight down: all of the turn in the yaw
      EulerToQuat({-90, 200, -50}),    // straight up
      EulerToQuat({89.9999f, 10, 5}),  // about the poles' margin
      EulerToQuat({-89.9999f, 10, 5}),
      EulerToQuat({25, 130, 300}) * 3.0f,
      -EulerToQuat({25, 130, 300}),
      glm::quat(1e-30f, 1e-30f, 0, 0),
      glm::quat(0, 0, 0, 0),
      glm::quat(inf, 0, 0, 0),
      glm::quat(std::nanf(""), 0, 0, 0),
  };
  Random random(7);
  for (int i = 0; i < 2000; ++i)
    rotations.push_back(random.RandomRotation());
  for (glm::quat q : rotations) {
    const glm::vec3 all = QuatToEuler(q);
    EXPECT_TRUE(sameBits(EulerAngleOf(q, EulerAxis::Pitch), all.x)) << Str(all);
    EXPECT_TRUE(sameBits(EulerAngleOf(q, EulerAxis::Yaw), all.y)) << Str(all);
    EXPECT_TRUE(sameBits(EulerAngleOf(q, EulerAxis::Roll), all.z)) << Str(all);
  }
}

// ---- Building rotations ----------------------------------------------------------------------

TEST(RotationAbout, ZeroAxisGivesIdentityAndAxisLengthDoesNotMatter) {
  // The w component comes first, so (1, 0, 0, 0) is the identity. An angle of 73 makes it plain if
  // a zero axis were to turn anything.
  EXPECT_TRUE(SameRotation(RotationAbout(73, glm::vec3(0)), glm::quat(1, 0, 0, 0)));
  EXPECT_TRUE(SameRotation(RotationAbout(73, {0, 5, 0}), RotationAbout(73, UP)));
}

TEST(RotationFacing, TurnsForwardOntoTheDirectionKeepingUpAsCloseAsItCan) {
  struct Case {
    glm::vec3 forward;
    glm::vec3 up;
  };
  // Rows mix lengths, tilted ups and a downward up. For forward (0, 0, 1) and up (0, 1, 1) the
  // part along forward is removed, leaving (0, 1, 0). No row may have up parallel to forward: the
  // expected up would then be a normalised zero vector. The parallel case has its own test.
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
      {{3, 4, 5}, {0, 1, 0}}, {{0, -2, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {0, 1, 1}}, {{1, 1, 1}, {0, 0, 1}},  {{-1, 0.2f, 0}, {0, -3, 0}},
  };
  for (const Case& c : cases) {
    glm::quat q = RotationFacing(c.forward, c.up);
    ASSERT_TRUE(IsUnit(q));
    glm::vec3 f = glm::normalize(c.forward);
    EXPECT_TRUE(NearVec(Rotate(q, FORWARD), f)) << Str(c.forward);
    // The new up is the part of `up` across forward, normalised.
    glm::vec3 expectedUp = glm::normalize(c.up - f * glm::dot(c.up, f));
    EXPECT_TRUE(NearVec(Rotate(q, UP), expectedUp)) << Str(c.forward) << " up " << Str(c.up);
  }
  EXPECT_TRUE(SameRotation(RotationFacing(RIGHT), RotationAbout(90, UP)));
  // Straight down lies along the default up, which then gives no hint about roll; the answer is a
  // pure pitch of 90.
  EXPECT_TRUE(SameRotation(RotationFacing(-UP), RotationAbout(90, RIGHT)));
}

TEST(RotationFacing, ZeroForwardGivesIdentity) {
  EXPECT_TRUE(SameRotation(RotationFacing(glm::vec3(0)), glm::quat(1, 0, 0, 0)));
  EXPECT_TRUE(SameRotation(RotationFacing(glm::vec3(0), RIGHT), glm::quat(1, 0, 0, 0)));
}

TEST(RotationFacing, ForwardAlongUpStillLooksThereWithTheShortestTurn) {
  // The vector of length 7 checks that being parallel is recognised whatever the length.
  for (glm::vec3 forward : {UP, -UP, glm::vec3(0, 7, 0)}) {
    glm::quat q = RotationFacing(forward, UP);
    ASSERT_TRUE(IsUnit(q));
    EXPECT_TRUE(NearVec(Rotate(q, FORWARD), glm::normalize(forward))) << Str(forward);
    // Ties the two functions together: changing which arc RotationBetween picks for these
    // directions also changes what RotationFacing must return.
    EXPECT_TRUE(SameRotation(q, RotationBetween(FORWARD, forward))) << Str(forward);
  }
  // A zero up is no up at all.
  EXPECT_TRUE(NearVec(Rotate(RotationFacing(RIGHT, glm::vec3(0)), FORWARD), RIGHT));
}

TEST(RotationBetween, TurnsOneDirectionOntoAnotherByTheShortestArc) {
  struct Case {
    glm::vec3 from;
    glm::vec3 to;
  };
  // The last two rows sit near the extremes: about 0.003 degrees apart, and about 0.06 degrees
  // short of a half turn.
  const Case cases[] = {
      {FORWARD, RIGHT},        {FORWARD, FORWARD},           {{1, 2, 3}, {-2, 0.5f, 4}},
      {{0, 0, 10}, {0, 3, 0}}, {{1, 1, 0}, {1, 1.0001f, 0}}, {{1, 0, 0}, {-1, 0.001f, 0}},
  };
  for (const Case& c : cases) {
    glm::quat q = RotationBetween(c.from, c.to);
    ASSERT_TRUE(IsUnit(q));
    // Normalised for the check only, since a rotation keeps length and could not take (0, 0, 10)
    // to (0, 3, 0). The function itself gets the raw vectors.
    glm::vec3 a = glm::normalize(c.from), b = glm::normalize(c.to);
    EXPECT_TRUE(NearVec(Rotate(q, a), b, 1e-4f)) << Str(c.from) << " -> " << Str(c.to);
    // Shortest arc: the turn is exactly the angle between the directions.
    EXPECT_NEAR(AngleBetween(glm::quat(1, 0, 0, 0), q), Angle(a, b), 1e-2f) << Str(c.from);
  }
}

TEST(RotationBetween, OppositeDirectionsTurnHalfACircle) {
  // Opposite vectors have a zero cross product, so they name no axis, and any perpendicular one
  // will do. Here only the landing place is checked. The last vector is almost UP, to try the
  // choice of a perpendicular close to an axis.
  for (glm::vec3 from : {FORWARD, UP, -UP, RIGHT, glm::vec3(1, 2, 3), glm::vec3(0, 1, 1e-4f)}) {
    glm::quat q = RotationBetween(from, -from);
    ASSERT_TRUE(IsUnit(q)) << Str(from);
    EXPECT_TRUE(NearVec(Rotate(q, glm::normalize(from)), -glm::normalize(from), 1e-4f))
        << Str(from);
  }
  // Almost opposite: the small turn away from exactly opposite is kept, not rounded off.
  for (glm::vec3 to : {glm::vec3(-1, 1e-4f, 0), glm::vec3(-1, 0, -3e-4f)}) {
    // Treating the first target as exactly opposite would miss it by 1e-4, fifty times this
    // tolerance.
    EXPECT_TRUE(NearVec(Rotate(RotationBetween(RIGHT, to), RIGHT), glm::normalize(to), 2e-6f))
        << Str(to);
  }
  // Level directions turn about up, as a yaw would.
  EXPECT_TRUE(SameRotation(RotationBetween(FORWARD, -FORWARD), RotationAbout(180, UP)));
}

TEST(RotationBetween, ZeroVectorGivesIdentity) {
  EXPECT_TRUE(SameRotation(RotationBetween(glm::vec3(0), UP), glm::quat(1, 0, 0, 0)));
  EXPECT_TRUE(SameRotation(RotationBetween(UP, glm::vec3(0)), glm::quat(1, 0, 0, 0)));
}

// ---- Interpolating rotations -----------------------------------------------------------------

TEST(Slerp, ClampsTAndTakesTheShorterWayRound) {
  glm::quat a = RotationAbout(20, UP);
  glm::quat b = RotationAbout(100, UP);
  struct Case {
    float t;
    float expectedYaw;
  };
  // The expected yaw is 20 + 80 * t with t held to 0..1, so 0.25 gives 40, while -1 and 3 give the
  // two ends.
  const Case cases[] = {{-1, 20}, {0, 20}, {0.25f, 40}, {0.5f, 60}, {1, 100}, {3, 100}};
  for (const Case& c : cases) {
    glm::quat q = Slerp(a, b, c.t);
    EXPECT_TRUE(IsUnit(q));
    EXPECT_TRUE(SameRotation(q, RotationAbout(c.expectedYaw, UP), 1e-4f)) << "t " << c.t;
    // The sign of either end does not change the path.
    EXPECT_TRUE(SameRotation(Slerp(a, -b, c.t), q, 1e-4f)) << "t " << c.t;
  }
  // From 10 to 350 degrees the short way passes through 0, not 180.
  EXPECT_TRUE(SameRotation(Slerp(RotationAbout(10, UP), RotationAbout(350, UP), 0.5f),
                           glm::quat(1, 0, 0, 0)));
}

TEST(Slerp, UnclampedKeepsTurningAtTheSameRate) {
  glm::quat a(1, 0, 0, 0);
  glm::quat b = RotationAbout(40, RIGHT);
  // Without the clamp the angle is simply 40 * t: 80 at t = 2 and -20 at t = -0.5.
  EXPECT_TRUE(SameRotation(SlerpExtrapolate(a, b, 2.0f), RotationAbout(80, RIGHT), 1e-4f));
  EXPECT_TRUE(SameRotation(SlerpExtrapolate(a, b, -0.5f), RotationAbout(-20, RIGHT), 1e-4f));
}

TEST(Slerp, NearlyEqualEndsGiveAFiniteUnitResult) {
  glm::quat a = RotationAbout(30, UP);
  // So close together, the cosine between the ends rounds to 1 in float, and the usual formula
  // would divide by a sine of zero.
  glm::quat b = RotationAbout(30.0001f, UP);
  glm::quat q = Slerp(a, b, 0.5f);
  EXPECT_TRUE(IsUnit(q));
  EXPECT_TRUE(SameRotation(q, a));
  EXPECT_TRUE(SameRotation(Slerp(a, a, 0.5f), a));
}

TEST(RotateTowards, TurnsByAtMostTheStepAndStopsExactlyAtTheTarget) {
  glm::quat from = RotationAbout(10, UP);
  glm::quat to = RotationAbout(70, UP);
  struct Case {
    float step;
    float expectedYaw;
  };
  // The gap is 60 degrees. A step of 59.5 must stop just short, without snapping to the target; 60
  // and 500 both end on it. A negative step turns away from the target: 10 - 10 = 0.
  const Case cases[] = {{0, 10}, {15, 25}, {59.5f, 69.5f}, {60, 70}, {500, 70}, {-10, 0}};
  for (const Case& c : cases) {
    EXPECT_TRUE(
        SameRotation(RotateTowards(from, to, c.step), RotationAbout(c.expectedYaw, UP), 1e-4f))
        << "step " << c.step;
  }
  // Already at the target there is no direction to turn in, so the result must stay put.
  EXPECT_TRUE(SameRotation(RotateTowards(to, to, 5), to));
}

TEST(AngleBetween, MeasuresTheTurnBetweenOrientations) {
  struct Case {
    glm::quat a;
    glm::quat b;
    float degrees;
  };
  // The 0.01 row needs more than an arccosine of the float dot product, which rounds to 1 and
  // would give 0. In the last row the dot product is cos 45 * cos 45 = 0.5, and twice the
  // arccosine of that is 120.
  const Case cases[] = {
      {RotationAbout(30, UP), RotationAbout(100, UP), 70},
      {RotationAbout(10, UP), RotationAbout(350, UP), 20},
      {glm::quat(1, 0, 0, 0), RotationAbout(180, RIGHT), 180},
      {RotationAbout(50, FORWARD), -RotationAbout(50, FORWARD), 0},
      {glm::quat(1, 0, 0, 0), RotationAbout(0.01f, UP), 0.01f},
      {RotationAbout(90, UP), RotationAbout(90, RIGHT), 120},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AngleBetween(c.a, c.b), c.degrees, 1e-3f);
}

TEST(Inverse, UndoesTheRotation) {
  // Three different angles and three different components keep a swapped axis or a wrong sign from
  // cancelling out unnoticed.
  glm::quat q = EulerToQuat({30, 60, 90});
  glm::vec3 v(1, 2, 3);
  EXPECT_TRUE(NearVec(Rotate(Inverse(q), Rotate(q, v)), v));
  EXPECT_TRUE(SameRotation(q * Inverse(q), glm::quat(1, 0, 0, 0)));
  // Not unit length: still the inverse of the product.
  glm::quat scaled = q * 2.0f;
  EXPECT_TRUE(SameRotation(scaled * Inverse(scaled), glm::quat(1, 0, 0, 0)));
  // A zero quaternion has no inverse, so the identity stands in for it.
  EXPECT_TRUE(SameRotation(Inverse(glm::quat(0, 0, 0, 0)), glm::quat(1, 0, 0, 0)));
}

}  // namespace
}  // namespace qm::engine

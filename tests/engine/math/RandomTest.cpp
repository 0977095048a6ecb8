/*
 * Checks the seeded random generator, from its raw 64-bit draws up to ranges, percentages and
 * shapes. The sequence itself is pinned to reference values, and the higher draws are tested for
 * their bounds, their spread and their replay from a seed. The mappings from a draw to a result
 * are static functions, so their edge values can be fed in directly instead of waiting for a rare
 * draw. The statistical tests use fixed seeds and therefore give the same result on each run.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace qm::engine {
namespace {

// Advances the caller's generator, so it serves both to compare sequences and to move one along
// before a copy.
std::vector<uint64_t> Draws(Random& random, int count) {
  std::vector<uint64_t> draws;
  for (int i = 0; i < count; ++i)
    draws.push_back(random.NextU64());
  return draws;
}

TEST(Random, FirstDrawsMatchTheReferenceGenerator) {
  // xoshiro256** seeded through splitmix64, worked out independently. If these change, every
  // seeded run of the game (and any recorded run) plays differently.
  struct Case {
    uint64_t seed;
    uint64_t draws[4];
  };
  // Seed 0 matters because xoshiro256** started from an all-zero state would return zero forever;
  // splitmix64 turns the seed into a usable state first.
  const Case cases[] = {
      {1,
       {0xB3F2AF6D0FC710C5ull, 0x853B559647364CEAull, 0x92F89756082A4514ull,
        0x642E1C7BC266A3A7ull}},
      {0,
       {0x99EC5F36CB75F2B4ull, 0xBF6E1F784956452Aull, 0x1A5F849D4933E6E0ull,
        0x6AA594F1262D2D2Cull}},
      {12345,
       {0xBE6A36374160D49Bull, 0x214AAA0637A688C6ull, 0xF69D16DE9954D388ull,
        0x0C60048C4E96E033ull}},
  };
  for (const Case& c : cases) {
    Random random(c.seed);
    for (uint64_t expected : c.draws)
      EXPECT_EQ(random.NextU64(), expected) << "seed " << c.seed;
  }
  // A generator made without a seed behaves as seed 1, the first case above.
  Random byDefault;
  EXPECT_EQ(byDefault.NextU64(), 0xB3F2AF6D0FC710C5ull);
}

TEST(Random, ASeedReplaysTheSameSequenceOfEveryKindOfDraw) {
  // Mixes every kind of draw, so a kind that took anything from outside the generator would break
  // the replay. Ints, bools and floats all fit a double exactly, which makes == a fair comparison.
  auto Run = [](Random& random) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(random.Range(-7, 13));
      out.push_back(random.Range(-2.5f, 9.0f));
      out.push_back(random.Value());
      out.push_back(random.Percent(40));
      glm::vec3 p = random.InBall();
      out.insert(out.end(), {p.x, p.y, p.z});
      glm::quat q = random.RandomRotation();
      out.insert(out.end(), {q.w, q.x, q.y, q.z});
    }
    return out;
  };
  Random a(99), b(99), c(100);
  std::vector<double> first = Run(a);
  EXPECT_EQ(first, Run(b));
  EXPECT_NE(first, Run(c));
  // Seed restarts the sequence, whatever was drawn before.
  c.Seed(99);
  EXPECT_EQ(first, Run(c));
}

TEST(Random, CopiesContinueTheSameSequence) {
  Random a(5);
  Draws(a, 3);
  // The copy takes over the state after three draws; from then on the two advance separately.
  Random b = a;
  EXPECT_EQ(Draws(a, 10), Draws(b, 10));
}

TEST(RandomRange, WholeNumbersExcludeTheUpperBoundAndReachEveryOtherValue) {
  struct Case {
    int min, max;
  };
  // The widest span is 100, so 20,000 draws leave practically no chance of missing a value. {10,
  // 11} holds only 10.
  const Case cases[] = {{0, 3}, {-5, -2}, {-1, 1}, {10, 11}, {0, 100}};
  Random random(3);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
      int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
}

// With no value to choose from, the minimum is returned, also when the bounds are reversed.
TEST(RandomRange, AnEmptyWholeNumberRangeGivesItsMinimum) {
  Random random(3);
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.Range(9, 2), 9);
  EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

// The span from INT_MIN to INT_MAX is 2^32 - 1, too large for an int, so max - min can't be
// computed in plain int arithmetic.
TEST(RandomRange, TheWidestWholeNumberRangeNeitherOverflowsNorSticks) {
  Random random(11);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    int v = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomRange, WholeNumbersAreEvenlySpread) {
  // 60,000 draws over 3 values from a fixed seed: each near 20,000 (a bias of a few percent, as
  // a modulo of a small draw would give, fails).
  Random random(2024);
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 60000; ++i)
    ++counts[random.Range(0, 3)];
  // The normal scatter here is about 115, so 600 leaves ample room for chance but not for a bias
  // of a few percent.
  for (int count : counts)
    EXPECT_NEAR(count, 20000, 600);
}

TEST(RandomRange, WideWholeNumberRangesStayUnbiased) {
  // With 2^32 raw values over a span of 3 * 2^29, plain multiply-and-shift gives some results 3
  // chances and others 2: every third result would come up a quarter of the time, not a third.
  Random random(5);
  // This is 1,610,612,736, which still fits an int. The biased method would give about 7,500 hits
  // out of 30,000 where 10,000 are due, far outside the tolerance of 500.
  const int span = 3 << 29;
  int third = 0;
  for (int i = 0; i < 30000; ++i)
    third += random.Range(0, span) % 3 == 2;
  EXPECT_NEAR(third, 10000, 500);
}

TEST(RandomRange, RealMappingReachesBothBoundsExactlyAndStaysInside) {
  struct Case {
    float min, max;
  };
  // Reversed bounds are allowed for real numbers: {5, -5} maps 0 to 5 and 1 to -5. The very uneven
  // pairs catch rounding that would miss a bound or step outside it.
  const Case cases[] = {{0, 1},  {-2.5f, 9}, {0.1f, 1e8f}, {1e-30f, 1e30f},
                        {5, -5}, {3, 3},     {0.3f, 0.7f}};
  for (const Case& c : cases) {
    EXPECT_EQ(Random::RangeFromValue(0.0f, c.min, c.max), c.min);
    EXPECT_EQ(Random::RangeFromValue(1.0f, c.min, c.max), c.max);
    float lo = std::fmin(c.min, c.max), hi = std::fmax(c.min, c.max);
    for (float value : {1e-7f, 0.25f, 0.5f, 0.9999999f}) {
      float r = Random::RangeFromValue(value, c.min, c.max);
      EXPECT_TRUE(r >= lo && r <= hi) << r << " outside " << c.min << ".." << c.max;
    }
  }
}

TEST(RandomRange, UnitValuesSpanZeroToOneInclusive) {
  EXPECT_EQ(Random::ValueFromDraw(0), 0.0f);
  // The top 24 bits, all set, are 16777215; divided by 16777215 that is exactly 1, so the upper
  // end can be reached.
  EXPECT_EQ(Random::ValueFromDraw(UINT64_MAX), 1.0f);
  // Only the top 24 bits count; the next value up from the bottom is one step of 2^24 - 1.
  EXPECT_EQ(Random::ValueFromDraw((1ull << 40) - 1), 0.0f);
  EXPECT_FLOAT_EQ(Random::ValueFromDraw(1ull << 40), 1.0f / 16777215.0f);
  EXPECT_LT(Random::ValueFromDraw(UINT64_MAX - (1ull << 40)), 1.0f);

  Random random(8);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = random.Value();
    ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
    float r = random.Range(-3.0f, 3.0f);
    ASSERT_TRUE(r >= -3.0f && r <= 3.0f);
    lowest = std::fmin(lowest, v);
    highest = std::fmax(highest, v);
  }
  EXPECT_LT(lowest, 1e-3f);
  EXPECT_GT(highest, 1 - 1e-3f);
}

TEST(RandomPercent, GatePassesWhenTheDrawIsAtMostTheGate) {
  struct Case {
    int gate;
    int passingDraws;  // out of the 100 draws 0..99
  };
  // A gate passes the draws from 0 up to and including itself, one more than its number: 85 passes
  // 86 of 100. Gate 0 therefore still passes one draw, and only a negative gate passes none.
  const Case cases[] = {{-1, 0}, {0, 1}, {50, 51}, {85, 86}, {98, 99}, {99, 100}, {100, 100}};
  for (const Case& c : cases) {
    int passing = 0;
    for (int draw = 0; draw < 100; ++draw)
      passing += Random::PercentPasses(draw, c.gate) ? 1 : 0;
    EXPECT_EQ(passing, c.passingDraws) << "gate " << c.gate;
  }
  EXPECT_TRUE(Random::PercentPasses(85, 85));
  EXPECT_FALSE(Random::PercentPasses(86, 85));
}

TEST(RandomPercent, DrawnGatesPassAtTheirRate) {
  Random random(77);
  int never = 0, always = 0, mostly = 0;
  const int draws = 100000;
  for (int i = 0; i < draws; ++i) {
    never += random.Percent(-1);
    always += random.Percent(99);
    mostly += random.Percent(85);
  }
  EXPECT_EQ(never, 0);
  EXPECT_EQ(always, draws);
  // Gate 85 passes at 86 percent, hence 86,000 and not 85,000; the tolerance is narrow enough to
  // tell the two apart.
  EXPECT_NEAR(mostly, 86000, 600);
}

TEST(RandomShapes, PointsLieInsideOrOnTheirShapes) {
  Random random(21);
  glm::vec3 sphereSum(0), surfaceSum(0);
  for (int i = 0; i < 5000; ++i) {
    glm::vec3 inside = random.InBall();
    ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
    sphereSum += inside;
    glm::vec3 on = random.OnSphere();
    ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
    surfaceSum += on;
    ASSERT_LE(glm::length(random.InDisc()), 1.0f + 1e-6f);
    glm::quat q = random.RandomRotation();
    // The dot product of a quaternion with itself is its squared length, which must be 1 for a
    // pure rotation.
    ASSERT_NEAR(std::sqrt(glm::dot(q, q)), 1.0f, 1e-5f);
  }
  // Centred: no direction is favoured.
  EXPECT_LT(glm::length(sphereSum / 5000.0f), 0.05f);
  // The mean of 5,000 evenly spread unit vectors has a length of roughly 0.014, so 0.05 passes
  // chance but catches a lean to one side.
  EXPECT_LT(glm::length(surfaceSum / 5000.0f), 0.05f);
}

}  // namespace
}  // namespace qm::engine

// The weapon's own helpers, without a scene: the shot schedule and the reload arithmetic.
#include <gtest/gtest.h>

#include "common/Layers.h"
#include "engine/core/Engine.h"
#include "player/ShotClock.h"
#include "player/WeaponAmmo.h"
#include "player/WeaponHits.h"

namespace qm::game::testing {
namespace {

// Attempts a shot every frame of frameSeconds for seconds on one clock; the times shots left.
std::vector<double> ShotsOf(ShotClock& clock, double fireRate, double frameSeconds, double seconds,
                            bool gameClock = false, double start = 0) {
  std::vector<double> shots;
  for (double t = start; t < start + seconds; t += frameSeconds) {
    clock.Read(gameClock, t, t);
    if (!clock.Due(fireRate, true)) continue;
    shots.push_back(clock.nextFireTime);
    clock.Fired(fireRate);
  }
  return shots;
}

TEST(ShotClock, HeldFireDuesAShotEveryPeriodLateByAtMostAFrame) {
  const double frame = 1.0 / 75;  // no divisor of the rate
  ShotClock clock;
  clock.firingPauseMinimumTime = 0.1;  // as a weapon sets it: its own fire rate
  std::vector<double> shots = ShotsOf(clock, 0.1, frame, 1.0);
  ASSERT_GE(shots.size(), 9u);
  ASSERT_LE(shots.size(), 11u);  // the first at once, the last up to schedulingTime early
  for (std::size_t i = 1; i < shots.size(); ++i) {
    EXPECT_GE(shots[i] - shots[i - 1], 0.1 - 1e-9);
    EXPECT_LE(shots[i] - shots[i - 1], 0.1 + frame + 1e-9);
  }
}

TEST(ShotClock, APauseRestartsTheScheduleAtTheNextPress) {
  ShotClock clock;
  clock.firingPauseMinimumTime = 0.1;
  ShotsOf(clock, 0.1, 0.01, 0.25);
  std::vector<double> later = ShotsOf(clock, 0.1, 0.01, 0.05, false, 5.0);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_NEAR(later[0], 5.0, 1e-9);  // not a backlog of shots owed since the pause
}

TEST(ShotClock, AChangeOfClockStartsTheScheduleAfresh) {
  ShotClock clock;
  ShotsOf(clock, 0.1, 0.01, 0.3);
  EXPECT_GT(clock.lastFireTime, 0);
  clock.Read(true, 100, 0.3);
  EXPECT_TRUE(clock.audioDisabled);
  EXPECT_EQ(clock.lastFireTime, 0);
  EXPECT_EQ(clock.nextFireTime, 0);
  EXPECT_EQ(clock.time, 100);
  clock.oldTime = 0.3;
  EXPECT_TRUE(clock.UsesGameClock(0.3, 0.1, 0.3));   // the audio clock stood still
  EXPECT_TRUE(clock.UsesGameClock(0.5, 0.3, 0.3));   // a slow weapon
  EXPECT_FALSE(clock.UsesGameClock(0.5, 0.1, 0.3));  // a fast weapon on a running audio clock
}

TEST(ShotClock, SlowMotionHoldsAShotThatIsOtherwiseDue) {
  ShotClock clock;
  clock.Read(false, 0, 1);
  EXPECT_FALSE(clock.Due(0.1, false));
  EXPECT_TRUE(clock.Due(0.1, true));
}

TEST(WeaponAmmo, APartReloadStepLoadsAPartWhatTheClipNeedsOrWhatIsLeft) {
  struct Case {
    int needed, reserve, part, loaded;
  };
  const Case cases[] = {
      {5, 10, 1, 1},  // a shell at a time
      {5, 10, 2, 2},  // two at a time
      {1, 10, 2, 1},  // the clip needs less than a part
      {5, 1, 2, 1},   // the reserve has less than a part
      {3, 2, 4, 2},   // less than a part needed, and the reserve does not cover it
      {0, 10, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PartReloadStep(c.needed, c.reserve, c.part), c.loaded)
        << c.needed << " needed, " << c.reserve << " in reserve, parts of " << c.part;
}

// A world prop that takes damage by name, as breakable items and explosives do.
class Crate : public Component {
  QM_COMPONENT(Crate, Component)
 public:
  std::vector<float> hits;
  static void DescribeMethods(MethodTable& m) { m.Method("ApplyDamage", &Crate::ApplyDamage); }
  void ApplyDamage(float amount) { hits.push_back(amount); }
};

TEST(WeaponHits, WorldPropsTakeTheShotByNameOnlyOnTheWorldLayers) {
  struct Case {
    int layer;
    bool taken;
  };
  const Case cases[] = {{layer::WORLD, true},
                        {layer::TRANSPARENT_WORLD, true},
                        {layer::CHARACTERS, false},
                        {layer::PLAYER, false}};
  Engine engine;
  for (const Case& c : cases) {
    SceneObject& prop = engine.CreateObject("Crate");
    prop.SetLayer(c.layer);
    Crate& crate = prop.Add<Crate>();
    engine.StepFrame();
    Hit shot = PlayerShot(prop, 25, {0, 0, 1}, {0, 1, 0}, nullptr);
    EXPECT_EQ(DamageStruck(prop, shot), c.taken) << "layer " << c.layer;
    EXPECT_EQ(crate.hits, c.taken ? std::vector<float>{25} : std::vector<float>{})
        << "layer " << c.layer;
  }
}

TEST(WeaponHits, APlayersShotCarriesTheHeadFlagOfTheStruckTag) {
  Engine engine;
  SceneObject& head = engine.CreateObject("Head");
  head.tag = "EnemyHead";
  SceneObject& chest = engine.CreateObject("Chest");
  EXPECT_TRUE(PlayerShot(head, 10, {}, {}, nullptr).head);
  EXPECT_FALSE(PlayerShot(chest, 10, {}, {}, nullptr).head);
  EXPECT_TRUE(PlayerShot(chest, 10, {}, {}, nullptr).byPlayer);
}

}  // namespace
}  // namespace qm::game::testing

// What a grenade's and a flashbang's charges do to the enemies that take no blast of their own:
// the hit-scan gunmen of the yard (level 11) and the squad (level 12), and to the player's
// screen. The charges come from the scene's object pool and are set off where a throw would
// have brought them.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include <glm/geometric.hpp>

#include "enemies/EnemyBase.h"
#include "enemies/EnemyHitZone.h"
#include "enemies/EnemySoldierAI.h"
#include "player/ExplosiveObject.h"
#include "player/ObjectPool.h"
#include "tests/session/ControlsFixture.h"

namespace qm::game::testing {
namespace {

constexpr int GRENADE_ENTRY = 1;
constexpr int FLASHBANG_ENTRY = 2;

class ThrowablesTest : public ControlsTest {
 protected:
  // A charge of the pool's entry, set off at once where it lies: its blast follows 0.2 s later.
  ExplosiveObject& SetOff(int entry, glm::vec3 at) {
    SceneObject* copy = ObjectPool::instance->SpawnPooledObj(entry, at, glm::quat(1, 0, 0, 0));
    EXPECT_NE(copy, nullptr);
    auto* charge = copy->Get<ExplosiveObject>();
    charge->ApplyDamage(charge->hitPoints + 1);
    engine.StepSeconds(0.25);
    EXPECT_TRUE(charge->audioPlayed);
    return *charge;
  }
  EnemyBase& Gunman(const std::string& name) {
    return *engine.FindByPath("Levels/Level11/" + name)->Get<EnemyBase>();
  }
  EnemySoldierAI& Soldier(const std::string& name) {
    return *engine.FindByPath("Levels/Level12/" + name)->Get<EnemySoldierAI>();
  }
};

TEST_F(ThrowablesTest,
       AFlashbangFlashesTheGunmenInSightWithinTwentyMetresAndThePlayerHurtingNoOne) {
  PlayLevel(11);
  EnemyBase& runner = Gunman("Runner");
  runner.transform().SetPosition({6, 0, 40});  // 32 m from the flash
  engine.StepFrame();
  const float health = gc->_fpsPlayer->hitPoints;
  const char* const inReach[] = {"Stationary", "Strafer", "Hider", "Standalone"};
  std::vector<int> before;
  for (const char* name : inReach)
    before.push_back(Gunman(name).HP);
  SetOff(FLASHBANG_ENTRY, {0, 0.5f, 8});
  for (std::size_t i = 0; i < std::size(inReach); ++i) {
    SCOPED_TRACE(inReach[i]);
    EXPECT_TRUE(Gunman(inReach[i]).isFlashed);
    EXPECT_EQ(Gunman(inReach[i]).HP, before[i]) << "a flash hurts no one";
  }
  EXPECT_FALSE(runner.isFlashed);
  EXPECT_TRUE(Shown(gc->falseEffectObj)) << "the player, 8 m away, is flashed too";
  EXPECT_FLOAT_EQ(gc->_fpsPlayer->hitPoints, health);
}

TEST_F(ThrowablesTest, AGrenadeReachesTheGunmenWithinTenMetresByTheirOwnGrenadeDamage) {
  PlayLevel(11);
  EnemyBase& stationary = Gunman("Stationary");
  EnemyBase& runner = Gunman("Runner");
  runner.transform().SetPosition({6, 0, 40});
  engine.StepFrame();
  const int full = runner.HP;
  SetOff(GRENADE_ENTRY, stationary.transform().position() + glm::vec3(0, 0, -5));
  EXPECT_LT(stationary.HP, full);
  EXPECT_EQ(runner.HP, full) << "beyond 10 m";
  EXPECT_FALSE(Shown(gc->falseEffectObj)) << "a grenade is no flash";
}

TEST_F(ThrowablesTest, AGrenadeHurtsASquadSoldierOnceThroughItsNearestHitZone) {
  PlayLevel(12);
  EnemySoldierAI& ranger = Soldier("Ranger");
  ranger.Health = ranger.totalhealth = 1000;
  const glm::vec3 hips = engine.FindByPath("Levels/Level12/Ranger/Hips")->transform().position();
  SetOff(GRENADE_ENTRY, hips + glm::vec3(0, 0, -2));
  const float multiplier =
      engine.FindByPath("Levels/Level12/Ranger/Hips")->Get<EnemyHitZone>()->damageMultiplier;
  EXPECT_NEAR(1000 - ranger.Health, 200 * (1 - 2.0f / 7) * multiplier, 0.5f)
      << "one zone's damage, not the sum of the five in reach";
}

TEST_F(ThrowablesTest, AFlashbangFlashesTheSquadSoldiersInSight) {
  PlayLevel(12);
  EnemySoldierAI& ranger = Soldier("Ranger");
  ASSERT_FALSE(ranger.isFlashed);
  SetOff(FLASHBANG_ENTRY, ranger.transform().position() + glm::vec3(0, 0.5f, -6));
  EXPECT_TRUE(ranger.isFlashed);
  EXPECT_FALSE(Soldier("RocketLauncher").isFlashed) << "30 m away";
}

}  // namespace
}  // namespace qm::game::testing

// Shell casings from the pool: spin, release from the weapon, one sound, back to the pool.
#include <algorithm>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "player/ShellEjector.h"
#include "tests/player/WeaponRig.h"

namespace qm::game::testing {
namespace {

using ShellEjectorTest = WeaponRigTest;

// One casing is followed through its life: spawned under the weapon's parent, released after
// shellParentTime, silent but for one bounce, then hidden and hung under the pool once
// shellDuration has run out. The steps share one clock, so their order and lengths matter.
TEST_F(ShellEjectorTest, ACasingSpinsLeavesTheWeaponSoundsOnceAndReturnsToThePool) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  ASSERT_TRUE(rifle->spawnShell);
  engine::VoiceMixer& mixer = engine.Service<engine::VoiceMixer>();
  // Cleared just before the shot, so the count further down covers what was played from here on.
  mixer.ClearPlayed();
  Tap();
  ShellEjector* shell = nullptr;
  // The search can also return pooled casings that are not in use, so the one shown in the scene
  // is picked.
  for (ShellEjector* s : engine.FindAll<ShellEjector>())
    if (s->object().shownInScene()) shell = s;
  ASSERT_NE(shell, nullptr);
  engine::RigidBody* body = shell->Get<engine::RigidBody>();
  EXPECT_GT(glm::length(body->angularVelocity()), 0.0f);
  EXPECT_EQ(shell->transform().parent(), rifle->transform().parent()) << "kept with the weapon";
  EXPECT_TRUE(shell->parentState);
  engine.StepSeconds(weapons->shellParentTime + 0.05);
  EXPECT_EQ(shell->transform().parent(), nullptr) << "let go into the world";
  engine.StepSeconds(2);
  int sounds = 0;
  // Either clip counts as one, so a casing that played both bounces would give 2 and fail.
  for (const engine::PlayedSound& p : mixer.Played())
    sounds += p.clip == "shell_bounce1" || p.clip == "shell_bounce2";
  EXPECT_EQ(sounds, 1);
  engine.StepSeconds(rifle->shellDuration);
  EXPECT_FALSE(shell->object().selfShown());
  EXPECT_EQ(shell->transform().parent(), &ObjectPool::instance->transform());
}

TEST_F(ShellEjectorTest, TheSpinComesFromTheWeaponsShellSettings) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->shellRotateUp = 0;
  rifle->shellRotateSide = 0;
  rifle->shellDuration = 1;
  ObjectPool* pool = ObjectPool::instance.get();
  SceneObject* copy = pool->SpawnPooledObj(3, {0, 2, 1}, glm::quat(1, 0, 0, 0));
  ShellEjector* shell = copy->Get<ShellEjector>();
  // Matches the entry passed to SpawnPooledObj above; it is filled in by hand because the casing
  // is spawned here without a shot.
  shell->poolIndex = 3;
  shell->InitializeShell();
  EXPECT_FLOAT_EQ(glm::length(copy->Get<engine::RigidBody>()->angularVelocity()), 0.0f);
  EXPECT_NEAR(shell->RemoveTime, engine.clock().time() + 1, 1e-6);
}

TEST_F(ShellEjectorTest, AWeaponsWildSpinSettingsStillSpinACasingNoFasterThanItsCap) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->shellRotateUp = 1e5f;
  rifle->shellRotateSide = 1e5f;
  Tap();
  ShellEjector* shell = nullptr;
  for (ShellEjector* s : engine.FindAll<ShellEjector>())
    if (s->object().shownInScene()) shell = s;
  ASSERT_NE(shell, nullptr);
  const engine::RigidBody* body = shell->Get<engine::RigidBody>();
  float fastest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    // Sampled before the frame is stepped, so the spin the casing starts with counts as well as
    // what later frames make of it.
    fastest = std::max(fastest, glm::length(body->angularVelocity()));
    engine.StepFrame();
  }
  EXPECT_LE(fastest, ShellEjector::MAX_SPIN * 1.001f);
  EXPECT_GT(fastest, ShellEjector::MAX_SPIN * 0.5f) << "the settings should reach the cap";
}

// Casings dropped onto the player's head fall through the player's capsule onto the floor
// (level with the player's origin in this rig).
TEST_F(ShellEjectorTest, CasingsDroppedOnThePlayersHeadFallThroughHimOntoTheFloor) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->shellRotateUp = 0;
  rifle->shellRotateSide = 0;
  // Ten seconds outlast the three simulated below; with a shorter life the casings could go back
  // to the pool before their positions are read.
  rifle->shellDuration = 10;
  const glm::vec3 origin = player->transform().position();
  ObjectPool* pool = ObjectPool::instance.get();
  std::vector<Ref<SceneObject>> casings;
  for (float height : {2.2f, 2.4f}) {
    SceneObject* copy = pool->SpawnPooledObj(3, origin + glm::vec3(0, height, 0), {1, 0, 0, 0});
    ASSERT_NE(copy, nullptr);
    ShellEjector* shell = copy->Get<ShellEjector>();
    shell->poolIndex = 3;
    shell->InitializeShell();
    casings.emplace_back(copy);
  }
  engine.StepSeconds(3);
  for (const Ref<SceneObject>& casing : casings) {
    ASSERT_TRUE(casing);
    const glm::vec3 at = casing->transform().position();
    EXPECT_LT(at.y, origin.y + 0.2f) << "on the floor, not on the player's head";
    // Height alone could be met by a casing that slid off the head and landed beside him, so the
    // horizontal distance from x and z must stay under 0.4 too.
    EXPECT_LT(glm::length(glm::vec2(at.x - origin.x, at.z - origin.z)), 0.4f)
        << "inside the capsule";
  }
}

}  // namespace
}  // namespace qm::game::testing

// Shell casings from the pool: spin, release from the weapon, one sound, back to the pool.
#include "engine/physics/RigidBody.h"
#include "player/ShellEjector.h"
#include "tests/player/WeaponRig.h"

namespace qm::game::testing {
namespace {

using ShellEjectorTest = WeaponRigTest;

TEST_F(ShellEjectorTest, ACasingSpinsLeavesTheWeaponSoundsOnceAndReturnsToThePool) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  ASSERT_TRUE(rifle->spawnShell);
  engine::AudioMixer& mixer = engine.Service<engine::AudioMixer>();
  mixer.ClearPlayed();
  Tap();
  ShellEjector* shell = nullptr;
  for (ShellEjector* s : engine.FindAll<ShellEjector>())
    if (s->object().shownInScene()) shell = s;
  ASSERT_NE(shell, nullptr);
  engine::RigidBody* body = shell->Get<engine::RigidBody>();
  EXPECT_FLOAT_EQ(body->maxAngularSpeed, ShellEjector::MAX_SPIN);
  EXPECT_GT(glm::length(body->angularVelocity()), 0.0f);
  EXPECT_EQ(shell->transform().parent(), rifle->transform().parent()) << "kept with the weapon";
  EXPECT_TRUE(shell->parentState);
  engine.StepSeconds(weapons->shellParentTime + 0.05);
  EXPECT_EQ(shell->transform().parent(), nullptr) << "let go into the world";
  engine.StepSeconds(2);
  int sounds = 0;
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
  shell->poolIndex = 3;
  shell->InitializeShell();
  EXPECT_FLOAT_EQ(glm::length(copy->Get<engine::RigidBody>()->angularVelocity()), 0.0f);
  EXPECT_NEAR(shell->RemoveTime, engine.clock().time() + 1, 1e-6);
}

}  // namespace
}  // namespace qm::game::testing

// The two deaths: a ragdoll (the NPC's own limbs turn physical, its gun drops) and a
// replacement body (a corpse posed like the NPC takes its place).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "enemies/RangeBody.h"
#include "engine/render/MeshView.h"
#include "tests/enemies/NpcFixture.h"

namespace qm::game::testing {
namespace {

using DeathTest = CampaignNpcTest;

// Null entries and an empty list both give false whichever state is asked for, so neither the
// before nor the after check can pass on an NPC that has no limb bodies.
bool AllKinematic(const Npc& npc, bool kinematic) {
  for (const Ref<engine::RigidBody>& body : npc.damage->bodies)
    if (!body || body->kinematic != kinematic) return false;
  return !npc.damage->bodies.empty();
}

TEST_F(DeathTest, RagdollLimbsTurnPhysicalTheFrameAfterDeathAndTheHitLimbIsPushedLater) {
  Npc npc = Spawn("npc/Soldier");
  ASSERT_EQ(npc.damage->bodies.size(), 5u);
  EXPECT_TRUE(AllKinematic(npc, true));
  EXPECT_TRUE(npc.damage->ragdollState);
  engine::RigidBody* chest = npc.Body("Chest");
  Shoot(npc, "Chest", 150);
  // The death is recorded inside the shot itself, but the bodies switch over in the next update,
  // so the flag and the limbs disagree until a frame is stepped.
  EXPECT_TRUE(npc.damage->ragdollActive);
  EXPECT_TRUE(AllKinematic(npc, true));  // still animated until the next frame
  EXPECT_FALSE(npc.brain->enabled());
  EXPECT_FALSE(npc.gun->enabled());
  engine.StepFrame();  // 1/60 s: the limbs are physical, no push yet
  EXPECT_TRUE(AllKinematic(npc, false));
  EXPECT_FALSE(npc.damage->ragdollState);
  EXPECT_NEAR(chest->velocity().z, 0, 1e-4);
  engine.StepFrame();  // 2/60 s: past 0.02 s the hit limb takes attackDir × attackForce
  // The push acts as an impulse, so the expected speed is its size divided by the limb's mass.
  EXPECT_NEAR(chest->velocity().z, 2.75f / chest->mass, 0.02f);
}

TEST_F(DeathTest, TheGunDropsAsAPickupAheadOfTheBodyAndTheModelIsHidden) {
  Npc npc = Spawn("npc/Soldier");
  SceneObject* gunModel = npc.damage->gunObj.get();
  ASSERT_NE(gunModel, nullptr);
  EXPECT_TRUE(gunModel->selfShown());
  // Hand position and facing are read while the soldier still stands, because the drop point is
  // measured from that pose and the death changes it.
  glm::vec3 hand = gunModel->transform().position();
  glm::vec3 forward = npc.root->transform().forward();
  Shoot(npc, "Chest", 150);
  engine.StepFrame();
  EXPECT_FALSE(gunModel->selfShown());
  SceneObject* pickup = npc.damage->gunInst.get();
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->name, "RiflePickup");
  EXPECT_LT(glm::distance(pickup->transform().position(), hand + forward * 0.45f), 0.05f);
}

TEST_F(DeathTest, ARagdollIsRemovedAfterItsStayOnlyWithRemoveBody) {
  for (bool removeBody : {true, false}) {
    Npc npc = Spawn("npc/Soldier");
    npc.damage->removeBody = removeBody;
    npc.damage->bodyStayTime = 2;
    // The reference turns false once the object is destroyed, which lets the removal be checked
    // without touching the dead NPC.
    Ref<SceneObject> body = npc.root;
    Shoot(npc, "Chest", 150);
    // With a stay of 2 s, the body must still be there at 1.9 s. The next 0.2 s reach 2.1 s, where
    // the removeBody round has lost it and the other round keeps it.
    engine.StepSeconds(1.9);
    EXPECT_TRUE(body) << removeBody;
    engine.StepSeconds(0.2);
    EXPECT_EQ(static_cast<bool>(body), !removeBody) << removeBody;
  }
}

TEST_F(DeathTest, AReplacementCorpseIsPosedLimbByLimbAndTheNpcIsGone) {
  Npc npc = Spawn("npc/Guard");
  // The head is moved to an odd place first, so a corpse left in its template's own pose would
  // fail the comparison below.
  npc.root->transform().FindChild("Head")->SetLocalPosition({0.3f, 1.7f, 0.1f});
  glm::vec3 head = npc.root->transform().FindChild("Head")->position();
  Ref<SceneObject> guard = npc.root;
  npc.damage->ApplyDamage(Hit{.amount = 500, .from = {0, 1, -5}});
  SceneObject* corpse = npc.damage->deadBody.get();
  ASSERT_NE(corpse, nullptr);
  EXPECT_EQ(corpse->name, "SoldierCorpse");
  // The NPC can still be read here because its removal shows after the next frame, while the
  // corpse exists as soon as the damage call returns.
  EXPECT_LT(glm::distance(corpse->transform().position(), npc.root->transform().position()), 1e-4f);
  EXPECT_LT(glm::distance(corpse->transform().FindChild("Head")->position(), head), 1e-4f);
  EXPECT_TRUE(corpse->Get<RangeBody>()->enabled());
  engine.StepFrame();
  EXPECT_FALSE(guard);
  EXPECT_EQ(level->enemiesKilled, 1);
}

TEST_F(DeathTest, WithNotParentTheNpcsParentGoes) {
  SceneObject& squad = engine.CreateObject("Squad", &level->object());
  Npc npc = MakeNpc(engine, "npc/Guard", &squad, {0, 0, 10});
  engine.StepFrame();
  npc.damage->notParent = true;
  Ref<SceneObject> parent = &squad;
  Ref<CharacterDamage> damage = npc.damage;
  npc.damage->ApplyDamage(Hit{.amount = 500,
                              .direction = {0, 0, 1},
                              .from = PlayerPosition(),
                              .attacker = PlayerTransform(),
                              .byPlayer = true});
  // Fetched before the frame is stepped: afterwards the damage component is gone and could no
  // longer lead to the corpse.
  Ref<SceneObject> corpse = damage->deadBody;
  engine.StepFrame();
  EXPECT_FALSE(parent);
  EXPECT_FALSE(damage) << "the NPC went with its parent";
  EXPECT_TRUE(corpse) << "its corpse stays";
}

TEST_F(DeathTest, WithoutACorpseTemplateTheBodyStaysStoppedSilentAndNobodysTarget) {
  Npc npc = Spawn("npc/Guard");
  // Without a replacement template the death takes the branch that leaves the NPC's own object in
  // the level.
  npc.damage->deadReplacement.Reset();
  SceneObject& flashObject = engine.CreateObject("Flash", npc.root);
  auto& flash = flashObject.Add<engine::MeshView>();
  npc.gun->muzzleFlash = &flash;
  Npc shooter = Spawn("npc/Guard", {2, 0, 10});
  shooter.brain->target = npc.root;
  shooter.brain->TargetAIComponent = npc.brain;
  // Checked before the kill so that the false result at the end can be put down to the death and
  // not to a target that was never valid.
  EXPECT_TRUE(shooter.brain->TargetIsValid());
  npc.damage->ApplyDamage(Hit{.amount = 500,
                              .direction = {0, 0, 1},
                              .from = PlayerPosition(),
                              .attacker = PlayerTransform(),
                              .byPlayer = true});
  engine.StepFrame();
  Ref<SceneObject> stays = npc.root;
  EXPECT_TRUE(stays);
  EXPECT_FALSE(npc.brain->enabled());
  EXPECT_FALSE(npc.gun->enabled());
  EXPECT_FALSE(flash.enabled());
  EXPECT_EQ(npc.brain->RunningRoutineCount(), 0);
  EXPECT_FALSE(shooter.brain->TargetIsValid());
}

}  // namespace
}  // namespace qm::game::testing

// Damage zones, activation triggers, activators and the marker component.
#include <gtest/gtest.h>

#include "enemies/DamageZone.h"
#include "enemies/EmptyBehaviour.h"
#include "enemies/NpcActivationTrigger.h"
#include "enemies/NpcActivator.h"
#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "tests/enemies/NpcFixture.h"

namespace qm::game::testing {
namespace {

// Checks three small trigger components in the range scene: a zone that deals damage by the clock,
// a trigger that reveals its NPCs once, and an activator reached by a message. Trigger events are
// called by hand with the player's or another object's collider, so each test decides who touches
// what and in which frame. A first frame is stepped before anything is checked.
class NpcScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Globals::Reset();
    ASSERT_TRUE(engine.scenes().LoadFile(QM_TEST_DATA_DIR "/enemies/NpcRange.json"));
    player = engine.FindByName("Player");
    playerCollider = player->Get<engine::Collider>();
    engine.StepFrame();
  }
  Engine engine;
  SceneObject* player = nullptr;
  engine::Collider* playerCollider = nullptr;
};

TEST_F(NpcScriptsTest, ADamageZoneHitsAtOnceThenEveryDelayWithOneTimerForAllVictims) {
  // Far from everyone: only the stays handed to it below count.
  SceneObject& zoneObject = engine.CreateObject("Acid");
  zoneObject.transform().SetPosition({50, 0, 50});
  zoneObject.Add<engine::Collider>().isTrigger = true;
  auto& zone = zoneObject.Add<DamageZone>();
  zone.damage = 4;
  Npc npc = MakeNpc(engine, "npc/Guard", nullptr, {0, 0, 30});
  engine.StepFrame();
  auto* npcCollider = npc.root->Get<engine::Collider>();
  auto* character = player->Get<PlayerCharacter>();
  // Both stand in the zone, tested once a frame here: the player first, then the NPC.
  auto step = [&] {
    // Whoever is tested first when the shared delay has run out takes the hit and restarts the
    // timer. That is why the NPC beside the player stays at 100 through both of the player's hits.
    zone.OnTriggerOngoing(*playerCollider);
    zone.OnTriggerOngoing(*npcCollider);
    engine.StepFrame();
  };
  step();
  EXPECT_FLOAT_EQ(character->hitPoints, 96);  // the first hit comes at once
  EXPECT_FLOAT_EQ(npc.damage->hitPoints, 100);
  for (int i = 0; i < 104; ++i)
    step();  // 1.733 s
  EXPECT_FLOAT_EQ(character->hitPoints, 96);
  EXPECT_FLOAT_EQ(npc.damage->hitPoints, 100);
  // The delay is left at its default, which these counts bracket: nothing after 1.733 s, the
  // second hit by 1.767 s.
  for (int i = 0; i < 2; ++i)
    step();                                   // 1.767 s
  EXPECT_FLOAT_EQ(character->hitPoints, 92);  // one victim per delay
  EXPECT_FLOAT_EQ(npc.damage->hitPoints, 100);
  // With the player gone the NPC takes the next hit.
  for (int i = 0; i < 110; ++i) {
    zone.OnTriggerOngoing(*npcCollider);
    engine.StepFrame();
  }
  EXPECT_FLOAT_EQ(npc.damage->hitPoints, 96);
  EXPECT_FLOAT_EQ(character->hitPoints, 92);
}

TEST_F(NpcScriptsTest, AnActivationTriggerFiresOnceAndOnlyForThePlayer) {
  SceneObject& squad = engine.CreateObject("Squad");
  SceneObject& trigger = engine.CreateObject("Trigger");
  trigger.transform().SetPosition({50, 0, 50});
  trigger.Add<engine::Collider>().isTrigger = true;
  auto& activation = trigger.Add<NpcActivationTrigger>();
  activation.npcsToTrigger.emplace_back(&squad);
  engine.StepFrame();
  // Nothing in the test hides the squad; the trigger does so when it starts.
  EXPECT_FALSE(squad.selfShown());
  SceneObject& crate = engine.CreateObject("Crate");
  auto& crateCollider = crate.Add<engine::Collider>();
  // A collider that is not the player's must neither reveal the squad nor use up the single
  // firing.
  activation.OnTriggerBegin(crateCollider);
  EXPECT_FALSE(squad.selfShown());
  activation.OnTriggerBegin(*playerCollider);
  EXPECT_TRUE(squad.selfShown());
  // Hidden by hand so that a second firing would be visible.
  squad.SetShown(false);
  activation.OnTriggerBegin(*playerCollider);  // once only
  EXPECT_FALSE(squad.selfShown());
  // A Ref turns empty when its object is destroyed, so it can be asked after the used trigger has
  // removed itself; a plain reference could not.
  Ref<SceneObject> gone = &trigger;
  engine.StepFrame();
  EXPECT_FALSE(gone);
}

TEST_F(NpcScriptsTest, AnActivatorIsReachedByActivateObjectSentUpFromTheUsedPart) {
  SceneObject& squad = engine.CreateObject("Squad");
  SceneObject& radio = engine.CreateObject("Radio");
  SceneObject& button = engine.CreateObject("Button", &radio);
  radio.Add<NpcActivator>().npcsToTrigger.emplace_back(&squad);
  radio.Add<EmptyBehaviour>();
  engine.StepFrame();
  EXPECT_FALSE(squad.selfShown());
  // SendUp returns how many components took the message. The button has none, so the activator on
  // its parent is the one counted, and the EmptyBehaviour beside it adds nothing.
  EXPECT_EQ(button.SendUp("ActivateObject"), 1);
  EXPECT_TRUE(squad.selfShown());
  EXPECT_EQ(button.SendUp("ActivateObject"), 1);  // can be used again
  EXPECT_TRUE(squad.selfShown());
}

}  // namespace
}  // namespace qm::game::testing

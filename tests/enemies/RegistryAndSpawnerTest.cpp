// The NPC registry's target choice, the spawner, waypoint groups and the wave director.
#include <gtest/gtest.h>

#include "enemies/EnemyControllerProfile.h"
#include "enemies/NpcRegistry.h"
#include "enemies/NpcSpawner.h"
#include "enemies/WaveManager.h"
#include "enemies/WaypointGroup.h"
#include "player/PlayerMotor.h"
#include "tests/enemies/NpcFixture.h"

namespace qm::game::testing {
namespace {

// Loads a small range scene and checks whom the registry picks as a target, how a spawner places
// and directs its NPCs, and how a wave director counts their deaths. Brain() adds bare brains, and
// a frame is stepped before the registry is asked about them. The spawner fixture extends this one
// with a spawner wired to the scene's spawn point and to the same route. In the last test a kill
// is dealt through the damage component and then followed through the spawner's list, the
// director's counters and the registry.
class NpcRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Globals is static and outlives a test's engine, so it is reset before the scene loads;
    // values left by one test would otherwise reach the next.
    Globals::Reset();
    ASSERT_TRUE(engine.scenes().LoadFile(QM_TEST_DATA_DIR "/enemies/NpcRange.json"));
    player = engine.FindByName("Player");
    registry = engine.FindByName("NPC Manager")->Get<NpcRegistry>();
    route = engine.FindByName("Waypoints")->Get<WaypointGroup>();
    engine.StepFrame();
  }
  // A bare brain at a point, registered when it starts.
  NpcAI& Brain(glm::vec3 position, int faction) {
    SceneObject& npc = engine.CreateObject("Npc");
    npc.transform().SetPosition(position);
    auto& brain = npc.Add<NpcAI>();
    brain.factionNum = faction;
    return brain;
  }
  Engine engine;
  SceneObject* player = nullptr;
  NpcRegistry* registry = nullptr;
  WaypointGroup* route = nullptr;
};

// The range handed in is 30 and the limit is exclusive. Standing, 29.9 is picked and 30 is not;
// crouched, the edge falls at 12 (0.4 of the range); prone, at 9 (0.3 of it).
TEST_F(NpcRangeTest, ThePlayerIsNoticedWithinTheStanceShortenedRange) {
  auto& motor = player->Add<PlayerMotor>();
  struct Case {
    bool crouched, prone;
    float distance;
    bool picked;
  } cases[] = {
      {false, false, 15, true}, {false, false, 29.9f, true}, {false, false, 30, false},
      {true, false, 15, false}, {true, false, 11.9f, true},  {true, false, 12, false},
      {false, true, 9, false},  {false, true, 8.9f, true},
  };
  for (const Case& c : cases) {
    // The brain itself stays at z 100. The distance that decides is measured from the point passed
    // to FindClosestTarget, and a new brain for each case carries no target over from the one
    // before.
    NpcAI& brain = Brain({0, 0, 100}, 2);
    engine.StepFrame();
    motor.crouched = c.crouched;
    motor.prone = c.prone;
    glm::vec3 at = player->transform().position() + glm::vec3(0, 0, c.distance);
    registry->FindClosestTarget(&brain.object(), &brain, at, 30, 2);
    EXPECT_EQ(brain.target.get() == player, c.picked)
        << "crouched " << c.crouched << " prone " << c.prone << " at " << c.distance;
    engine.Destroy(&brain.object());
  }
}

TEST_F(NpcRangeTest, OfEquallyNearHostilesTheFirstRegisteredIsChosenAndAlliesNeverGetThePlayer) {
  // first and second stand 5 m to either side of ally, so distance cannot decide between them and
  // registration order must. friendOfFirst is only 1 m away but shares ally's faction 1, so it has
  // to be passed over.
  NpcAI& ally = Brain({0, 0, 40}, 1);
  NpcAI& first = Brain({5, 0, 40}, 2);
  NpcAI& second = Brain({-5, 0, 40}, 3);
  NpcAI& friendOfFirst = Brain({0, 0, 41}, 1);
  engine.StepFrame();
  ASSERT_EQ(registry->Npcs.size(), 4u);
  registry->FindClosestTarget(&ally.object(), &ally, ally.transform().position(), 30, 1);
  EXPECT_EQ(ally.TargetAIComponent.get(), &first);
  EXPECT_EQ(ally.target.get(), &first.object());
  // An ally right next to the player is still not given the player.
  ally.transform().SetPosition(player->transform().position() + glm::vec3(1, 0, 0));
  // Emptied so that the target read below can only come from the second search.
  ally.target.Reset();
  registry->FindClosestTarget(&ally.object(), &ally, ally.transform().position(), 30, 1);
  EXPECT_NE(ally.target.get(), player);
  // Faction 3 is hostile to all but 3: the nearer ally beats the faction-2 NPC.
  registry->FindClosestTarget(&second.object(), &second, second.transform().position(), 30, 3);
  EXPECT_NE(second.target.get(), player);  // 40 m away: out of reach
  EXPECT_EQ(second.TargetAIComponent.get(), &friendOfFirst);
}

// The order matters because a spawner's firstWaypoint and PickNextWaypoint's index both name a
// point by its place in this list.
TEST_F(NpcRangeTest, WaypointGroupListsItsChildrenInOrder) {
  ASSERT_EQ(route->wayPoints.size(), 3u);
  EXPECT_EQ(route->wayPoints[0]->name, "W0");
  EXPECT_EQ(route->wayPoints[1]->name, "W1");
  EXPECT_EQ(route->wayPoints[2]->name, "W2");
}

// W1 leads to W2 on the first visit and to W0 on the second, with the same point and index passed
// in, so the direction of travel has to be remembered between calls.
TEST_F(NpcRangeTest, PickNextWaypointWalksTheRouteBackAndForth) {
  NpcAI& brain = Brain({0, 0, 0}, 2);
  brain.waypointGroup = route;
  std::vector<std::string> walked;
  SceneObject* at = route->wayPoints[0].get();
  for (int i = 0; i < 6; ++i) {
    int index = 0;
    // PickNextWaypoint returns only the object, so its index is looked up again for the next call.
    for (std::size_t k = 0; k < route->wayPoints.size(); ++k)
      if (route->wayPoints[k] == at) index = static_cast<int>(k);
    at = brain.PickNextWaypoint(at, index);
    walked.push_back(at->name);
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"W1", "W2", "W1", "W0", "W1", "W2"}));
}

class SpawnerTest : public NpcRangeTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: the spawn point and the route used below exist only once the
    // scene is loaded.
    NpcRangeTest::SetUp();
    SceneObject& object = engine.CreateObject("Spawner");
    spawner = &object.Add<NpcSpawner>();
    spawner->NPCPrefab = engine.templates().Get("npc/Zombie");
    spawner->spawningPositions.emplace_back(engine.FindByName("SpawnPoint"));
    spawner->waypointGroup = route;
    zombie = engine.templates().Get("npc/Zombie");
  }
  NpcSpawner* spawner = nullptr;
  SceneObject* zombie = nullptr;
};

TEST_F(SpawnerTest, SpawnAppliesTheProfileAndSendsTheNpcToFirstWaypointCountedFromZero) {
  // 9.5 differs from the 6 that the template brings, so the run speed shows whether the profile
  // was applied.
  EnemyControllerProfile profile{"", 9.5f};
  spawner->Spawn(zombie, &profile);
  ASSERT_EQ(spawner->Npcs.size(), 1u);
  NpcAI* brain = spawner->Npcs[0].get();
  EXPECT_EQ(brain->transform().position(), engine.FindByName("SpawnPoint")->transform().position());
  EXPECT_FLOAT_EQ(brain->runSpeed, 9.5f);
  EXPECT_TRUE(brain->spawned);
  EXPECT_EQ(brain->NPCSpawnerComponent.get(), spawner);
  EXPECT_EQ(brain->firstWaypoint, 1);
  EXPECT_FALSE(brain->walkOnPatrol);
  EXPECT_TRUE(brain->orderedMove);
  EXPECT_EQ(brain->startPosition, route->wayPoints[1]->transform().position());  // W1, not W0
  EXPECT_EQ(spawner->spawnedNpcAmt, 1);
}

TEST_F(SpawnerTest, WithoutAProfileTheTemplatesValuesStayAndHuntersRunAtThePlayer) {
  // The spawner still has its route here, so a start position at the player shows that hunting
  // takes precedence over the first waypoint.
  spawner->huntPlayer = true;
  spawner->Spawn(zombie, nullptr);
  NpcAI* brain = spawner->Npcs[0].get();
  EXPECT_FLOAT_EQ(brain->runSpeed, 6);
  EXPECT_TRUE(brain->huntPlayer);
  EXPECT_EQ(brain->startPosition, player->transform().position());
}

TEST_F(SpawnerTest, ASpawnedNpcIgnoresItsOwnDelayedStart) {
  spawner->Spawn(zombie, nullptr);
  NpcAI* brain = spawner->Npcs[0].get();
  double spawned = brain->spawnTime;
  engine.StepSeconds(1.5);
  EXPECT_DOUBLE_EQ(brain->spawnTime, spawned);  // "innn" did not restart it
}

// A missing prefab or position stops the spawn altogether, while a bad route still yields an NPC,
// only without a move order. Index 3 is one past the end of the three-point route.
TEST_F(SpawnerTest, MissingPiecesCreateNothingOrSendTheNpcNowhereWithALogLine) {
  struct Case {
    const char* what;
    void (*spoil)(NpcSpawner&);
    std::size_t made;
    const char* line;
  } cases[] = {
      {"no prefab", [](NpcSpawner& s) { s.NPCPrefab.Reset(); }, 0, "no NPCPrefab"},
      {"no positions", [](NpcSpawner& s) { s.spawningPositions.clear(); }, 0, "no spawn positions"},
      {"short route", [](NpcSpawner& s) { s.firstWaypoint = 3; }, 1, "no waypoint 3"},
      {"no route", [](NpcSpawner& s) { s.waypointGroup.Reset(); }, 1, "no waypoint 1"},
  };
  for (const Case& c : cases) {
    // Each case spoils its spawner for good, so the scene is loaded again and spawner, route and
    // zombie point at new objects.
    SetUp();
    c.spoil(*spawner);
    spawner->Spawn(zombie, nullptr);
    EXPECT_EQ(spawner->Npcs.size(), c.made) << c.what;
    EXPECT_TRUE(engine.log().Contains(c.line)) << c.what;
    if (c.made) {
      EXPECT_FALSE(spawner->Npcs[0]->orderedMove) << c.what;
    }
  }
}

// The first wave needs two deaths. After the first, killedNpcs is 1 and the wave is still 1; the
// second moves on to wave 2, sets the count back to 0 and raises NpcsToSpawn from 2 to 2 + 1 = 3.
TEST_F(SpawnerTest, TheWaveDirectorCountsDeathsAndStartsTheNextWave) {
  auto& director = engine.CreateObject("Director").Add<WaveManager>();
  director.firstWaveNpcs = 2;
  director.npcsAddedPerWave = 1;
  director.NpcsToSpawn = 2;
  director.waveNumber = 1;
  spawner->WaveManager = &director;
  spawner->Spawn(zombie, nullptr);
  spawner->Spawn(zombie, nullptr);
  spawner->Spawn(zombie, nullptr);
  // The pointers are copied out because the spawner's list shrinks with every kill, which would
  // shift the indices.
  std::vector<NpcAI*> brains;
  for (const auto& ref : spawner->Npcs)
    brains.push_back(ref.get());
  engine.StepFrame();
  auto kill = [&](NpcAI* brain) {
    brain->Get<CharacterDamage>()->ApplyDamage(Hit{.amount = 500, .byPlayer = true});
  };
  kill(brains[0]);
  EXPECT_EQ(director.killedNpcs, 1);
  EXPECT_EQ(director.waveNumber, 1);
  // Were a repeated report counted as a death, the wave of two would end after a single kill.
  spawner->UnregisterSpawnedNPC(brains[0]);  // already gone: changes nothing
  EXPECT_EQ(director.killedNpcs, 1);
  kill(brains[1]);
  EXPECT_EQ(director.waveNumber, 2);
  EXPECT_EQ(director.killedNpcs, 0);
  EXPECT_EQ(director.NpcsToSpawn, 3);
  // No frame is stepped after the kills: the spawner's list and the registry drop a dead NPC at
  // once.
  EXPECT_EQ(spawner->Npcs.size(), 1u);
  EXPECT_EQ(registry->Npcs.size(), 1u);
  director.SetEnabled(false);  // a disabled director counts nothing
  kill(brains[2]);
  EXPECT_EQ(director.killedNpcs, 0);
  EXPECT_TRUE(spawner->Npcs.empty());
}

}  // namespace
}  // namespace qm::game::testing

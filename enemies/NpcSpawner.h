#pragma once
// Makes NPCs from templates at random spawn positions when the zombie waves ask (Spawn),
// starts them at once, sends them off (to the player when hunting, else to a waypoint), and
// keeps the list of those it made until they die; deaths are counted by its wave director.
#include <vector>

#include "common/GameCommon.h"
#include "enemies/EnemyControllerProfile.h"

namespace qm::game {

class NpcAI;
class WaveManager;
class WaypointGroup;

class NpcSpawner : public Component {
  QM_COMPONENT(NpcSpawner, Component)
 public:
  Ref<qm::game::WaveManager> WaveManager;  // may be empty
  Ref<SceneObject> NPCPrefab;              // must be set for Spawn to work
  float spawnDelay = 30;
  double spawnTime = 0;  // scaled seconds of the last spawn
  Ref<SceneObject> NPCInstance;
  std::vector<Ref<NpcAI>> Npcs;
  float timeLeft = 0;
  Ref<WaypointGroup> waypointGroup;
  int firstWaypoint = 1;  // copied to the NPCs; the waypoint they are sent to, counted from 0
  Ref<NpcAI> AIcomponent;
  bool unlimitedSpawning = true;
  bool huntPlayer = false;
  int maxActiveNpcs = 3;
  int NpcsToSpawn = 5;
  int spawnedNpcAmt = 0;
  bool pauseSpawning = false;
  std::vector<Ref<SceneObject>> spawningPositions;

  void VisitFields(FieldVisitor& v) override;

  // Makes one NPC from npcTemplate; profile may be null (the template's values stay).
  void Spawn(SceneObject* npcTemplate, const EnemyControllerProfile* profile);
  void UnregisterSpawnedNPC(NpcAI* NpcAI);
};

}  // namespace qm::game

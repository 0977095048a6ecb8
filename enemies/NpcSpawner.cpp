#include "enemies/NpcSpawner.h"

#include <algorithm>

#include "common/NpcPlayerLink.h"
#include "enemies/NpcAI.h"
#include "enemies/WaveManager.h"
#include "enemies/WaypointGroup.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"

namespace qm::game {

void NpcSpawner::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("WaveManager", WaveManager);
  v.Field("NPCPrefab", NPCPrefab);
  v.Field("spawnDelay", spawnDelay);
  v.Field("waypointGroup", waypointGroup);
  v.Field("firstWaypoint", firstWaypoint);
  v.Field("unlimitedSpawning", unlimitedSpawning);
  v.Field("huntPlayer", huntPlayer);
  v.Field("maxActiveNpcs", maxActiveNpcs);
  v.Field("NpcsToSpawn", NpcsToSpawn);
  v.Field("pauseSpawning", pauseSpawning);
  v.Field("spawningPositions", spawningPositions);
}

void NpcSpawner::Spawn(SceneObject* npcTemplate, const EnemyControllerProfile* profile) {
  QM_FAIL_IF(!NPCPrefab, "spawner", "{}: no NPCPrefab; nothing spawned", object().Path());
  QM_FAIL_IF(!npcTemplate, "spawner", "{}: Spawn without a template", object().Path());
  QM_FAIL_IF(spawningPositions.empty(), "spawner", "{}: no spawn positions; nothing spawned",
             object().Path());
  const Ref<SceneObject>& place = spawningPositions[static_cast<std::size_t>(
      engine().random().Range(0, static_cast<int>(spawningPositions.size())))];
  QM_FAIL_IF(!place, "spawner", "{}: an empty spawn position", object().Path());
  NPCInstance = engine().CreateCopy(*npcTemplate, nullptr, place->transform().position(),
                                    place->transform().rotation());
  SceneObject* npc = NPCInstance.get();
  QM_FAIL_IF(!npc, "spawner", "{}: {} could not be copied", object().Path(), npcTemplate->name);
  NpcAI* brain = npc->Get<NpcAI>();
  if (!brain) brain = npc->GetInChildren<NpcAI>();
  QM_FAIL_IF(!brain, "spawner", "{}: {} has no NpcAI", object().Path(), npc->name);
  Npcs.emplace_back(brain);
  if (profile) {
    brain->runSpeed = profile->speed;
    SceneObject* model = brain->objectWithAnims ? brain->objectWithAnims.get() : npc;
    if (auto* animator = model->Get<engine::Animator>())
      animator->SetController(profile->controller);
  }
  brain->NPCSpawnerComponent = this;
  if (huntPlayer) brain->huntPlayer = true;
  brain->spawned = true;
  brain->waypointGroup = waypointGroup;
  brain->firstWaypoint = firstWaypoint;
  brain->walkOnPatrol = false;
  brain->standWatch = false;
  brain->SpawnNPC();
  spawnTime = clock().time();
  ++spawnedNpcAmt;
  if (huntPlayer) {
    if (SceneObject* player = NpcPlayerLink::Player(engine()))
      brain->GoToPosition(player->transform().position(), true);
    return;
  }
  // The spawner counts firstWaypoint from 0 (the brain's own start counts from 1).
  bool reachable = waypointGroup && firstWaypoint >= 0 &&
                   firstWaypoint < static_cast<int>(waypointGroup->wayPoints.size()) &&
                   waypointGroup->wayPoints[static_cast<std::size_t>(firstWaypoint)];
  QM_FAIL_IF(!reachable, "spawner", "{}: no waypoint {} to send {} to; it stays where it is",
             object().Path(), firstWaypoint, npc->name);
  brain->GoToPosition(
      waypointGroup->wayPoints[static_cast<std::size_t>(firstWaypoint)]->transform().position(),
      true);
}

void NpcSpawner::UnregisterSpawnedNPC(NpcAI* brain) {
  auto it = std::find_if(Npcs.begin(), Npcs.end(),
                         [brain](const Ref<NpcAI>& ref) { return ref.get() == brain; });
  if (it == Npcs.end()) return;
  Npcs.erase(it);
  qm::game::WaveManager* director = WaveManager.get();
  if (!director || !director->enabled()) return;
  ++director->killedNpcs;
  if (director->killedNpcs >= director->NpcsToSpawn)
    StartRoutine(director->StartWave(), "StartWave");
}

QM_REGISTER_COMPONENT(NpcSpawner)

}  // namespace qm::game

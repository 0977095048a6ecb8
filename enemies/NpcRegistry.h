#pragma once
// The level's list of live NPC brains, on the scene object "NPC Manager". Brains add
// themselves when they start and are removed at death. It picks the nearest hostile target
// for an NPC (the player within a stance-shortened range, or a hostile NPC) and passes the
// player's group move order to the allies following him.
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class NpcAI;
class PlayerMotor;

class NpcRegistry : public Component {
  QM_COMPONENT(NpcRegistry, Component)
 public:
  Ref<PlayerMotor> FPSWalker;
  std::vector<Ref<NpcAI>> Npcs;
  Ref<SceneObject> playerObj;
  Ref<SceneObject> playerTransform;
  float nearestNpcDist = 0;  // metres, working values of the target search
  float NpcDist = 0;
  float playerDist = 0;
  float playerDistMod = 0;

  void VisitFields(FieldVisitor& v) override;

  // Whether an NPC of faction `myFaction` treats one of faction `other` as hostile.
  static bool IsHostile(int myFaction, int other);

  // Sets brain's target to the player or the nearest hostile NPC within distance (metres);
  // leaves it as it was when there is neither.
  void FindClosestTarget(SceneObject* npc, NpcAI* NpcAIcomponent, glm::vec3 myPos, float distance,
                         int myFaction);
  void MoveFolowingNpcs(glm::vec3 position);
  void UnregisterNPC(NpcAI* NpcAI);

 protected:
  void OnStart() override;
};

}  // namespace qm::game

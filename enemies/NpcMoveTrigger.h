#pragma once
// One link of a chain of triggers along which an NPC guides the player: when the player stands
// in it, the NPC is sent to movePosition (and speaks a line), and the next trigger of the chain
// opens; once the NPC has arrived it turns to face the player and this trigger closes.
#include <string>
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

class NpcAI;

class NpcMoveTrigger : public Component {
  QM_COMPONENT(NpcMoveTrigger, Component)
 public:
  Ref<NpcAI> npcToMove;
  Ref<SceneObject> movePosition;
  bool runToGoal = false;
  bool moved = false;    // the order has been given
  bool rotated = false;  // the NPC has arrived and turned to the player
  Ref<NpcMoveTrigger> nextMoveTrigger;
  bool isStartingTrigger = false;  // open from the start
  std::vector<std::string> followSnds;
  float followVol = 0.7f;

  void VisitFields(FieldVisitor& v) override;
  void OnTriggerOngoing(engine::Collider& other) override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void GiveOrder(NpcAI& npc);
};

}  // namespace qm::game

/*
 * Sends an NPC to a point when the player stands in the trigger and waits for it to arrive.
 * OnTriggerOngoing checks whether an order may be given, GiveOrder sends the NPC and opens the
 * next trigger, and OnFrame detects the arrival and closes this one. The steps are kept in moved
 * and rotated, while the NPC's followed flag is shared by the triggers that use it.
 */
#include "enemies/NpcMoveTrigger.h"

#include <glm/geometric.hpp>

#include "common/NpcPlayerLink.h"
#include "enemies/NpcAI.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/Collider.h"

namespace qm::game {

namespace {
constexpr float TURN_SPEED = 10;  // the NPC's turn to the player on arrival
constexpr float TURN_TIME = 2;    // seconds
constexpr float PITCH_LOW = 0.94f;
}  // namespace

void NpcMoveTrigger::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("npcToMove", npcToMove);
  v.Field("movePosition", movePosition);
  v.Field("runToGoal", runToGoal);
  v.Field("moved", moved);
  v.Field("rotated", rotated);
  v.Field("nextMoveTrigger", nextMoveTrigger);
  v.Field("isStartingTrigger", isStartingTrigger);
  v.Field("followSnds", followSnds);
  v.Field("followVol", followVol);
}

void NpcMoveTrigger::OnStart() {
  // Links other than a starting one stay hidden until the previous link's GiveOrder shows them.
  if (!isStartingTrigger) object().SetShown(false);
  if (NpcAI* npc = npcToMove.get()) {
    npc->leadPlayer = true;    // group move orders pass it by
    npc->followOnUse = false;  // and the player can no longer command it
  }
}

void NpcMoveTrigger::OnTriggerOngoing(engine::Collider& other) {
  if (other.object().tag != "Player") return;
  NpcAI* npc = npcToMove.get();
  // This is tested repeatedly while the player stays inside, so moved keeps the order from being
  // given twice. followed makes the next trigger wait until the NPC has arrived, even if the
  // player already stands in it.
  if (!npc || !npc->enabled() || moved || npc->followed) return;
  GiveOrder(*npc);
}

void NpcMoveTrigger::GiveOrder(NpcAI& npc) {
  QM_FAIL_IF(!movePosition, "npc", "{}: a move trigger with no movePosition", object().Path());
  npc.GoToPosition(movePosition->transform().position(), runToGoal);
  if (!followSnds.empty() && npc.vocalFx) {
    auto& random = engine().random();
    npc.vocalFx->volume = followVol;
    npc.vocalFx->pitch = random.Range(PITCH_LOW, 1.0f);
    npc.vocalFx->positionalBlend = 1;
    // The upper bound is exclusive: three clips give index 0, 1 or 2. The empty check above keeps
    // the list from being indexed with nothing in it.
    npc.vocalFx->PlayOnce(
        followSnds[static_cast<std::size_t>(random.Range(0, int(followSnds.size())))], 1);
  }
  if (NpcMoveTrigger* next = nextMoveTrigger.get()) {
    next->object().SetShown(true);
    // Clearing both flags lets a link that has already run work again, as in a chain that loops
    // back.
    next->moved = false;
    next->rotated = false;
  }
  npc.followed = true;
  moved = true;
}

void NpcMoveTrigger::OnFrame() {
  if (!moved || rotated) return;
  NpcAI* npc = npcToMove.get();
  if (!npc || !movePosition) return;
  float left = glm::distance(npc->transform().position(), movePosition->transform().position());
  // Arrival means nearer than the NPC's own pickNextDestDist, not exactly on the point.
  if (left >= npc->pickNextDestDist) return;
  npc->cancelRotate = false;
  glm::vec3 facing = npc->transform().position();
  if (SceneObject* player = NpcPlayerLink::Player(engine()))
    facing = player->transform().position();
  npc->StartRoutine(npc->RotateTowards(facing, TURN_SPEED, TURN_TIME, false), "RotateTowards");
  // Frees the NPC for the next trigger's order; this happens as the turn is started, not when it
  // ends.
  npc->followed = false;
  rotated = true;
  object().SetShown(false);
}

QM_REGISTER_COMPONENT(NpcMoveTrigger)

}  // namespace qm::game

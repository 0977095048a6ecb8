#include "enemies/NpcRegistry.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "common/NpcPlayerLink.h"
#include "enemies/NpcAI.h"
#include "engine/audio/SoundSource.h"

namespace qm::game {

void NpcRegistry::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("Npcs", Npcs);
}

void NpcRegistry::OnStart() {
  SceneObject* player = NpcPlayerLink::Player(engine());
  playerObj = player;
  playerTransform = player;
  FPSWalker = NpcPlayerLink::Motor(player);
}

bool NpcRegistry::IsHostile(int myFaction, int other) {
  switch (myFaction) {
    case 3:
      return other != 3;
    case 2:
      return other == 1 || other == 3;
    case 1:
      return other == 2 || other == 3;
    default:
      return false;
  }
}

void NpcRegistry::FindClosestTarget(SceneObject* /*npc*/, NpcAI* brain, glm::vec3 myPos,
                                    float distance, int myFaction) {
  QM_FAIL_IF(!brain, "npc", "target search without a brain");
  SceneObject* player = playerObj ? playerObj.get() : NpcPlayerLink::Player(engine());
  nearestNpcDist = distance;
  playerDist = player ? glm::distance(myPos, player->transform().position()) : distance;
  if (brain->heardPlayer) {
    playerDistMod = distance;
  } else if (NpcPlayerLink::Crouched(player)) {
    playerDistMod = distance * brain->sneakRangeMod;
  } else if (NpcPlayerLink::Prone(player)) {
    playerDistMod = distance * brain->sneakRangeMod * 0.75f;
  } else {
    playerDistMod = distance;
  }
  NpcAI* best = nullptr;
  for (const Ref<NpcAI>& ref : Npcs) {
    NpcAI* other = ref.get();
    if (!other || other == brain) continue;
    NpcDist = glm::distance(myPos, other->transform().position());
    if (NpcDist < distance && NpcDist < nearestNpcDist && IsHostile(myFaction, other->factionNum)) {
      best = other;
      nearestNpcDist = NpcDist;
    }
  }
  if (player && (brain->huntPlayer ||
                 (myFaction != 1 && playerDist < playerDistMod && playerDist < nearestNpcDist))) {
    brain->target = player;
    brain->targetEyeHeight = NpcPlayerLink::CapsuleHeight(player) * 0.25f;
    brain->TargetAIComponent.Reset();
    return;
  }
  if (!best) return;
  brain->TargetAIComponent = best;
  brain->targetEyeHeight = best->eyeHeight;
  brain->target = &best->object();
  brain->lastVisibleTargetPosition =
      best->transform().position() + best->transform().up() * best->eyeHeight;
}

void NpcRegistry::MoveFolowingNpcs(glm::vec3 position) {
  bool answered = false;
  for (const Ref<NpcAI>& ref : Npcs) {
    NpcAI* npc = ref.get();
    if (!npc || npc->leadPlayer || npc->factionNum != 1 || !(npc->followPlayer || npc->orderedMove))
      continue;
    npc->GoToPosition(position, true);
    npc->followPlayer = false;
    if (answered || (npc->moveToFx1.empty() && npc->moveToFx2.empty()) || !npc->vocalFx) continue;
    const std::string& clip = npc->OneOfPair(npc->moveToFx1, npc->moveToFx2);
    npc->vocalFx->pitch = engine().random().Range(0.94f, 1.0f);
    npc->vocalFx->positionalBlend = 0;  // heard at full volume wherever the player is
    if (!clip.empty()) npc->vocalFx->PlayOnce(clip, 1);
    answered = true;
  }
}

void NpcRegistry::UnregisterNPC(NpcAI* brain) {
  std::erase_if(Npcs, [brain](const Ref<NpcAI>& ref) { return ref.get() == brain || !ref; });
}

QM_REGISTER_COMPONENT(NpcRegistry)

}  // namespace qm::game

/*
 * At start all NPC groups are hidden and the one indexed by the stored game type is shown again.
 */
#include "player/SandboxMenu.h"

#include "engine/prefs/Preferences.h"

namespace qm::game {

void SandboxMenu::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("NpcGroups", NpcGroups);
  v.Field("npcGoupsNull", npcGoupsNull);
}

void SandboxMenu::OnStart() {
  // Only the first three entries must be set; later ones may be null, hence the checks below.
  const bool enough =
      NpcGroups.size() >= LEAST_GROUPS && NpcGroups[0] && NpcGroups[1] && NpcGroups[2];
  if (enough) {
    for (const Ref<SceneObject>& group : NpcGroups)
      if (group) group->SetShown(false);
    const int type = engine().prefs().GetInt("Game Type", 0);
    if (type >= 0 && type < static_cast<int>(NpcGroups.size()) &&
        NpcGroups[static_cast<std::size_t>(type)]) {
      NpcGroups[static_cast<std::size_t>(type)]->SetShown(true);
    } else {
      Log::Debug("sandbox", "{}: no NPC group for game type {}", object().Path(), type);
    }
  } else {
    // Also reached when one of the first three is null; the groups then keep their visibility.
    npcGoupsNull = true;
  }
  SetEnabled(false);
}

QM_REGISTER_COMPONENT(SandboxMenu)

}  // namespace qm::game

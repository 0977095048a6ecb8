/*
 * Turns the player's entry into a zone into one call on the level that owns it. The flags pick the
 * call, with the hostage flag tested first, then plant-bomb, then special. Only a plant-bomb zone
 * also reacts when the player leaves.
 */
#include "session/MissionZoneTrigger.h"

#include "enemies/HostageLevelScript.h"
#include "engine/physics/Collider.h"
#include "session/GameController.h"
#include "session/LevelController.h"

namespace qm::game {

void MissionZoneTrigger::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("isHostageLevel", isHostageLevel);
  v.Field("isPlantBombLevel", isPlantBombLevel);
  v.Field("isSpecialTrigger", isSpecialTrigger);
  v.Field("enemiesToActivate", enemiesToActivate);
}

// Looks only at the direct parent, so a zone nested deeper would not find the level.
SceneObject* MissionZoneTrigger::LevelRoot() const {
  Transform* parent = transform().parent();
  return parent ? &parent->object() : nullptr;
}

void MissionZoneTrigger::OnTriggerBegin(engine::Collider& other) {
  if (other.object().tag != "Player") return;
  SceneObject* root = LevelRoot();
  QM_FAIL_IF(!root, "mission", "{}: a mission zone needs a level root as parent", object().Path());
  // Returns before the LevelController lookup, so a hostage zone needs only the HostageLevelScript
  // on its root.
  if (isHostageLevel) {
    auto* script = root->Get<HostageLevelScript>();
    QM_FAIL_IF(!script, "mission", "{}: no hostage script on the level", object().Path());
    script->fireMolotove();
    return;
  }
  auto* level = root->Get<LevelController>();
  QM_FAIL_IF(!level, "mission", "{}: no level controller on the level", object().Path());
  if (isPlantBombLevel)
    level->enablePlantBomb();
  else if (isSpecialTrigger)
    level->activateCertainEnemies(&other.object(), enemiesToActivate);
  else
    level->playerEnterInRange(&other.object());
}

void MissionZoneTrigger::OnTriggerEnd(engine::Collider& other) {
  if (other.object().tag != "Player" || !isPlantBombLevel) return;
  // A missing root and a missing controller both end as a null level, caught by the one check
  // below.
  SceneObject* root = LevelRoot();
  auto* level = root ? root->Get<LevelController>() : nullptr;
  QM_FAIL_IF(!level || !level->gc, "mission", "{}: no level or session controller",
             object().Path());
  level->gc->showBombBtn();
}

QM_REGISTER_COMPONENT(MissionZoneTrigger)

}  // namespace qm::game

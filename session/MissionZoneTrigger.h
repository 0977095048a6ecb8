#pragma once
// A trigger volume, child of a level root, that starts the level's scripted event when the
// player enters it: the hostage molotov, the bomb plant zone, a group of enemies, or (with no
// flag set) waking every enemy of the level. Leaving a plant zone greys the bomb button again.
#include <vector>

#include "common/GameCommon.h"

namespace qm::game {

class MissionZoneTrigger : public Component {
  QM_COMPONENT(MissionZoneTrigger, Component)
 public:
  bool isHostageLevel = false;
  bool isPlantBombLevel = false;
  bool isSpecialTrigger = false;
  std::vector<Ref<SceneObject>> enemiesToActivate;

  void VisitFields(FieldVisitor& v) override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 private:
  SceneObject* LevelRoot() const;
};

}  // namespace qm::game

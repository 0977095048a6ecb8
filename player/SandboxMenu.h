#pragma once
// Chooses the level's NPC group for the stored game type ("Game Type", 0 when absent): of at
// least three groups, only that one stays in the level. Then it switches itself off.
#include <vector>

#include "common/GameCommon.h"

namespace qm::game {

class SandboxMenu : public Component {
  QM_COMPONENT(SandboxMenu, Component)
 public:
  static constexpr int LEAST_GROUPS = 3;

  std::vector<Ref<SceneObject>> NpcGroups;
  bool npcGoupsNull = false;  // fewer than three groups were there

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnStart() override;
};

}  // namespace qm::game

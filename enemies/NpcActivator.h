#pragma once
// Keeps a set of NPCs (or any objects) hidden until the player uses this object: the use
// action sends "ActivateObject" upwards from the used object. It can be used again.
#include <vector>

#include "common/GameCommon.h"

namespace qm::game {

class NpcActivator : public Component {
  QM_COMPONENT(NpcActivator, Component)
 public:
  std::vector<Ref<SceneObject>> npcsToTrigger;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void ActivateObject();

 protected:
  void OnStart() override;
};

}  // namespace qm::game

#pragma once
// Keeps a set of NPCs (or any objects) hidden until the player walks into this trigger; it
// fires once, for a collider tagged "Player", and then removes itself.
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

class NpcActivationTrigger : public Component {
  QM_COMPONENT(NpcActivationTrigger, Component)
 public:
  std::vector<Ref<SceneObject>> npcsToTrigger;

  void VisitFields(FieldVisitor& v) override;
  void OnTriggerBegin(engine::Collider& other) override;
  bool fired() const { return fired_; }

 protected:
  void OnStart() override;

 private:
  bool fired_ = false;  // the object goes at the end of the frame; nothing fires twice
};

}  // namespace qm::game

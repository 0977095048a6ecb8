#pragma once
// Dresses an NPC when it is created: one of its model variants (child models of the NPC) and
// one of that variant's skins, picked at random; the other variants are hidden. The chosen
// model becomes the brain's animated model, and the brain, which such templates carry
// disabled, is switched on.
#include <string>
#include <vector>

#include "common/GameCommon.h"
#include "engine/render/Material.h"

namespace qm::game {

class NpcAI;

// One look of a soldier: a model (a child of the NPC) and the skins it may wear.
struct SoldierVariant {
  std::string name;
  Ref<SceneObject> soldier;
  std::vector<engine::Material> materials;

  void VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("soldier", soldier);
    v.Field("materials", materials);
  }
};

class RandomSoldierAppearance : public Component {
  QM_COMPONENT(RandomSoldierAppearance, Component)
 public:
  std::vector<SoldierVariant> soldier;
  Ref<NpcAI> aiComponent;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnCreate() override;

 private:
  void Dress(NpcAI& brain);
};

}  // namespace qm::game

#include "enemies/RandomSoldierAppearance.h"

#include "enemies/NpcAI.h"

namespace qm::game {

void RandomSoldierAppearance::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("soldier", soldier);
}

void RandomSoldierAppearance::OnCreate() {
  aiComponent = Get<NpcAI>();
  QM_FAIL_IF(!aiComponent, "npc", "{}: RandomSoldierAppearance without an NpcAI", object().Path());
  Dress(*aiComponent);
}

void RandomSoldierAppearance::Dress(NpcAI& brain) {
  auto& random = engine().random();
  const SoldierVariant* chosen = nullptr;
  if (!soldier.empty())
    chosen = &soldier[static_cast<std::size_t>(random.Range(0, int(soldier.size())))];
  if (!chosen || !chosen->soldier || chosen->materials.empty()) {
    // The template's own model stays; the brain still has to be woken.
    Log::Debug("npc", "{}: no model variant with a skin to choose; the template's model stays",
               object().Path());
    brain.SetEnabled(true);
    return;
  }
  for (const SoldierVariant& variant : soldier)
    if (variant.soldier) variant.soldier->SetShown(false);
  const engine::Material& skin =
      chosen->materials[static_cast<std::size_t>(random.Range(0, int(chosen->materials.size())))];
  brain.SetAttributes(chosen->soldier.get(), skin);
}

QM_REGISTER_COMPONENT(RandomSoldierAppearance)

}  // namespace qm::game

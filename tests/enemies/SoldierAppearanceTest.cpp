// A soldier made from its template wears one of its model variants and one of that variant's
// skins; without a variant to choose it keeps the template's model, and its brain wakes either
// way.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/RandomSoldierAppearance.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/render/SkinnedMeshView.h"
#include "tests/enemies/Level10Fixture.h"

namespace qm::game::testing {
namespace {

// Checks how a soldier's random look is settled when it wakes and that its brain starts
// afterwards. One test inspects soldiers the level made itself; the others make one asleep, cut
// down its variant lists and then show the holder to wake it. The result is read from the brain's
// objectWithAnims, which points at the chosen model, or at the soldier itself when nothing could
// be chosen.
class SoldierAppearanceTest : public Level10Test {
 protected:
  // A soldier made under a hidden holder, so the test can change its variants before it wakes.
  SceneObject* Unwoken() {
    holder = &engine.CreateObject("Holder");
    holder->transform().Reparent(&level->object().transform(), false);
    // The holder must be hidden before the copy is made under it. A soldier made under a visible
    // holder would wake and choose its look before the test could change the lists.
    holder->SetShown(false);
    SceneObject* soldier = engine.templates().Get("npc/Soldier");
    return engine.CreateCopy(*soldier, holder, {-20, 0, -25}, glm::quat(1, 0, 0, 0));
  }
  static std::string SkinOf(const NpcAI& brain) {
    auto* skin = brain.objectWithAnims->GetInChildren<engine::SkinnedMeshView>(true);
    // A model without a skinned mesh or without materials yields an empty name, so callers need no
    // check of their own.
    return skin && !skin->materials.empty() ? skin->materials.front().name : "";
  }
  SceneObject* holder = nullptr;
};

TEST_F(SoldierAppearanceTest, TheLevelsSoldiersWearTheirVariantsModelsAndSkins) {
  std::set<std::string> looks;
  for (const char* name : {"Guard1", "Guard2", "Patroller", "Companion", "Guide"}) {
    NpcAI& brain = Brain(name);
    EXPECT_TRUE(brain.enabled()) << name;
    ASSERT_NE(brain.objectWithAnims.get(), &brain.object()) << name;
    EXPECT_TRUE(brain.objectWithAnims->selfShown());
    ASSERT_NE(brain.AnimatorComponent.get(), nullptr) << "the model's animation controller";
    auto& dress = *brain.Get<RandomSoldierAppearance>();
    int shown = 0;
    // Exactly one variant's model may be visible; none would leave the soldier bodiless and two
    // would overlap.
    for (const SoldierVariant& variant : dress.soldier)
      shown += variant.soldier->selfShown();
    EXPECT_EQ(shown, 1) << name;
    looks.insert(brain.objectWithAnims->name + "/" + SkinOf(brain));
  }
  // Each entry joins model and skin, so the same model in two skins counts as two looks.
  EXPECT_GT(looks.size(), 1u) << "not every soldier looks the same";
}

TEST_F(SoldierAppearanceTest, OneVariantWithOneSkinIsAlwaysThatLook) {
  SceneObject* soldier = Unwoken();
  auto& dress = *soldier->Get<RandomSoldierAppearance>();
  // With one variant and one skin left, the random choice has a single outcome, which can be
  // compared exactly.
  dress.soldier.resize(1);
  dress.soldier[0].materials.resize(1);
  const std::string skin = dress.soldier[0].materials[0].name;
  holder->SetShown(true);
  NpcAI& brain = *soldier->Get<NpcAI>();
  EXPECT_TRUE(brain.enabled());
  EXPECT_EQ(brain.objectWithAnims.get(), dress.soldier[0].soldier.get());
  EXPECT_EQ(SkinOf(brain), skin);
}

TEST_F(SoldierAppearanceTest, WithNoVariantOrNoSkinTheTemplatesModelStaysAndTheBrainStillWakes) {
  // Both gaps must end the same way: no variant at all, and a variant that has a model but no skin
  // to put on it.
  for (bool emptyList : {true, false}) {
    SCOPED_TRACE(emptyList ? "no variants" : "a variant without skins");
    SceneObject* soldier = Unwoken();
    auto& dress = *soldier->Get<RandomSoldierAppearance>();
    if (emptyList) {
      dress.soldier.clear();
    } else {
      dress.soldier.resize(1);
      dress.soldier[0].materials.clear();
    }
    holder->SetShown(true);
    NpcAI& brain = *soldier->Get<NpcAI>();
    EXPECT_TRUE(brain.enabled());
    EXPECT_EQ(brain.objectWithAnims.get(), soldier);
    // Gives the brain time to get past its start; which of the two routines it then runs is left
    // open.
    engine.StepSeconds(1.5);
    EXPECT_TRUE(brain.IsRoutineRunning("StandWatch") || brain.IsRoutineRunning("Patrol"));
  }
}

}  // namespace
}  // namespace qm::game::testing

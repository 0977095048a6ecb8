// What the player's shots reach: any damage receiver on the collider struck, and the body above
// plain part colliders, each behind its own gate, without the weapon knowing their kinds.
#include <vector>

#include "common/Damage.h"
#include "common/Layers.h"
#include "tests/player/WeaponRig.h"

namespace qm::game::testing {
namespace {

// A kind of target the weapons have never heard of, as a new enemy kind would be.
class HurtRecorder : public Component, public DamageReceiver {
  QM_COMPONENT(HurtRecorder, Component)
 public:
  bool takesPartHits = false;
  bool open = true;  // its gate
  std::vector<Hit> hits;
  std::vector<SceneObject*> struck;

  bool TakeHit(const Hit& hit, SceneObject& on) override {
    if (!open) return false;
    hits.push_back(hit);
    struck.push_back(&on);
    return true;
  }
  bool TakesPartHits() const override { return takesPartHits; }
};

class DamageReceiverTest : public WeaponRigTest {
 protected:
  // A 1 m box on the line of fire, 30 m ahead (the rig's NPC stands behind it, at 50 m).
  SceneObject& Box(const char* name, SceneObject* parent = nullptr) {
    SceneObject& box = engine.CreateObject(name, parent);
    if (!parent) box.transform().SetPosition({0, 0.9f, 30});
    box.Add<engine::Collider>().SetSize({1, 1, 1});
    return box;
  }
};

TEST_F(DamageReceiverTest, ANewKindOfReceiverTakesThePlayersShotFromTheCamera) {
  Load();
  Hold(6)->useWeaponKick = false;  // the rig has no camera rig to ease the kick back
  HurtRecorder& recorder = Box("Stranger").Add<HurtRecorder>();
  engine.StepFrame();
  Tap();
  ASSERT_EQ(recorder.hits.size(), 1u);
  const Hit& hit = recorder.hits[0];
  EXPECT_FLOAT_EQ(hit.amount, 10);
  EXPECT_TRUE(hit.byPlayer);
  EXPECT_FALSE(hit.explosion);
  EXPECT_FALSE(hit.head);
  EXPECT_NEAR(glm::distance(hit.from, camera->transform().position()), 0, 1e-4f);
  EXPECT_GT(hit.direction.z, 0);
  EXPECT_EQ(recorder.struck[0], &recorder.object());
  EXPECT_FLOAT_EQ(Damage(), 0);  // the box shielded the NPC behind it
}

TEST_F(DamageReceiverTest, ABodyTakesTheHitsOfItsPlainPartCollidersAndKnowsTheHead) {
  Load();
  Hold(6)->useWeaponKick = false;  // the rig has no camera rig to ease the kick back
  SceneObject& body = engine.CreateObject("Body");
  body.transform().SetPosition({0, 0.9f, 30});
  HurtRecorder& recorder = body.Add<HurtRecorder>();
  recorder.takesPartHits = true;
  SceneObject& head = Box("Head", &body);
  head.tag = "EnemyHead";
  engine.StepFrame();
  Tap();
  ASSERT_EQ(recorder.hits.size(), 1u);
  EXPECT_TRUE(recorder.hits[0].head);
  EXPECT_EQ(recorder.struck[0], &head);
}

TEST_F(DamageReceiverTest, AReceiverAboveThePartThatTakesNoPartHitsIsNotReached) {
  Load();
  Hold(6);
  SceneObject& body = engine.CreateObject("Body");
  body.transform().SetPosition({0, 0.9f, 30});
  HurtRecorder& recorder = body.Add<HurtRecorder>();
  Box("Arm", &body);
  engine.StepFrame();
  Tap();
  EXPECT_TRUE(recorder.hits.empty());
}

TEST_F(DamageReceiverTest, AClosedGateKeepsTheShotOutWhileItsColliderStillStopsTheRay) {
  Load();
  Hold(6);
  HurtRecorder& recorder = Box("Stranger").Add<HurtRecorder>();
  recorder.open = false;
  engine.StepFrame();
  Tap();
  EXPECT_TRUE(recorder.hits.empty());
  EXPECT_FLOAT_EQ(Damage(), 0);
}

TEST_F(DamageReceiverTest, AnNpcOffTheCharactersLayerTakesNoShotOfThePlayer) {
  Load();
  Hold(6)->useWeaponKick = false;  // the rig has no camera rig to ease the kick back
  target->object().SetLayer(layer::WORLD);
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 0);
  target->object().SetLayer(layer::CHARACTERS);
  engine.StepSeconds(0.5);
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 10);
}

}  // namespace
}  // namespace qm::game::testing

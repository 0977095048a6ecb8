#pragma once
// A bullet mark placed by the impact effects: it stays fully visible for markDuration seconds,
// fades out over the next second, and markDuration seconds after that its pooled decal object
// (the fader's parent, or its own object without one) goes back under the object pool, hidden.
// Items that go away hand their marks back at once (ReturnToPool). Times are scaled seconds.
#include "common/GameCommon.h"
#include "engine/math/Color.h"

namespace qm::engine {
class MeshView;
}

namespace qm::game {

class DecalFader : public Component {
  QM_COMPONENT(DecalFader, Component)
 public:
  double startTime = 0;  // when the fade begins
  int markDuration = 10;
  Ref<engine::MeshView> RendererComponent;
  engine::Color tempColor;
  Ref<SceneObject> parentObj;  // the pooled decal object
  Ref<SceneObject> myTransform;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // The mark was just placed: fully visible from now on.
  void InitializeDecal();
  // The decal object back under the pool, hidden.
  void ReturnToPool();

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void SetAlpha(float alpha);
};

}  // namespace qm::game

#pragma once
// A prop circling the point where its target stood at start, about the world up axis, at Speed
// degrees per second of game time.
#include "common/GameCommon.h"

namespace qm::game {

class OrbitAroundTarget : public Component {
  QM_COMPONENT(OrbitAroundTarget, Component)
 public:
  Ref<SceneObject> Target;  // the object whose start position is circled
  float Speed = 1;          // degrees per second
  glm::vec3 m_TargetPosition{0, 0, 0};

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace qm::game

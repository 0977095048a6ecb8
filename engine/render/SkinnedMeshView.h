#pragma once
// A skinned character's renderer: a MeshView that the desktop renderer poses from its
// bones. Until skinned meshes are drawn it shows as its primitive stand-in (a capsule by
// default), and headless it holds the same state.
#include <vector>

#include "engine/render/MeshView.h"

namespace qm::engine {

class SkinnedMeshView : public MeshView {
  QM_COMPONENT(SkinnedMeshView, MeshView)

 public:
  SkinnedMeshView() { primitive = Primitive::Capsule; }

  Ref<SceneObject> rootBone;
  std::vector<Ref<SceneObject>> bones;
  bool updateWhenHidden = false;  // keep posing while no camera sees it

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace qm::engine

#pragma once
// Launches a splash effect from its object: a copy of the high or the low effect template
// (by quality) is made under it, tilted (320°, −90°, 0°), its mesh shown and its body pushed by
// Dir × thrust. LaunchSlow and LaunchNormal first set the time scale to 0.5 and 1. Anim, the
// splash screen's animation, is hidden 2.5 s of game time after start.
#include "common/GameCommon.h"

namespace qm::engine {
class MeshView;
class ParticleSource;
class RigidBody;
}  // namespace qm::engine

namespace qm::game {

class SplashLauncher : public Component {
  QM_COMPONENT(SplashLauncher, Component)
 public:
  static constexpr float HIDE_DELAY = 2.5f;               // seconds
  static constexpr glm::vec3 LAUNCH_ANGLES{320, -90, 0};  // degrees

  float thrust = 0;
  glm::vec3 Dir{0, 0, 0};
  Ref<engine::RigidBody> rb;
  Ref<engine::ParticleSource> Ps;
  Ref<SceneObject> lowEffect;
  Ref<SceneObject> highEffect;
  Ref<SceneObject> Anim;
  Ref<engine::MeshView> mh;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void HideSplash();
  void LaunchSlow(int _Quality);
  void LaunchNormal(int _Quality);
  void Launch(int _Quality);
  void LaunchFX();

 protected:
  void OnStart() override;
};

}  // namespace qm::game

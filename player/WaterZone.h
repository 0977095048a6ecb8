#pragma once
// A body of water: a trigger volume the player wades, swims and dives in. It writes the motor's
// water state every physics step the player stays (in water, swimming once the top of the
// collider is within 0.95 of the surface, below the surface, holding breath once the eyes are
// under) and makes the splash of a player or a thrown object falling in. The underwater look
// (fog, ambient and sun colours, the surface seen from below, bubbles, the muffled loop) follows
// the camera alone: it is on while a point 0.2 below the camera is inside the volume, and the
// scene's own fog and light are restored when the camera leaves.
//
// Times are scaled seconds; heights metres.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "engine/math/Color.h"
#include "engine/render/EnvironmentSettings.h"

namespace qm::engine {
class SoundSource;
class Collider;
class Light;
class ParticleSource;
}  // namespace qm::engine

namespace qm::game {

class FootstepSounds;
class PlayerMotor;
class PlayerWeapons;
class CameraControl;

class WaterZone : public Component {
  QM_COMPONENT(WaterZone, Component)
 public:
  static constexpr float CAMERA_TEST_DEPTH = 0.2f;  // metres below the camera that must be wet

  Ref<PlayerMotor> FPSWalkerComponent;
  Ref<FootstepSounds> FootstepsComponent;
  Ref<PlayerWeapons> PlayerWeaponsComponent;
  Ref<SceneObject> playerObj;
  Ref<SceneObject> weaponObj;
  Ref<SceneObject> mainCamTransform;
  bool swimTimeState = false;
  Ref<engine::SoundSource> audioSource;
  std::string underwaterSound;
  std::vector<Ref<engine::SoundSource>> aboveWaterAudioSources;
  Ref<SceneObject> waterPlane;  // the surface seen from below
  float underwaterYpos = 0;
  Ref<SceneObject> waterPlaneTop;  // the surface seen from above
  Ref<engine::ParticleSource> rippleEffect;
  double rippleEmitTime = 0;
  float rippleEmitDelay = 0.5f;
  Ref<engine::ParticleSource> bubblesEffect;
  float particlesYPos = 0;
  float particleForwardPos = 0;
  Ref<SceneObject> waterSplash;  // each child is a particle system
  glm::vec3 splashPos{0, 0, 0};
  double lastSplashTime = -10;
  Ref<engine::ParticleSource> splashTrail;
  glm::vec3 trailPos{0, 0, 0};
  double splashTrailTime = -10;
  bool changeSunlightColor = false;
  Ref<engine::Light> SunlightObj;
  engine::Color underwaterSunightColor{0.15f, 0.32f, 0.4f, 1};
  engine::Color origSunightColor;
  bool underwaterLightEnabled = false;
  engine::Color underwaterLightColor{0.15f, 0.32f, 0.4f, 1};
  bool useCausticsLight = false;
  Ref<engine::Light> causticsLight;
  std::vector<std::string> frames;
  int fps = 30;
  int index = 0;
  bool effectsState = false;
  bool underwaterFogEnabled = true;
  engine::FogFalloff underwaterFogMode = engine::FogFalloff::Linear;
  engine::Color underwaterFogColor{0.15f, 0.32f, 0.4f, 1};
  float underwaterFogDensity = 0.15f;
  float underwaterLinearFogStart = 0;
  float underwaterLinearFogEnd = 15;
  engine::EnvironmentSettings savedEnvironment;  // the scene's fog and ambient light
  int splashes = 0;                              // splashes made since start

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void EnterWater(engine::Collider& col);
  void StartUnderwaterEffects();
  void StopUnderwaterEffects();
  void NextFrame();
  float SurfaceHeight() const;  // world height of the top of the volume

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerOngoing(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void ResetWaterState();
  void Splash(SceneObject& what, bool isPlayer);
  bool IsPlayer(const engine::Collider& col) const;
  // The zone's volume: its first trigger collider. The view is tested against it every frame,
  // so it is kept once found, and looked for again once it is gone or no longer a trigger.
  engine::Collider* Volume() const;
  mutable Ref<engine::Collider> volume_;
};

}  // namespace qm::game

#pragma once
// A volume (a cave, a building) that darkens the sky tint, the sun and the fog while the player
// is inside and brightens them again when the player leaves, each over fadeTime seconds. It
// reacts to the collider whose physics material is named "Player".
#include <span>
#include <string_view>

#include "common/GameCommon.h"
#include "engine/math/Color.h"

namespace qm::engine {
class Collider;
class Light;
class MeshView;
}  // namespace qm::engine

namespace qm::game {

enum class FadeState { FadeDark = 0, FadeBright = 1 };
std::span<const std::string_view> FieldEnumNames(FadeState);

class SkyFadeZone : public Component {
  QM_COMPONENT(SkyFadeZone, Component)
 public:
  Ref<engine::MeshView> skyMat;  // the sky's renderer; its material's "_Tint" is faded
  engine::Color skyBright{0.5f, 0.5f, 0.5f, 1};
  engine::Color skyDark{0, 0, 0, 1};
  Ref<engine::Light> dirLight;
  engine::Color lightBright{0.5f, 0.5f, 0.5f, 1};
  engine::Color lightDark{0, 0, 0, 1};
  float minLightIntensity = 0.2f;
  float maxLightIntensity = 0.85f;
  float curIntensity = 0.85f;
  bool useRenderFog = true;
  engine::Color fogBright{0.5f, 0.5f, 0.5f, 1};
  engine::Color fogDark{0, 0, 0, 1};
  float minFog = 0.004f;
  float maxFog = 0.02f;
  FadeState fadeState = FadeState::FadeBright;
  float fadeTime = 80;  // seconds

  void VisitFields(FieldVisitor& v) override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 protected:
  void OnStart() override;

 private:
  Routine FadeDark();
  Routine FadeBright();
  // One step toward the target look; false once the fade is over.
  bool Step(float t, bool dark);
};

}  // namespace qm::game

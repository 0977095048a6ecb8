/*
 * Entering or leaving the volume sets fadeState and starts the matching routine, which calls Step
 * once per frame. Each routine ends when fadeState names the other direction, so a player who
 * turns back reverses the fade from the look reached so far. Step blends from the present values
 * with a factor that grows over time, and the light intensity alone decides when the whole fade is
 * over.
 */
#include "player/SkyFadeZone.h"

#include <array>

#include "engine/core/Clock.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshView.h"
#include "engine/render/RenderState.h"

namespace qm::game {

namespace {
// Indexed by the enum's value, so the order must match FadeState.
constexpr std::array<std::string_view, 2> FADE_STATE_NAMES{"FadeDark", "FadeBright"};
constexpr const char* TINT = "_Tint";
constexpr float FIRST_STEP = 0.00001f;
}  // namespace

std::span<const std::string_view> FieldEnumNames(FadeState) {
  return FADE_STATE_NAMES;
}

void SkyFadeZone::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("skyMat", skyMat);
  v.Field("skyBright", skyBright);
  v.Field("skyDark", skyDark);
  v.Field("dirLight", dirLight);
  v.Field("lightBright", lightBright);
  v.Field("lightDark", lightDark);
  v.Field("minLightIntensity", minLightIntensity);
  v.Field("maxLightIntensity", maxLightIntensity);
  v.Field("useRenderFog", useRenderFog);
  v.Field("fogBright", fogBright);
  v.Field("fogDark", fogDark);
  v.Field("minFog", minFog);
  v.Field("maxFog", maxFog);
  v.Field("fadeState", fadeState);
  v.Field("fadeTime", fadeTime);
}

void SkyFadeZone::OnStart() {
  if (skyMat) skyMat->material().SetColor(TINT, skyBright);
  if (dirLight) dirLight->color = lightBright;
  engine::EnvironmentSettings& env = engine().Service<engine::RenderState>().environment;
  env.fog = useRenderFog;
  if (useRenderFog) env.fogColor = fogBright;
  // Starting at the maximum means that a brightening begun before any darkening ends at once.
  curIntensity = maxLightIntensity;
}

void SkyFadeZone::OnTriggerBegin(engine::Collider& other) {
  if (other.material.name != "Player") return;
  fadeState = FadeState::FadeDark;
  StartRoutine(FadeDark(), "FadeDark");
}

void SkyFadeZone::OnTriggerEnd(engine::Collider& other) {
  if (other.material.name != "Player") return;
  fadeState = FadeState::FadeBright;
  StartRoutine(FadeBright(), "FadeBright");
}

bool SkyFadeZone::Step(float t, bool dark) {
  t = engine::Saturate(t);  // easing factors stay within 0..1
  const float limit = dark ? minLightIntensity : maxLightIntensity;
  // curIntensity is tracked even without a light, because the tint and the fog have no end test of
  // their own.
  if (dark ? curIntensity <= limit : curIntensity >= limit) return false;
  if (skyMat) {
    engine::Material& m = skyMat->material();
    m.SetColor(TINT, engine::Lerp(m.GetColor(TINT, skyBright), dark ? skyDark : skyBright, t));
  }
  if (dirLight) {
    dirLight->color = engine::Lerp(dirLight->color, dark ? lightDark : lightBright, t);
    // This holds the intensity from before the step, so one further step runs after the light
    // reaches its limit.
    curIntensity = dirLight->intensity;
    // Each step covers part of the remaining gap: at t = 0.5, going from 0.85 towards 0.2 gives
    // 0.525.
    dirLight->intensity = engine::SmoothStep(curIntensity, limit, t);
  } else {
    curIntensity = engine::SmoothStep(curIntensity, limit, t);
  }
  if (useRenderFog) {
    engine::EnvironmentSettings& env = engine().Service<engine::RenderState>().environment;
    env.fogColor = engine::Lerp(env.fogColor, dark ? fogDark : fogBright, t);
    env.fogDensity = engine::SmoothStep(env.fogDensity, dark ? maxFog : minFog, t);
  }
  return true;
}

Routine SkyFadeZone::FadeDark() {
  float t = FIRST_STEP;
  while (fadeState == FadeState::FadeDark && Step(t, true)) {
    co_await NextFrame();
    // With fadeTime 80 and a frame of 0.02 s, t grows by 0.00025, so the first steps are barely
    // visible.
    t += clock().frameTime() / fadeTime;
  }
}

Routine SkyFadeZone::FadeBright() {
  float t = FIRST_STEP;
  while (fadeState == FadeState::FadeBright && Step(t, false)) {
    co_await NextFrame();
    t += clock().frameTime() / fadeTime;
  }
}

QM_REGISTER_COMPONENT(SkyFadeZone)

}  // namespace qm::game

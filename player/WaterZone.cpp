/*
 * Runs two separate things: the player's swimming and breath state, driven by trigger contacts,
 * and the underwater look and sound, driven by the camera's position. The trigger callbacks write
 * the motor's flags through EnterWater and set off splashes. OnFrame tests the camera against the
 * volume and turns the effects on or off, and effectsState makes each switch happen once per dive.
 * OnStart finds the player, motor, camera and sun that the rest works with.
 */
#include "player/WaterZone.h"

#include <cmath>

#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/fx/ParticleSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderState.h"
#include "player/CameraControl.h"
#include "player/FootstepSounds.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/PooledSoundPlayer.h"

namespace qm::game {

namespace {

// Emits one burst as large as the system's rate, rounded to a whole number: a rate of 12.6 gives
// 13 particles.
void EmitRate(engine::ParticleSource* system) {
  if (system) system->Emit(static_cast<int>(std::lround(system->emissionRate)));
}

void Show(const Ref<SceneObject>& obj, bool shown) {
  if (obj) obj->SetShown(shown);
}

}  // namespace

void WaterZone::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("underwaterSound", underwaterSound);
  v.Field("aboveWaterAudioSources", aboveWaterAudioSources);
  v.Field("waterPlane", waterPlane);
  v.Field("waterPlaneTop", waterPlaneTop);
  v.Field("rippleEffect", rippleEffect);
  v.Field("rippleEmitDelay", rippleEmitDelay);
  v.Field("bubblesEffect", bubblesEffect);
  v.Field("waterSplash", waterSplash);
  v.Field("splashTrail", splashTrail);
  v.Field("changeSunlightColor", changeSunlightColor);
  v.Field("SunlightObj", SunlightObj);
  v.Field("underwaterSunightColor", underwaterSunightColor);
  v.Field("underwaterLightEnabled", underwaterLightEnabled);
  v.Field("underwaterLightColor", underwaterLightColor);
  v.Field("useCausticsLight", useCausticsLight);
  v.Field("causticsLight", causticsLight);
  v.Field("frames", frames);
  v.Field("fps", fps);
  v.Field("underwaterFogEnabled", underwaterFogEnabled);
  v.Field("underwaterFogMode", underwaterFogMode);
  v.Field("underwaterFogColor", underwaterFogColor);
  v.Field("underwaterFogDensity", underwaterFogDensity);
  v.Field("underwaterLinearFogStart", underwaterLinearFogStart);
  v.Field("underwaterLinearFogEnd", underwaterLinearFogEnd);
}

void WaterZone::DescribeMethods(MethodTable& m) {
  m.Method("NextFrame", &WaterZone::NextFrame);
}

// The remembered collider is checked on each call; once it is gone or no longer a trigger, the
// first trigger on the object takes its place.
engine::Collider* WaterZone::Volume() const {
  if (engine::Collider* kept = volume_.get(); kept && kept->isTrigger) return kept;
  volume_.Reset();
  for (engine::Collider* c : object().GetAll<engine::Collider>()) {
    if (c->isTrigger) {
      volume_ = c;
      return c;
    }
  }
  return nullptr;
}

// The surface is the top of the trigger's bounds, so it moves with the volume. Without a trigger
// the object's own height stands in.
float WaterZone::SurfaceHeight() const {
  engine::Collider* volume = Volume();
  return volume ? volume->bounds().max.y : transform().position().y;
}

// Only a collider on the player object itself counts, not one on a child object.
bool WaterZone::IsPlayer(const engine::Collider& col) const {
  return playerObj && &col.object() == playerObj.get();
}

void WaterZone::ResetWaterState() {
  // Cleared so that the next swim takes a new start time.
  swimTimeState = false;
  if (PlayerMotor* motor = FPSWalkerComponent.get()) {
    motor->inWater = motor->swimming = motor->belowWater = motor->holdingBreath = false;
    motor->canWaterJump = true;
  }
}

void WaterZone::OnStart() {
  // 1. Companions.
  playerObj = CameraControl::FindPlayer(engine());
  if (playerObj) FPSWalkerComponent = playerObj->Get<PlayerMotor>();
  if (CameraControl* cam = engine().FindFirst<CameraControl>()) {
    mainCamTransform = &cam->object();
    if (Transform* parent = cam->transform().parent()) {
      FootstepsComponent = parent->object().Get<FootstepSounds>();
    }
    weaponObj = cam->weaponObj;
    if (weaponObj) PlayerWeaponsComponent = weaponObj->Get<PlayerWeapons>();
  }
  // 2. The lean capsule never touches the water.
  if (PlayerMotor* motor = FPSWalkerComponent.get(); motor && motor->leanCol && Volume()) {
    engine().Service<engine::PhysicsWorld>().IgnorePair(*Volume(), *motor->leanCol);
  }
  // 3. The underwater loop.
  engine::SoundSource& loop = object().Add<engine::SoundSource>();
  loop.playOnEnable = false;
  loop.clip = underwaterSound;
  loop.loop = true;
  loop.volume = 0.8f;
  audioSource = &loop;
  // 4. The scene's fog and ambient light, restored when the camera leaves the water.
  savedEnvironment = engine().Service<engine::RenderState>().environment;
  // 5. The sun.
  if (!SunlightObj) {
    // With no sun assigned, the first directional light found is used.
    for (engine::Light* light : engine().FindAll<engine::Light>()) {
      if (light->type == engine::LightKind::Directional) {
        SunlightObj = light;
        break;
      }
    }
  }
  if (SunlightObj) origSunightColor = SunlightObj->color;
  // 6. The surfaces.
  if (waterPlane) {
    // The plane later follows the player in x and z but keeps this height.
    underwaterYpos = waterPlane->transform().position().y;
    waterPlane->SetShown(false);
  }
  if (useCausticsLight && causticsLight) causticsLight->object().SetShown(false);
  Show(waterPlaneTop, true);
  // 7.
  ResetWaterState();
  // 8. Caustics frames.
  if (!frames.empty() && fps > 0) CallRepeating("NextFrame", 0, 1.0f / static_cast<float>(fps));
}

void WaterZone::OnFrame() {
  // A missing or hidden player can't be under water, so state and effects are dropped each frame
  // until the player is back.
  if (!playerObj || !playerObj->shownInScene()) {
    ResetWaterState();
    StopUnderwaterEffects();
    return;
  }
  engine::Collider* volume = Volume();
  if (!volume || !mainCamTransform) return;
  const Transform& cam = mainCamTransform->transform();
  // The tested point is offset from the camera along its own up axis, so it swings as the view
  // tilts.
  if (volume->bounds().Contains(cam.position() - cam.up() * CAMERA_TEST_DEPTH)) {
    StartUnderwaterEffects();
  } else {
    StopUnderwaterEffects();
  }
}

void WaterZone::NextFrame() {
  if (!useCausticsLight || !causticsLight || !causticsLight->activeAndEnabled() || frames.empty())
    return;
  // Wraps round at the end: with 4 frames, index 3 is followed by 0.
  index = (index + 1) % static_cast<int>(frames.size());
  causticsLight->projectedTexture = frames[static_cast<std::size_t>(index)];
}

// Called again throughout the contact, so the flags are worked out afresh each time, while start
// times are stamped only when a state begins.
void WaterZone::EnterWater(engine::Collider& col) {
  PlayerMotor* motor = FPSWalkerComponent.get();
  if (!motor || !IsPlayer(col)) return;
  const double now = clock().time();
  const float top = SurfaceHeight();
  const float colliderTop = col.bounds().max.y;
  motor->inWater = true;
  // With the surface at 10, a collider top at 10.92 swims but isn't yet below water; at 10.85 it
  // is both.
  if (colliderTop - 0.95f <= top) {
    motor->swimming = true;
    // The mark lasts until ResetWaterState, so wading between shallow and deep keeps the first
    // start time.
    if (!swimTimeState) {
      motor->swimStartTime = now;
      swimTimeState = true;
    }
    motor->belowWater = colliderTop - 0.9f <= top;
  } else {
    motor->swimming = false;
  }
  // Eyes at or under the surface count as a dive. The early return leaves out the ripples and
  // trail, which belong to a player whose head is above water.
  if (motor->eyePos.y <= top) {
    if (!motor->holdingBreath) {
      motor->diveStartTime = now;
      motor->holdingBreath = true;
    }
    return;
  }
  motor->holdingBreath = false;
  const glm::vec3 p = playerObj->transform().position();
  // No movement input gives ripples, any input gives the trail. The ripple follows the player on
  // each call, but a new burst waits for rippleEmitDelay.
  if (motor->inputX == 0 && motor->inputY == 0) {
    if (rippleEffect) {
      rippleEffect->transform().SetPosition({p.x, top + 0.0005f, p.z});
      if (now - rippleEmitTime > rippleEmitDelay) {
        EmitRate(rippleEffect.get());
        rippleEmitTime = now;
      }
    }
  } else if (splashTrail && now - splashTrailTime > 0.075) {
    trailPos = {p.x, top + 0.0005f, p.z};
    splashTrail->transform().SetPosition(trailPos);
    EmitRate(splashTrail.get());
    splashTrailTime = now;
  }
}

void WaterZone::Splash(SceneObject& what, bool isPlayer) {
  // The sound is borrowed from the player's footsteps; without that component the splash is silent
  // but its particles still play.
  const std::string clip = FootstepsComponent ? FootstepsComponent->waterLand : std::string();
  const glm::vec3 p = what.transform().position();
  if (!clip.empty()) {
    PooledSoundPlayer::PlayClipAt(clip, p, 1, isPlayer ? 0.0f : 1.0f, 1, 1, 500);
  }
  splashPos = {p.x, SurfaceHeight() + 0.01f, p.z};
  if (waterSplash) {
    waterSplash->transform().SetPosition(splashPos);
    for (engine::ParticleSource* system :
         waterSplash->GetAllInChildren<engine::ParticleSource>(true))
      EmitRate(system);
  }
  // A player's splash sets this too, so it also holds back object splashes for the next 0.6
  // seconds.
  lastSplashTime = clock().time();
  ++splashes;
}

void WaterZone::OnTriggerBegin(engine::Collider& other) {
  if (IsPlayer(other)) {
    PlayerMotor* motor = FPSWalkerComponent.get();
    // Walking in from the shore is silent; jumping or falling in splashes.
    if (motor && (motor->jumping || !motor->grounded)) {
      EnterWater(other);
      Splash(other.object(), true);
    }
    // After a quiet entry the motor's water state comes from OnTriggerOngoing instead.
    return;
  }
  SceneObject& obj = other.object();
  const std::string& tag = obj.tag;
  const bool splashes = tag == "Usable" || tag == "Metal" || tag == "Wood" || tag == "Glass" ||
                        tag == "Flesh" || obj.name == "Chest";
  if (!splashes) return;
  // Only things near or above the surface splash: with the surface at 10, an object at 9.7 does
  // and one at 9.5 doesn't.
  if (obj.transform().position().y > SurfaceHeight() - 0.4f &&
      clock().time() - lastSplashTime > 0.6) {
    Splash(obj, false);
  }
}

void WaterZone::OnTriggerOngoing(engine::Collider& other) {
  // Every collider is passed on, since EnterWater itself turns away those that aren't the player.
  EnterWater(other);
}

void WaterZone::OnTriggerEnd(engine::Collider& other) {
  if (IsPlayer(other)) ResetWaterState();
}

void WaterZone::StartUnderwaterEffects() {
  engine::EnvironmentSettings& env = engine().Service<engine::RenderState>().environment;
  // This block runs once per dive; what follows it runs each frame to keep the plane and bubbles
  // in place.
  if (!effectsState) {
    if (audioSource && !audioSource->clip.empty()) audioSource->Play();
    for (const Ref<engine::SoundSource>& source : aboveWaterAudioSources) {
      if (source) source->Pause();
    }
    if (bubblesEffect) bubblesEffect->object().SetShown(true);
    // A generic lambda, so that the body is compiled only if the weapons type has
    // waterMuzzleFlashColor. Alpha is left as it was.
    [this](auto* weapons) {
      if constexpr (requires { weapons->waterMuzzleFlashColor; }) {
        if (weapons) {
          weapons->waterMuzzleFlashColor.r = underwaterFogColor.r;
          weapons->waterMuzzleFlashColor.g = underwaterFogColor.g;
          weapons->waterMuzzleFlashColor.b = underwaterFogColor.b;
        }
      }
    }(PlayerWeaponsComponent.get());
    // Taken anew at each dive and before the lines below overwrite it, so surfacing brings back
    // the fog and ambient light of that moment, not those of the start.
    savedEnvironment = env;
    if (underwaterFogEnabled) {
      env.fog = true;
      env.fogColor = underwaterFogColor;
      env.fogDensity = underwaterFogDensity;
      env.fogFalloff = underwaterFogMode;
      env.fogStart = underwaterLinearFogStart;
      env.fogEnd = underwaterLinearFogEnd;
    }
    if (underwaterLightEnabled) env.ambientLight = underwaterLightColor;
    if (SunlightObj && changeSunlightColor) SunlightObj->color = underwaterSunightColor;
    Show(waterPlane, true);
    if (useCausticsLight && causticsLight) causticsLight->object().SetShown(true);
    Show(waterPlaneTop, false);
    if (CameraControl* cam = mainCamTransform ? mainCamTransform->Get<CameraControl>() : nullptr)
      cam->viewUnderwater = true;
    effectsState = true;
  }
  PlayerMotor* motor = FPSWalkerComponent.get();
  if (motor && motor->holdingBreath && waterPlane && playerObj) {
    const glm::vec3 p = playerObj->transform().position();
    waterPlane->transform().SetPosition({p.x, underwaterYpos, p.z});
  }
  if (bubblesEffect && mainCamTransform) {
    const Transform& cam = mainCamTransform->transform();
    const float top = SurfaceHeight();
    // Bubbles stay at least 1.04 below the surface. With the surface at 10, a camera at 9.5 puts
    // them at 8.96 with no forward shift; a camera at 8 puts them at its own height, then 3.25
    // along the view.
    if (cam.position().y >= top - 1.04f) {
      particlesYPos = top - 1.04f;
      particleForwardPos = 0;
    } else {
      particlesYPos = cam.position().y;
      particleForwardPos = 3.25f;
    }
    EmitRate(bubblesEffect.get());
    bubblesEffect->transform().SetPosition(
        glm::vec3(cam.position().x, particlesYPos, cam.position().z) +
        cam.forward() * particleForwardPos);
  }
}

void WaterZone::StopUnderwaterEffects() {
  // OnFrame calls this on each frame above water; without the test the saved environment would
  // overwrite the scene's settings every time.
  if (!effectsState) return;
  if (audioSource) audioSource->Pause();
  for (const Ref<engine::SoundSource>& source : aboveWaterAudioSources) {
    if (source) source->Resume();
  }
  if (bubblesEffect) bubblesEffect->object().SetShown(false);
  // The settings go back as a whole, which undoes the fog and the ambient light whichever of them
  // was changed.
  engine().Service<engine::RenderState>().environment = savedEnvironment;
  if (SunlightObj && changeSunlightColor) SunlightObj->color = origSunightColor;
  Show(waterPlane, false);
  // Hidden whatever useCausticsLight says, so clearing that option during a dive doesn't leave the
  // light on.
  if (causticsLight) causticsLight->object().SetShown(false);
  Show(waterPlaneTop, true);
  if (CameraControl* cam = mainCamTransform ? mainCamTransform->Get<CameraControl>() : nullptr)
    cam->viewUnderwater = false;
  effectsState = false;
}

QM_REGISTER_COMPONENT(WaterZone)

}  // namespace qm::game

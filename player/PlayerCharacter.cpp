/*
 * Holds the player's health, hunger and thirst, and turns hits, needs and healing into HUD text, a
 * pain flash, sounds, a camera kick and finally death. OnCreate and OnStart gather the camera,
 * motor, weapons and overlays; OnFrame then steps the helpers in a fixed order. ApplyDamage is the
 * path of a hit, and blockState tells its later steps, and PlayerAim afterwards, whether a block
 * took place. Death ends in Die, which runs once and hands over to the session, while RestartMap
 * reloads the level.
 */
#include "player/PlayerCharacter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "common/Layers.h"
#include "common/NpcPlayerLink.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/fx/ParticleSource.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/AutoFire.h"
#include "player/CameraControl.h"
#include "player/HealthText.h"
#include "player/HungerText.h"
#include "player/InputControl.h"
#include "player/IronSights.h"
#include "player/LevelLoadFade.h"
#include "player/PainFade.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothLook.h"
#include "player/ThirstText.h"
#include "player/WeaponBehaviour.h"
#include "session/SessionEvents.h"

namespace qm::game {

namespace {

constexpr engine::Color HEALTH_WARN_COLOR{1, 0.92f, 0.016f, 1};  // yellow
constexpr float PAIN_ALPHA_JITTER = 0.1f;
constexpr float PAIN_SOUND_GAP_MIN = 0.5f;  // seconds
constexpr float PAIN_SOUND_GAP_MAX = 0.75f;
constexpr int KICK_RANGE = 100;  // degrees either way, before the minimum below
constexpr int KICK_MIN = 50;     // a non-zero kick is at least this many degrees
constexpr float AIMED_KICK_DIVISOR = 3;
constexpr int WAVE_GAME_TYPE = 2;

// Health shows as a whole number, halves to even.
float RoundHalfEven(float value) {
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. Health of 0.6 shows as 1 although
  // it is below the limit of 1 that counts as alive.
  return std::nearbyint(value);
}

// HUD parts are optional, so an empty reference is simply skipped.
void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* target = object.get()) target->SetShown(shown);
}

// A kick angle: a draw of -100..100 where 1..49 become 50 and -49..-1 become -50.
float KickAngle(engine::Random& random) {
  // The upper bound is exclusive, hence the + 1. A draw of 0 stays 0, so an axis can go without a
  // kick.
  int k = random.Range(-KICK_RANGE, KICK_RANGE + 1);
  if (k > 0 && k < KICK_MIN) k = KICK_MIN;
  if (k < 0 && k > -KICK_MIN) k = -KICK_MIN;
  return static_cast<float>(k);
}

// The blocking settings of the weapon in hand. The weapon carries them as it grows; a setting
// it does not declare reads as its default (a weapon that blocks stops half the damage of hits
// from within a facing dot product of 0.45, melee or not, and a hit drops the aim).
struct BlockSettings {
  bool zoomIsBlock = false;
  float blockDefenseAmt = 0.5f;
  float blockCoverage = 0.45f;
  bool onlyBlockMelee = false;
  bool hitCancelsBlock = true;
  std::string blockSound;
  float fireRate = 0;
  // Together with a fireRate of 0 this default reads as a swing long finished, so a weapon without
  // these fields is never held to be in mid-swing.
  double shootStartTime = -16;
};

// Copies a member only if the weapon type has it; otherwise the default in BlockSettings stands.
// The macro expects the names w and settings in scope.
#define QM_BLOCK_READ(name) \
  if constexpr (requires { w.name; }) settings.name = w.name;
// This has to be a template: only there does the compiler discard the branch for a member that W
// lacks instead of rejecting it.
template <class W>
BlockSettings ReadBlock(const W& w) {
  BlockSettings settings;
  QM_BLOCK_READ(zoomIsBlock)
  QM_BLOCK_READ(blockDefenseAmt)
  QM_BLOCK_READ(blockCoverage)
  QM_BLOCK_READ(onlyBlockMelee)
  QM_BLOCK_READ(hitCancelsBlock)
  QM_BLOCK_READ(blockSound)
  QM_BLOCK_READ(fireRate)
  QM_BLOCK_READ(shootStartTime)
  return settings;
}
#undef QM_BLOCK_READ

// Need points rise as the player gets worse off, so high values are the bad ones. A value exactly
// on a limit still takes the milder colour.
engine::Color NeedColor(float value, engine::Color own) {
  if (value <= PlayerCharacter::NEED_YELLOW_ABOVE) return own;
  if (value <= PlayerCharacter::NEED_RED_ABOVE) return HEALTH_WARN_COLOR;
  return engine::Color::Red;
}

}  // namespace

// The strings are the names a visitor sees, and some differ from the members: healthText is
// visited as HealthText. NpcPlayerLink::WriteBool searches by these strings, so renaming one
// silently breaks such writes.
void PlayerCharacter::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("hitPoints", hitPoints);
  v.Field("maximumHitPoints", maximumHitPoints);
  v.Field("showHealth", showHealth);
  v.Field("showAmmo", showAmmo);
  v.Field("showHelpText", showHelpText);
  v.Field("showHpUnderZero", showHpUnderZero);
  v.Field("invulnerable", invulnerable);
  v.Field("regenerateHealth", regenerateHealth);
  v.Field("maxRegenHealth", maxRegenHealth);
  v.Field("healthRegenDelay", healthRegenDelay);
  v.Field("healthRegenRate", healthRegenRate);
  v.Field("timeLastDamaged", timeLastDamaged);
  v.Field("usePlayerHunger", usePlayerHunger);
  v.Field("maxHungerPoints", maxHungerPoints);
  v.Field("hungerInterval", hungerInterval);
  v.Field("hungerPoints", hungerPoints);
  v.Field("lastHungerTime", lastHungerTime);
  v.Field("lastStarveTime", lastStarveTime);
  v.Field("starveInterval", starveInterval);
  v.Field("starveDmgAmt", starveDmgAmt);
  v.Field("usePlayerThirst", usePlayerThirst);
  v.Field("maxThirstPoints", maxThirstPoints);
  v.Field("thirstInterval", thirstInterval);
  v.Field("thirstPoints", thirstPoints);
  v.Field("lastThirstTime", lastThirstTime);
  v.Field("lastThirstDmgTime", lastThirstDmgTime);
  v.Field("thirstDmgInterval", thirstDmgInterval);
  v.Field("thirstDmgAmt", thirstDmgAmt);
  v.Field("gotHitTimer", gotHitTimer);
  v.Field("PainColor", PainColor);
  v.Field("painScreenKickAmt", painScreenKickAmt);
  v.Field("blockParticles", blockParticles);
  v.Field("blockParticlesPos", blockParticlesPos);
  v.Field("restarting", restarting);
  v.Field("painLittle", painLittle);
  v.Field("painBig", painBig);
  v.Field("painDrown", painDrown);
  v.Field("die", die);
  v.Field("dieDrown", dieDrown);
  v.Field("otherfx", otherfx);
  v.Field("hitmarkfx", hitmarkfx);
  v.Field("HealthText", healthText);
  v.Field("HealthText2", healthText2);
  v.Field("healthUiText", healthUiText);
  v.Field("healthUiObj", healthUiObj);
  v.Field("healthUiObjShadow", healthUiObjShadow);
  v.Field("HungerText", hungerText);
  v.Field("HungerText2", hungerText2);
  v.Field("HungerUIText", HungerUIText);
  v.Field("hungerUiObj", hungerUiObj);
  v.Field("hungerUiObjShadow", hungerUiObjShadow);
  v.Field("ThirstText", thirstText);
  v.Field("ThirstText2", thirstText2);
  v.Field("ThirstUIText", ThirstUIText);
  v.Field("thirstUiObj", thirstUiObj);
  v.Field("thirstUiObjShadow", thirstUiObjShadow);
  v.Field("painFadeObj", painFadeObj);
  v.Field("levelLoadFadeObj", levelLoadFadeObj);
  v.Field("helpTextObjects", helpTextObjects);
  v.Field("waveUiObj", waveUiObj);
  v.Field("warmupUiObj", warmupUiObj);
  v.Field("removeTemplateRoot", removeTemplateRoot);
  v.Field("mainCamTransform", mainCamTransform);
  v.Field("WeaponBehaviorComponent", WeaponBehaviorComponent);
  v.Field("zoomed", zoomed);
  v.Field("bulletTimeActive", bulletTimeActive);
  v.Field("dzAiming", dzAiming);
  v.Field("raycastCrosshair", raycastCrosshair);
  v.Field("crosshairEnabled", crosshairEnabled);
  v.Field("crosshairVisibleState", crosshairVisibleState);
  v.Field("crosshairTextureState", crosshairTextureState);
  v.Field("useSwapReticle", useSwapReticle);
  v.Field("aimingReticle", aimingReticle);
  v.Field("hitmarkerReticle", hitmarkerReticle);
  v.Field("pickupReticle", pickupReticle);
  v.Field("swapReticle", swapReticle);
  v.Field("noPickupReticle", noPickupReticle);
  v.Field("pickupTex", pickupTex);
  v.Field("pickupReticleColor", pickupReticleColor);
  v.Field("reticleColor", reticleColor);
  v.Field("hitmarkerColor", hitmarkerColor);
  v.Field("hitTime", hitTime);
  v.Field("hitMarkerState", hitMarkerState);
  v.Field("crosshairUiObj", crosshairUiObj);
  v.Field("hitmarkerUiObj", hitmarkerUiObj);
  v.Field("hitMarker", hitMarker);
  v.Field("rayMask", rayMask);
  v.Field("bulletMask", bulletMask);
  v.Field("reachDistance", reachDistance);
  v.Field("usePressTime", usePressTime);
  v.Field("useReleaseTime", useReleaseTime);
  v.Field("canBackstab", canBackstab);
  v.Field("moveCommandedTime", moveCommandedTime);
  v.Field("weaponSprite", weaponSprite);
  v.Field("amoSprite", amoSprite);
  v.Field("radarSprite", radarSprite);
  v.Field("grenadeSprite", grenadeSprite);
  v.Field("allowBulletTime", allowBulletTime);
  v.Field("bulletTimeSpeed", bulletTimeSpeed);
  v.Field("sloMoMoveSpeed", sloMoMoveSpeed);
  v.Field("bullettimefxstate", bullettimefxstate);
  v.Field("enterBulletTimeFx", enterBulletTimeFx);
  v.Field("exitBulletTimeFx", exitBulletTimeFx);
}

// These names are used as plain strings elsewhere, such as the Die broadcast and the
// ActivateBulletTime routine started by NpcPlayerLink, so they must stay in step with those calls.
void PlayerCharacter::DescribeMethods(MethodTable& m) {
  m.Method("Die", &PlayerCharacter::Die);
  m.Method("RestartMap", &PlayerCharacter::RestartMap);
  m.Method("UpdateHunger", &PlayerCharacter::UpdateHunger);
  m.Method("UpdateThirst", &PlayerCharacter::UpdateThirst);
  m.Method("UpdateHitTime", &PlayerCharacter::UpdateHitTime);
  m.Method("UpdateReticle", &PlayerCharacter::UpdateReticle);
  m.Routine("ActivateBulletTime", &PlayerCharacter::ActivateBulletTime);
}

// ---- set-up ------------------------------------------------------------------------------

SceneObject* PlayerCharacter::Camera() {
  // Prefers a camera below the player to the main one and remembers the result. While nothing is
  // found, each call tries again.
  if (!mainCamTransform) {
    if (auto* cam = GetInChildren<engine::Camera>(true)) {
      mainCamTransform = &cam->object();
    } else if (auto* main = engine::Camera::Main(engine())) {
      mainCamTransform = &main->object();
    }
  }
  return mainCamTransform.get();
}

// Fills only what is still empty, so it can run at creation and again at start without replacing
// references that are already set.
void PlayerCharacter::FindCompanions() {
  if (!InputComponent) InputComponent = Get<InputControl>();
  if (!IronsightsComponent) IronsightsComponent = Get<IronSights>();
  if (!FPSWalkerComponent) FPSWalkerComponent = Get<PlayerMotor>();
  // The camera comes before the weapons because the weapon list is reached through its
  // CameraControl. The look component is expected on the camera's parent.
  if (SceneObject* cam = Camera()) {
    if (!CameraControlComponent) CameraControlComponent = cam->Get<CameraControl>();
    if (Transform* lookObject = cam->transform().parent(); lookObject && !MouseLookComponent)
      MouseLookComponent = lookObject->object().Get<SmoothLook>();
  }
  CameraControl* control = CameraControlComponent.get();
  if (!PlayerWeaponsComponent && control && control->weaponObj)
    PlayerWeaponsComponent = control->weaponObj->Get<PlayerWeapons>();
  if (!PlayerWeaponsComponent) PlayerWeaponsComponent = GetInChildren<PlayerWeapons>(true);
}

// Being const, this searches anew when the reference is empty and does not store what it finds.
IronSights* PlayerCharacter::Sights() const {
  return IronsightsComponent ? IronsightsComponent.get() : Get<IronSights>();
}

void PlayerCharacter::OnCreate() {
  // 1. The player stands at the scene root: its authoring parent gives up its children.
  if (Transform* parent = transform().parent(); parent && removeTemplateRoot) {
    SceneObject& holder = parent->object();
    // A copy of the list, because each Reparent below takes a child out of the parent's own.
    std::vector<Transform*> children = parent->children();
    for (Transform* child : children)
      child->Reparent(nullptr, true);
    // The holder goes only after its children have moved to the root, so that the player is not
    // under it when it is destroyed.
    Destroy(&holder);
  }
  // 2.
  FindCompanions();
  // 3. The pain overlay's colour is the flash colour.
  if (SceneObject* pain = painFadeObj.get()) {
    pain->SetShown(true);
    painFadeComponent = pain->Get<PainFade>();
    if (PainFade* fade = painFadeComponent.get(); fade && fade->Image()) {
      // The image's own colour replaces any PainColor set in the scene. It has to be read here,
      // before a first flash overwrites it.
      PainColor = fade->Image()->color;
    }
    pain->SetShown(false);
  }
  // 5. The NPC registry's object.
  npcManager = engine().FindByName("NPC Manager");
  // 6. Player sounds are heard flat.
  std::vector<engine::SoundSource*> sources = object().GetAll<engine::SoundSource>();
  // The order of the sound sources on the object matters: the first plays pain, block and death
  // sounds, the second is kept as hitmarkfx. Sources found here replace those set in the scene.
  if (!sources.empty()) otherfx = sources[0];
  if (sources.size() > 1) hitmarkfx = sources[1];
  for (engine::SoundSource* source : sources)
    source->positionalBlend = 0;
  // 7.
  clock().SetTimeScale(1);
  initialFixedTime = clock().physicsStep();
  usePressTime = 0;
  useReleaseTime = -8;
  // 8. Shell casings never hit the player or each other; pass-through bodies keep clear of the
  // player, casings, characters and layers 2 and 10.
  layer::SetGameLayerMatrix(engine().Service<engine::PhysicsWorld>());
  // 9. The level fade is wired now; it starts at OnStart, once every object of the scene is in
  // it (the overlay may come later in the file).
  if (SceneObject* shade = levelLoadFadeObj.get()) {
    // The component is kept so that OnStart, Die and RestartMap can drive the fade; each of them
    // copes with its absence.
    levelLoadFadeRef = shade->Get<LevelLoadFade>();
    if (LevelLoadFade* fade = levelLoadFadeRef.get()) fade->overlay = shade;
  }
  // 10.
  for (const Ref<SceneObject>& help : helpTextObjects)
    Show(help, showHelpText);
  // 12. Health HUD.
  if (!healthUiText && healthText) healthUiText = healthText->Get<engine::UiText>();
  // Runs after healthUiText has been looked up, since the colour is written to it.
  ShowHealth();
  if (!showHealth) {
    Show(healthUiObj, false);
    Show(healthUiObjShadow, false);
  }
  // 13. Hunger and thirst HUDs.
  for (HungerText* text : {hungerText.get(), hungerText2.get()})
    if (text) text->value = RoundHalfEven(hungerPoints);
  for (ThirstText* text : {thirstText.get(), thirstText2.get()})
    if (text) text->value = RoundHalfEven(thirstPoints);
  // Regenerate repeats this choice each frame, so the setting can also change during play.
  if (!usePlayerHunger) {
    Show(hungerUiObj, false);
    Show(hungerUiObjShadow, false);
  }
  if (!usePlayerThirst) {
    Show(thirstUiObj, false);
    Show(thirstUiObjShadow, false);
  }
  // 11. The reticle and the hit marker.
  reticle_.SetUp(*this);
  // 14. The wave survival HUD.
  bool waves = engine().prefs().GetInt("Game Type", 0) == WAVE_GAME_TYPE;
  // With no stored game type the default of 0 applies and both wave displays are hidden.
  Show(waveUiObj, waves);
  Show(warmupUiObj, waves);
}

void PlayerCharacter::OnStart() {
  // The camera rig may come later in the scene than the player: what creation missed is here now.
  FindCompanions();
  // The last resort is the main camera's weapon object, which need not belong to the player's own
  // hierarchy.
  if (!PlayerWeaponsComponent) PlayerWeaponsComponent = NpcPlayerLink::Weapons(engine(), &object());
  // The level fades in from black (the fade waits for the scene's first 0.8 s itself).
  if (LevelLoadFade* fade = levelLoadFadeRef.get())
    fade->FadeAndLoadLevel(engine::Color::Black, LEVEL_FADE_IN_SECONDS, true);
}

// ---- damage ------------------------------------------------------------------------------

float PlayerCharacter::FacingDot(glm::vec3 playerPosition, glm::vec3 playerForward,
                                 glm::vec3 attackerPosition) {
  // With a unit forward vector the result is 1 dead ahead, 0 at the side and -1 behind. An
  // attacker 3 units ahead and 4 to the side gives 3 / 5 = 0.6.
  glm::vec3 toAttacker = engine::SafeNormalize(attackerPosition - playerPosition);
  // An attacker at the same position has no direction; -1 treats it as being behind, which the
  // default coverage does not block.
  if (toAttacker == glm::vec3(0, 0, 0)) return -1;
  return glm::dot(toAttacker, playerForward);
}

// Decides whether the aimed weapon stops the hit and, if so, lowers damage in place. All
// conditions are tested before the first effect, so a refusal leaves damage and blockState as they
// were.
bool PlayerCharacter::TryBlock(float& damage, Transform* attacker, bool isMeleeAttack) {
  WeaponBehaviour* held = WeaponBehaviorComponent.get();
  // Damage without an attacker has no direction to defend against and passes in full.
  if (!attacker || !held || !zoomed) return false;
  const BlockSettings weapon = ReadBlock(*held);
  if (!weapon.zoomIsBlock || !(weapon.blockDefenseAmt > 0)) return false;
  if (weapon.onlyBlockMelee && !isMeleeAttack) return false;
  // A weapon that began a swing at 10.0 with a fireRate of 0.5 can block only after 10.5.
  if (!(weapon.shootStartTime + weapon.fireRate < clock().time())) return false;  // mid-swing
  blockAngle = FacingDot(transform().position(), transform().forward(), attacker->position());
  // With the default coverage of 0.45, the 0.6 of the example at FacingDot is blocked and an
  // attacker directly at the side, at 0, is not.
  if (!(blockAngle > weapon.blockCoverage)) return false;

  if (!weapon.blockSound.empty()) PlayOnOtherFx(weapon.blockSound);
  if (SceneObject* burst = blockParticles.get()) {
    SceneObject* cam = Camera();
    CameraControl* control = CameraControlComponent.get();
    glm::vec3 camForward = cam ? cam->transform().forward() : transform().forward();
    glm::vec3 where;
    // In third person the burst is placed from the player's body, half a unit up, as the camera is
    // then away from the player.
    if (control && control->thirdPersonActive) {
      where = transform().position() + camForward * blockParticlesPos + transform().up() * 0.5f;
    } else {
      // The camera's two distances are added so that the burst lies blockParticlesPos beyond them.
      float reach =
          blockParticlesPos + (control ? control->zoomDistance + control->currentDistance : 0.0f);
      glm::vec3 eye = cam ? cam->transform().position() : transform().position();
      where = eye + camForward * reach;
    }
    burst->transform().SetPosition(where);
    for (engine::ParticleSource* system : burst->GetAllInChildren<engine::ParticleSource>()) {
      // Sends out one second's worth of particles at once, rounded to a whole number.
      system->Emit(static_cast<int>(std::lround(system->emissionRate)));
      // With several particle systems the last one visited is kept.
      blockParticleSys = &system->object();
    }
  }
  blockState = true;
  // A defence of 0.5 turns 20 damage into 10. Since damage is a reference, the caller goes on with
  // the reduced amount.
  damage *= 1 - weapon.blockDefenseAmt;
  return true;
}

// Runs one hit from block to possible death. The order matters: health drops before the HUD, the
// sound choice and the death test read it, and blockState is settled before the sound and the kick
// depend on it.
void PlayerCharacter::ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) {
  // 1. A dead player takes no further damage, feedback or death.
  if (hitPoints < 1) {
    // Health below zero is brought back to zero on the next hit, not on the hit that caused it.
    if (!showHpUnderZero) hitPoints = 0;
    return;
  }
  // 2. blockState tells the rest of this hit whether it was blocked.
  blockState = false;
  bool blocked = TryBlock(damage, attacker, isMeleeAttack);
  // 3.
  timeLastDamaged = clock().time();
  // An invulnerable player keeps the health but still gets the flash, sound and kick, and the
  // regeneration delay starts over.
  if (!invulnerable) hitPoints -= damage;
  // 4.-7.
  ShowHealth();
  if (!blocked) PainFlash(PainColor);
  // Damage is the amount left after the block here, for the sound and for the kick.
  PainSound(damage);
  KickCamera(damage);
  // 8. A hit ends the block.
  if (WeaponBehaviour* held = WeaponBehaviorComponent.get(); held && ReadBlock(*held).zoomIsBlock) {
    // This applies to any hit taken with a blocking weapon in hand, blocked or not.
    if (ReadBlock(*held).hitCancelsBlock) {
      // After a blocked hit blockState stays set, so PlayerAim refuses to raise the weapon again
      // until the button is released.
      zoomed = false;
    } else {
      // Cleared so that PlayerAim does not take the block as a reason to end the aim, and the
      // guard stays up.
      blockState = false;
    }
  }
  // 9.
  if (hitPoints < 1) object().Broadcast("Die");
}

void PlayerCharacter::ApplyDamageEmerald(float damage, Transform* attacker, bool isMeleeAttack) {
  ApplyDamage(damage, attacker, isMeleeAttack);
}

void PlayerCharacter::ShowHealth() {
  float shown = RoundHalfEven(hitPoints);
  for (HealthText* text : {healthText.get(), healthText2.get()})
    if (text) text->value = shown;
  engine::UiText* text = healthUiText.get();
  if (!text) return;
  // Colours go by the exact health, not the rounded number. Red is tested first because its range
  // lies inside the yellow one.
  if (hitPoints <= HEALTH_RED_AT) {
    text->color = engine::Color::Red;
  } else if (hitPoints <= HEALTH_YELLOW_AT) {
    text->color = HEALTH_WARN_COLOR;
  } else if (HealthText* own = healthText.get()) {
    // The normal colour is taken from healthText; without that component the text keeps whatever
    // colour it last had.
    text->color = own->textColor;
  }
}

void PlayerCharacter::PainFlash(engine::Color color) {
  painFadeColor = color;
  // The random extra makes repeated flashes differ slightly in strength: 0.95 plus 0.08 is capped
  // at 1.
  painFadeColor.a = std::min(1.0f, color.a + engine().random().Range(0.0f, PAIN_ALPHA_JITTER));
  SceneObject* overlay = painFadeObj.get();
  PainFade* fade = painFadeComponent.get();
  if (!overlay || !fade) return;
  // The overlay must be shown first, because StartFade fails on a hidden one.
  overlay->SetShown(true);
  fade->StartFade(painFadeColor, PAIN_FADE_SECONDS);
}

// At most one pain sound plays per hit, and none before gotHitTimer has passed. Being out of
// breath under water has its own clip, which a block does not silence.
void PlayerCharacter::PainSound(float damage) {
  double now = clock().time();
  bool underWater = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
  bool played = false;
  if (underWater) {
    if (now > gotHitTimer && !painDrown.empty()) {
      PlayOnOtherFx(painDrown);
      played = true;
    }
  } else if (!blockState && now > gotHitTimer && !painBig.empty() && !painLittle.empty()) {
    // The heavy clip answers a hard hit or low remaining health, which already includes this hit.
    // Both clips must be set for either to play.
    PlayOnOtherFx(damage > BIG_PAIN_DAMAGE || hitPoints < BIG_PAIN_HEALTH ? painBig : painLittle);
    played = true;
  }
  // The gap of 0.5 to 0.75 seconds starts only when a sound was played, so a silent hit does not
  // hold back the next one.
  if (played) gotHitTimer = now + engine().random().Range(PAIN_SOUND_GAP_MIN, PAIN_SOUND_GAP_MAX);
}

void PlayerCharacter::KickCamera(float damage) {
  lastKick = 0;
  // In third person there is no kick, and lastKick has already been set to 0 for this hit.
  if (CameraControlComponent && CameraControlComponent->thirdPersonActive) return;
  SceneObject* cam = Camera();
  if (!cam) return;
  float kx = KickAngle(engine().random());
  float ky = KickAngle(engine().random());
  glm::quat current = cam->transform().localRotation();
  // The kick turns pitch and yaw and leaves roll alone. This is the far end of the turn, of which
  // only the share t is carried out.
  glm::quat target = engine::EulerToQuat(engine::QuatToEuler(current) - glm::vec3(kx, ky, 0));
  // With painScreenKickAmt at 10, 20 damage turns the view 0.2 of the way before the limits below.
  // A setting of 0 or less would make the division meaningless, so it takes the full kick.
  float t = painScreenKickAmt > 0 ? damage / (painScreenKickAmt * 10) : MAX_KICK;
  WeaponBehaviour* held = WeaponBehaviorComponent.get();
  // Ordinary aiming cuts the kick to a third. A blocking weapon is left out because its aim is a
  // guard.
  if (zoomed && !(held && ReadBlock(*held).zoomIsBlock)) t /= AIMED_KICK_DIVISOR;
  // Replaces the computed share altogether, so a blocked hit kicks the same whatever its damage.
  if (blockState) t = BLOCKED_KICK;
  t = std::clamp(t, 0.0f, MAX_KICK);
  lastKick = t;
  cam->transform().SetLocalRotation(engine::Slerp(current, target, t));
}

void PlayerCharacter::PlayOnOtherFx(const std::string& clip) {
  engine::SoundSource* source = otherfx.get();
  QM_FAIL_IF(!source, "player", "{}: no audio source for '{}'", object().Path(), clip);
  source->PlayOnce(clip, 1);
}

// ---- healing, hunger and thirst ----------------------------------------------------------

void PlayerCharacter::HealPlayer(float healAmt, bool isHungryThirsty) {
  // The dead are not healed, so neither regeneration nor a pickup can bring the player back.
  if (hitPoints < 1) return;
  // 90 health plus 25 stops at a maximum of 100.
  if (hitPoints + healAmt > maximumHitPoints) {
    hitPoints = maximumHitPoints;
  } else if (healAmt >= 0 || isHungryThirsty) {
    hitPoints += healAmt;
  } else {
    // A negative amount from any other source is damage, with all its feedback.
    ApplyDamage(-healAmt, nullptr, false);
  }
  ShowHealth();
}

// A positive amount makes the player hungrier and a negative one feeds. The result is held between
// 0 and the maximum.
void PlayerCharacter::UpdateHunger(float hungerAmt) {
  if (hitPoints < 1) return;
  hungerPoints = std::max(std::min(hungerPoints + hungerAmt, maxHungerPoints), 0.0f);
  for (HungerText* text : {hungerText.get(), hungerText2.get()})
    if (text) text->value = RoundHalfEven(hungerPoints);
  if (engine::UiText* text = HungerUIText.get())
    text->color = NeedColor(hungerPoints, hungerText ? hungerText->textColor : text->color);
  // Every change restarts the interval, so eating also delays the next hunger point.
  lastHungerTime = clock().time();
}

// Works like UpdateHunger with its own points, texts and timer.
void PlayerCharacter::UpdateThirst(float thirstAmt) {
  if (hitPoints < 1) return;
  thirstPoints = std::max(std::min(thirstPoints + thirstAmt, maxThirstPoints), 0.0f);
  for (ThirstText* text : {thirstText.get(), thirstText2.get()})
    if (text) text->value = RoundHalfEven(thirstPoints);
  if (engine::UiText* text = ThirstUIText.get())
    text->color = NeedColor(thirstPoints, thirstText ? thirstText->textColor : text->color);
  lastThirstTime = clock().time();
}

// The helpers read and write this object's fields, so their order decides what they see: those
// stepped after the aim find this frame's zoomed, and damage from needs has already been applied.
void PlayerCharacter::OnFrame() {
  // 1. and 2.
  UpdateAutoFire(*this);
  slowMotion_.Update(*this);
  // 4.
  Regenerate();
  // 3., 5. and 6.: the aim state from the aim request.
  aim.Update(*this);
  // 7. to 9.
  UpdateHitmarker();
  reticle_.UpdateVisibility(*this);
  reticle_.UpdateAlpha(*this);
  // 10. to 13.
  use_.Update(*this);
}

void PlayerCharacter::OnLateFrame() {
  reticle_.Place(*this);
}

// Only notes the hit; the marker itself is handled when OnFrame next calls UpdateHitmarker.
void PlayerCharacter::UpdateHitTime() {
  hitTime = clock().time();
  hitMarkerState = false;
}

void PlayerCharacter::UpdateHitmarker() {
  reticle_.UpdateHitmarker(*this);
}

void PlayerCharacter::UpdateReticle(bool reticleType) {
  reticle_.UpdateReticle(*this, reticleType);
}

Routine PlayerCharacter::ActivateBulletTime(float duration) {
  // A request during active slow motion is dropped and does not lengthen it.
  if (bulletTimeActive) co_return;
  bulletTimeActive = true;
  const double start = clock().time();
  // Time is checked at intervals, so the effect can outlast duration by about one of them. Die may
  // clear the flag earlier, and this routine then merely clears it again.
  while (clock().time() <= start + duration)
    co_await Seconds(BULLET_TIME_CHECK_SECONDS);
  bulletTimeActive = false;
}

// Heals slowly and then charges hunger and thirst. Regeneration waits healthRegenDelay after the
// last damage, which the two needs also count as.
void PlayerCharacter::Regenerate() {
  double now = clock().time();
  // Regeneration stops at its cap: the last step heals only what is left up to it.
  if (regenerateHealth && hitPoints < maxRegenHealth && now > timeLastDamaged + healthRegenDelay)
    HealPlayer(std::min(healthRegenRate * clock().frameTime(), maxRegenHealth - hitPoints), false);

  if (!usePlayerHunger) {
    Show(hungerUiObj, false);
    Show(hungerUiObjShadow, false);
  } else {
    Show(hungerUiObj, true);
    Show(hungerUiObjShadow, true);
    // UpdateHunger restarts the timer, so this adds one point per interval and not one per frame.
    if (now > lastHungerTime + hungerInterval) UpdateHunger(1);
    // The exact comparison works because UpdateHunger clamps to this same maximum.
    if (hungerPoints == maxHungerPoints && now > lastStarveTime + starveInterval && hitPoints > 0) {
      // The amount is added as it stands, so starveDmgAmt has to be negative to cost health.
      HealPlayer(starveDmgAmt, true);
      PainFlash(PainColor);
      // HealPlayer does not announce a death on this path, so it is done here.
      if (hitPoints < 1) object().Broadcast("Die");
      // Holds regeneration back, so that it does not make up at once for what starving takes.
      timeLastDamaged = now;
      lastStarveTime = now;
    }
  }

  if (!usePlayerThirst) {
    Show(thirstUiObj, false);
    Show(thirstUiObjShadow, false);
  } else {
    Show(thirstUiObj, true);
    Show(thirstUiObjShadow, true);
    if (now > lastThirstTime + thirstInterval) UpdateThirst(1);
    // Thirst has its own timers, so both needs can take health in the same frame.
    if (thirstPoints == maxThirstPoints && now > lastThirstDmgTime + thirstDmgInterval &&
        hitPoints > 0) {
      HealPlayer(thirstDmgAmt, true);
      PainFlash(PainColor);
      if (hitPoints < 1) Die();
      timeLastDamaged = now;
      lastThirstDmgTime = now;
    }
  }
}

// ---- death and restart -------------------------------------------------------------------

void PlayerCharacter::StopMotor() {
  if (PlayerMotor* motor = FPSWalkerComponent.get()) {
    motor->inputX = motor->inputY = 0;
    motor->cancelSprint = true;
  }
}

void PlayerCharacter::Die() {
  // The broadcast reaches every receiver on the player; the player dies once.
  if (died_) return;
  // Set before anything else happens, so a further call during the steps below returns at once.
  died_ = true;
  Log::Debug("player", "player died");
  bulletTimeActive = false;
  bool drowned = FPSWalkerComponent && FPSWalkerComponent->drowning;
  // Drowning is read from the motor at the moment of death and selects the clip.
  const std::string& clip = drowned ? dieDrown : die;
  if (!clip.empty() && otherfx) otherfx->PlayOnce(clip, 1);
  StopMotor();
  // A level fade still in progress is halted before the session takes over.
  if (LevelLoadFade* fade = levelLoadFadeRef.get()) fade->StopFades();
  // This comes last: if there is no session to report to, the player has still been stopped and
  // the sound played.
  QM_FAIL_IF(!session::PlayerDied(), "player", "player died with no session controller");
}

void PlayerCharacter::RestartMap() {
  // A restart during slow motion must not carry the altered time scale into the fade and the new
  // level.
  clock().SetTimeScale(1);
  LevelLoadFade* fade = levelLoadFadeRef.get();
  if (fade) {
    // An earlier fade has to end first, or two would drive the same overlay. The fade then reloads
    // the level itself, which is why only the other branch calls Reload.
    fade->StopFades();
    fade->FadeAndLoadLevel(engine::Color::Black, RESTART_FADE_SECONDS, false);
  } else {
    Log::Debug("player", "{}: no level fade; the level reloads at once", object().Path());
    engine().scenes().Reload();
  }
  restarting = true;
  StopMotor();
  // Ends any firing in progress, so the weapon does not keep shooting while the screen fades.
  if (WeaponBehaviour* held = WeaponBehaviorComponent.get()) {
    if constexpr (requires { held->shooting = false; }) held->shooting = false;
  }
}

QM_REGISTER_COMPONENT(PlayerCharacter)

}  // namespace qm::game

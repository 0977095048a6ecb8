#pragma once
// The first-person player's state, on the player object beside InputControl and PlayerMotor:
// its hit points and everything that changes them. Every source of harm (enemy fire, melee,
// explosions, falls, drowning, zones, the bomb) comes through ApplyDamage; it blocks with a
// blocking weapon, gives pain feedback (red flash, pain sounds, a kick of the camera), and at
// zero broadcasts "Die", which ends the session in game over. Healing, regeneration, hunger and
// thirst, and the restart of the level live here too, with the HUD texts that show them.
//
// Times are scaled seconds of the game clock. A dead player (hitPoints < 1) takes no further
// damage, healing, hunger or thirst, and dies once.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "common/Layers.h"
#include "engine/math/Color.h"
#include "player/PlayerAim.h"
#include "player/PlayerReticle.h"
#include "player/PlayerSlowMotion.h"
#include "player/PlayerUse.h"

namespace qm::engine {
class SoundSource;
class Collider;
class UiImage;
class UiRect;
class UiText;
}  // namespace qm::engine

namespace qm::game {

class CameraControl;
class HealthText;
class HungerText;
class InputControl;
class IronSights;
class LevelLoadFade;
class PainFade;
class PlayerMotor;
class PlayerWeapons;
class SmoothLook;
class ThirstText;
class WeaponBehaviour;

class PlayerCharacter : public Component {
  QM_COMPONENT(PlayerCharacter, Component)
 public:
  static constexpr float PAIN_FADE_SECONDS = 0.75f;
  static constexpr float LEVEL_FADE_IN_SECONDS = 1.5f;
  static constexpr float RESTART_FADE_SECONDS = 1.2f;
  static constexpr float BIG_PAIN_DAMAGE = 30;    // a hit above this hurts loudly
  static constexpr float BIG_PAIN_HEALTH = 40;    // and so does any hit below this health
  static constexpr float HEALTH_RED_AT = 25;      // health text red at or below
  static constexpr float HEALTH_YELLOW_AT = 40;   // yellow at or below
  static constexpr float NEED_YELLOW_ABOVE = 65;  // hunger and thirst texts yellow above
  static constexpr float NEED_RED_ABOVE = 85;     // red above
  static constexpr float MAX_KICK = 0.15f;        // share of the camera kick applied per hit
  static constexpr float BLOCKED_KICK = 0.025f;
  static constexpr float BULLET_TIME_CHECK_SECONDS = 0.1f;

  // --- health
  float hitPoints = 100;
  float maximumHitPoints = 200;  // healing cap
  bool showHealth = true;
  bool showAmmo = true;
  bool showHelpText = true;
  bool showHpUnderZero = true;  // false clamps health to 0 when damage arrives after death
  bool invulnerable = false;    // damage is felt (effects, timers) but health does not drop
  bool regenerateHealth = false;
  float maxRegenHealth = 100;
  float healthRegenDelay = 7;  // seconds after the last damage
  float healthRegenRate = 25;  // health per second
  double timeLastDamaged = 0;
  // --- hunger and thirst
  bool usePlayerHunger = false;
  float maxHungerPoints = 100;
  float hungerInterval = 7;  // seconds per hunger point
  float hungerPoints = 0;    // 0 = fed
  double lastHungerTime = 0;
  double lastStarveTime = 0;
  float starveInterval = 3;
  float starveDmgAmt = -5;
  bool usePlayerThirst = false;
  float maxThirstPoints = 100;
  float thirstInterval = 7;
  float thirstPoints = 0;
  double lastThirstTime = 0;
  double lastThirstDmgTime = 0;
  float thirstDmgInterval = 3;
  float thirstDmgAmt = -5;
  // --- feedback
  double gotHitTimer = -1;  // earliest time of the next pain sound
  engine::Color PainColor{1, 0, 0, 0.5f};
  engine::Color painFadeColor{1, 0, 0, 0.5f};
  float painScreenKickAmt = 0.016f;  // divisor of the camera kick
  bool blockState = false;
  float blockAngle = 0;
  Ref<SceneObject> blockParticles;
  float blockParticlesPos = 0.5f;  // metres in front of the camera
  Ref<SceneObject> blockParticleSys;
  bool restarting = false;
  std::string painLittle, painBig, painDrown, die, dieDrown;  // clips
  Ref<engine::SoundSource> otherfx;
  Ref<engine::SoundSource> hitmarkfx;
  // --- HUD
  Ref<HealthText> healthText;
  Ref<HealthText> healthText2;
  Ref<engine::UiText> healthUiText;
  Ref<SceneObject> healthUiObj;
  Ref<SceneObject> healthUiObjShadow;
  Ref<HungerText> hungerText;
  Ref<HungerText> hungerText2;
  Ref<engine::UiText> HungerUIText;
  Ref<SceneObject> hungerUiObj;
  Ref<SceneObject> hungerUiObjShadow;
  Ref<ThirstText> thirstText;
  Ref<ThirstText> thirstText2;
  Ref<engine::UiText> ThirstUIText;
  Ref<SceneObject> thirstUiObj;
  Ref<SceneObject> thirstUiObjShadow;
  Ref<SceneObject> painFadeObj;
  Ref<PainFade> painFadeComponent;
  Ref<SceneObject> levelLoadFadeObj;
  Ref<LevelLoadFade> levelLoadFadeRef;
  std::vector<Ref<SceneObject>> helpTextObjects;
  Ref<SceneObject> waveUiObj;  // wave survival HUD, shown when "Game Type" is 2
  Ref<SceneObject> warmupUiObj;
  // --- companions
  bool removeTemplateRoot = true;  // the player leaves its authoring parent at creation
  Ref<SceneObject> mainCamTransform;
  Ref<InputControl> InputComponent;
  Ref<IronSights> IronsightsComponent;
  Ref<PlayerMotor> FPSWalkerComponent;
  Ref<PlayerWeapons> PlayerWeaponsComponent;
  Ref<WeaponBehaviour> WeaponBehaviorComponent;  // the weapon in hand
  Ref<SmoothLook> MouseLookComponent;
  Ref<CameraControl> CameraControlComponent;
  Ref<SceneObject> npcManager;  // the scene object "NPC Manager"
  bool zoomed = false;          // aimed down the sights
  PlayerAim aim;                // steps zoomed from the aim request each frame
  bool bulletTimeActive = false;
  float initialFixedTime = 0.02f;
  double usePressTime = 0;
  double useReleaseTime = -8;
  // The share of the camera kick applied by the last hit (0..0.15), for the HUD's tuning.
  float lastKick = 0;
  // --- reticle and hit marker (sprite names and HUD images)
  bool dzAiming = false;          // free aim in force while aimed (the weapon pivot's)
  bool raycastCrosshair = false;  // the reticle sits where the weapon points (the pivot's)
  bool crosshairEnabled = true;
  bool crosshairVisibleState = true;
  bool crosshairTextureState = false;  // the pick-up reticle is shown
  bool useSwapReticle = true;
  std::string aimingReticle = "reticle";
  std::string hitmarkerReticle = "hitMarker";
  std::string pickupReticle = "reticlePickup";
  std::string swapReticle = "reticleSwap";
  std::string noPickupReticle = "reticleNoPickup";
  std::string pickupTex;  // the pick-up reticle chosen this frame
  engine::Color pickupReticleColor = engine::Color::White;
  engine::Color reticleColor = engine::Color::White;
  engine::Color initialReticleColor = engine::Color::White;
  engine::Color hitmarkerColor = engine::Color::White;
  double hitTime = -10;  // the player's last hit on a target
  bool hitMarkerState = false;
  Ref<SceneObject> crosshairUiObj;
  Ref<engine::UiImage> crosshairUiImage;
  Ref<engine::UiRect> crosshairUiRect;
  Ref<SceneObject> hitmarkerUiObj;
  Ref<engine::UiImage> hitmarkerUiImage;
  Ref<engine::UiRect> hitmarkerUiRect;
  glm::vec3 camCrosshairPos{0.5f, 0.5f, 0};  // viewport units
  std::string hitMarker;                     // the hit marker's tick (clip)
  // --- use, pick-up and auto-fire
  int rayMask = layer::AsField(layer::PLAYER_CLIP_MASK);        // the use ray and the reticle's
  int bulletMask = layer::AsField(layer::DEFAULT_BULLET_MASK);  // automatic fire's
  float reachDistance = 2.1f;                                   // metres
  Ref<engine::Collider> hit3;                                   // what automatic fire's ray met
  bool useState = false;
  bool pressButtonUpState = false;
  Ref<engine::Collider> objToPickup;  // what the use ray met when the button went down
  bool pickUpBtnState = true;         // the use button was up in the previous frame
  bool canBackstab = false;
  double moveCommandedTime = -16;
  Ref<SceneObject> AIComponent;             // the NPC under the use ray
  std::string weaponSprite = "iconWeapon";  // the use button's icons
  std::string amoSprite = "iconAmmo";
  std::string radarSprite = "iconRadar";
  std::string grenadeSprite = "btnGrenade";
  // --- slow motion
  bool allowBulletTime = true;
  float bulletTimeSpeed = 0.35f;  // time scale
  float sloMoMoveSpeed = 2;
  bool bullettimefxstate = false;
  std::string enterBulletTimeFx, exitBulletTimeFx;  // clips

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Everything that hurts the player comes through here. attacker may be null.
  void ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack);
  // The message entry of AI packages: damage, attacker and melee flag.
  void ApplyDamageEmerald(float damage, Transform* attacker, bool isMeleeAttack);
  void HealPlayer(float healAmt, bool isHungryThirsty);
  void UpdateHunger(float hungerAmt);
  void UpdateThirst(float thirstAmt);
  // Reached by the broadcast "Die" on the player object (and by thirst directly).
  void Die();
  void RestartMap();
  bool dead() const { return hitPoints < 1; }
  // Slow motion for duration scaled seconds; ignored while it runs already.
  Routine ActivateBulletTime(float duration);
  // The player's shot (or projectile) hurt something: the hit marker shows.
  void UpdateHitTime();
  void UpdateReticle(bool reticleType);
  void UpdateHitmarker();
  // The sights on the player, which the aim, the reticle and the use test read every frame:
  // the one found at creation, else a fresh look on the object.
  IronSights* Sights() const;

  // The facing test of a block: the unit direction to the attacker dotted with the player's
  // forward. An attacker standing at the player's own position has no direction and gives
  // -1, which never blocks.
  static float FacingDot(glm::vec3 playerPosition, glm::vec3 playerForward,
                         glm::vec3 attackerPosition);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  // The input record, sights and motor on the player, the camera control and look of the main
  // camera, and the weapon list; only the ones not found yet are looked for.
  void FindCompanions();
  bool TryBlock(float& damage, Transform* attacker, bool isMeleeAttack);
  // Regeneration, hunger and thirst.
  void Regenerate();
  void ShowHealth();
  void PainFlash(engine::Color color);
  void PainSound(float damage);
  void KickCamera(float damage);
  void PlayOnOtherFx(const std::string& clip);
  void StopMotor();
  SceneObject* Camera();

  bool died_ = false;
  PlayerSlowMotion slowMotion_;
  PlayerReticle reticle_;
  PlayerUse use_;
};

}  // namespace qm::game

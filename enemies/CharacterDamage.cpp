/*
 * Takes damage for an NPC and carries out its death. TakeHit gates the hit and ApplyDamage
 * subtracts it, storing the attack's origin, direction and kind in fields that the death code
 * reads after the Hit is gone. When the points run out, an NPC with at least two rigid bodies
 * becomes a ragdoll: RagDollDie stops the brain and sets ragdollActive, and OnFrame then switches
 * the limbs to physics and drops the gun. With fewer bodies, Die puts a corpse in its place, if
 * one is set, pushes it and destroys the NPC.
 */
#include "enemies/CharacterDamage.h"

#include <glm/geometric.hpp>

#include "common/NpcPlayerLink.h"
#include "enemies/NpcAI.h"
#include "enemies/NpcAttack.h"
#include "enemies/NpcRegistry.h"
#include "enemies/NpcSpawner.h"
#include "enemies/RangeBody.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "engine/ui/UiText.h"
#include "session/GamePrefs.h"
#include "session/SessionEvents.h"

namespace qm::game {

namespace {

constexpr float TURN_RATIO = 0.65f;       // below this share of health a hit turns the NPC
constexpr float BACKSTAB_FACTOR = 32;     // a melee hit from behind
constexpr float FORCE_DELAY = 0.02f;      // seconds: the limbs are physical by then
constexpr float BLAST_DEPTH = 2.5f;       // metres below the blast the push comes from
constexpr float GUN_DROP_AHEAD = 0.45f;   // metres along the NPC's forward
constexpr float CORPSE_PUSH = 10;         // impulse of the replacement body's push
constexpr float PUSH_CAST_RADIUS = 0.2f;  // metres
constexpr float PUSH_CAST_RANGE = 750;    // metres

// The zombie wave controller is the session's; it is reached by name so the NPC body does not
// depend on how the wave controller is built.
void TellWaveController(Engine& engine, const std::string& identity) {
  Component* waves = nullptr;
  engine.ForEachObject(
      [&](SceneObject& object) {
        // The walk goes on over the remaining objects, so this test keeps the first controller
        // found.
        if (!waves) waves = object.GetByTypeName("ZombieWaveController");
      },
      false);
  if (waves) waves->CallMethod("EnemyDie", engine::Arg(identity));
}

// A zero vector comes back as zero instead of being divided by its length, so two points that
// coincide give no push rather than NaN.
glm::vec3 SafeNormalize(glm::vec3 v) {
  float length = glm::length(v);
  return length > 0 ? v / length : glm::vec3(0);
}

}  // namespace

void CharacterDamage::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("onDie", onDie);
  v.Field("AIComponent", AIComponent);
  v.Field("hitPoints", hitPoints);
  v.Field("attackForce", attackForce);
  v.Field("gunItem", gunItem);
  v.Field("gunObj", gunObj);
  v.Field("gunItemRotation", gunItemRotation);
  v.Field("deadReplacement", deadReplacement);
  v.Field("dieSound", dieSound);
  v.Field("notParent", notParent);
  v.Field("removeBody", removeBody);
  v.Field("bodyStayTime", bodyStayTime);
  v.Field("gunStayTime", gunStayTime);
  v.Field("sloMoDeathChance", sloMoDeathChance);
  v.Field("sloMoBackstab", sloMoBackstab);
  v.Field("sloMoDeathTime", sloMoDeathTime);
  v.Field("sloMoBackstabTime", sloMoBackstabTime);
  v.Field("raymask", raymask);
  v.Field("isFriendlyWolf", isFriendlyWolf);
  v.Field("identity", identity);
  v.Field("isBoss", isBoss);
}

void CharacterDamage::OnEnabled() {
  myTransform = &object();
  RemoveBodyComponent = Get<RangeBody>();
  // The remover must not count down while the NPC lives; the death decides.
  if (RangeBody* remover = RemoveBodyComponent.get()) remover->SetEnabled(false);
  if (!AIComponent) AIComponent = Get<NpcAI>();
  // Baseline for the share of health compared with TURN_RATIO; when it is 0, ApplyDamage skips
  // that test and its division.
  initialHitPoints = hitPoints;
  // Cleared first because enabling again would list the bodies twice, and their count decides
  // which death the NPC gets.
  bodies.clear();
  for (engine::RigidBody* body : object().GetAllInChildren<engine::RigidBody>(true))
    bodies.emplace_back(body);
}

// ---- damage ------------------------------------------------------------------------------

bool CharacterDamage::TakeHit(const Hit& hit, SceneObject& struck) {
  // Only the player's direct hits are gated: they need a collider on the characters layer and an
  // enabled brain, the struck object's own when AIComponent is empty. Death disables the brain, so
  // such shots at a dead body are answered false. Explosions and other attackers' hits go on to
  // ApplyDamage, which drops them once the points are gone.
  if (hit.byPlayer && !hit.explosion) {
    NpcAI* brain = AIComponent ? AIComponent.get() : struck.Get<NpcAI>();
    if (struck.layer() != layer::CHARACTERS || !brain || !brain->enabled()) return false;
  }
  ApplyDamage(hit);
  return true;
}

void CharacterDamage::ApplyDamage(const Hit& hit) {
  const float damage = hit.amount;
  const bool isPlayer = hit.byPlayer;
  const bool isExplosion = hit.explosion;
  Transform* attacker = hit.attacker;
  if (hitPoints <= 0) return;  // a dead NPC takes no further damage
  NpcAI* brain = AIComponent.get();
  // Health is measured before this hit is subtracted. From 100 points, a hit of 40 sees a share of
  // 1 and turns nobody; the next one sees 0.6, under 0.65, and can.
  if (brain && !brain->damaged && !brain->huntPlayer && initialHitPoints > 0 &&
      hitPoints / initialHitPoints < TURN_RATIO && attacker && !isExplosion)
    TurnOnAttacker(attacker, isPlayer);

  // The plain damage is tested first, so the factor and the backstab slow motion apply only to a
  // hit the NPC would otherwise survive.
  if (hitPoints - damage <= 0) {
    hitPoints = 0;
  } else if (brain && brain->playerIsBehind && NpcPlayerLink::WieldsMeleeWeapon(engine())) {
    // With 100 points left, a hit of 10 takes 320 and leaves -220, which counts as dead below.
    hitPoints -= damage * BACKSTAB_FACTOR;  // may go below 0
    Log::Debug("npc", "{} backstabbed", object().Path());
    if (sloMoBackstab) NpcPlayerLink::StartBulletTime(engine(), sloMoBackstabTime);
  } else {
    hitPoints -= damage;
  }

  // Kept for the death code: ApplyForce reads these after its delay, and PushCorpse is given no
  // Hit.
  attackerPos2 = hit.from;
  attackDir2 = hit.direction;
  explosionCheck = isExplosion;
  if (brain) brain->attackedTime = clock().time();
  // Past this line hitPoints is 0 or less, so damage dealt by the onDie bindings returns at once
  // and cannot start a second death.
  if (hitPoints > 0) return;

  // Death.
  engine::InvokeBindings(onDie, {}, object().Path() + " onDie");
  if (brain && brain->vocalFx) brain->vocalFx->Stop();
  PayOrReport();
  if (isPlayer && engine().random().Value() <= sloMoDeathChance)
    NpcPlayerLink::StartBulletTime(engine(), sloMoDeathTime);
  if (bodies.size() < 2) {
    Die();
  } else if (!ragdollActive) {
    RagDollDie(hit.part, hit.force);
  }
}

void CharacterDamage::TurnOnAttacker(Transform* attacker, bool isPlayer) {
  NpcAI& brain = *AIComponent;
  if (!isPlayer) {
    NpcAI* other = attacker->object().Get<NpcAI>();
    // Returning with damaged still unset lets a later hit from another attacker turn the NPC.
    if (!other || other->factionNum == brain.factionNum) return;
    brain.target = &attacker->object();
    brain.TargetAIComponent = other;
    brain.targetEyeHeight = other->eyeHeight;
    brain.damaged = true;
    return;
  }
  if (brain.ignoreFriendlyFire) return;
  SceneObject* player = NpcPlayerLink::Player(engine());
  brain.target = player ? player : &attacker->object();
  // A quarter of the capsule's height: 0.5 m for the 2 m assumed when there is no capsule.
  brain.targetEyeHeight = NpcPlayerLink::CapsuleHeight(player) * 0.25f;
  brain.playerAttacked = true;
  // Drops the brain of an earlier NPC target, which would no longer belong to the new target.
  brain.TargetAIComponent.Reset();
  brain.damaged = true;
}

void CharacterDamage::PayOrReport() {
  bool zombies = GamePrefs::GetStringGameKeyValue(GamePrefs::gameModeKey) == "Zombies" &&
                 engine().scenes().activeName() == "GamePlayZombies";
  if (zombies) {
    // Both bounds included: 10..19, a boss 50..99.
    int cash = isBoss ? engine().random().Range(50, 100) : engine().random().Range(10, 20);
    GamePrefs::SetVariableIntegerGameKeyValue(GamePrefs::gameCashKey, cash);
    Log::Debug("npc", "{} pays {} Dollars", object().name, cash);
    // The cash label is found by position, as the second child, so the order of the NPC's children
    // matters.
    if (engine::Transform* label = transform().ChildAt(1)) {
      if (auto* text = label->object().GetInChildren<engine::UiText>(true))
        text->SetText(std::to_string(cash));
      label->object().SetShown(true);
    } else {
      Log::Debug("npc", "{} has no cash label (child 1)", object().Path());
    }
    session::CashChanged();
    return;
  }
  if (isFriendlyWolf || reported_) return;
  // Set before reporting, so one NPC is reported at most once, even when the report fails.
  reported_ = true;
  QM_FAIL_IF(!session::EnemyKilled(transform()), "npc", "{} died with no level to report to",
             object().name);
}

void CharacterDamage::Unregister() {
  NpcAI* brain = AIComponent.get();
  if (!brain) return;
  if (NpcRegistry* registry = brain->NPCRegistryComponent.get()) registry->UnregisterNPC(brain);
  if (brain->spawned) {
    if (NpcSpawner* spawner = brain->NPCSpawnerComponent.get())
      spawner->UnregisterSpawnedNPC(brain);
  }
}

// The dead body runs no routines, fires no more shots and is nobody's target.
void CharacterDamage::StopBrainAndGun() {
  NpcAI* brain = AIComponent.get();
  if (!brain) return;
  if (NpcAttack* gun = brain->NPCAttackComponent.get()) {
    if (engine::MeshView* flash = gun->muzzleFlash.get()) flash->SetEnabled(false);
    gun->SetEnabled(false);
  }
  brain->StopAllRoutines();
  if (brain->agent) {
    brain->agent->Stop();
    brain->agent->SetEnabled(false);
  }
  // Disabled rather than destroyed: OnFrame still reads its animator and colliders when it
  // switches the ragdoll.
  brain->SetEnabled(false);
}

void CharacterDamage::IgnorePlayerCapsule(const std::vector<Ref<engine::Collider>>& colliders) {
  SceneObject* player = NpcPlayerLink::Player(engine());
  engine::Collider* capsule = NpcPlayerLink::Capsule(player);
  if (!player || !player->shownInScene() || !capsule) return;
  auto& world = engine().Service<engine::PhysicsWorld>();
  // Contact is switched off for these pairs alone: the body no longer blocks the player but still
  // meets the floor.
  for (const Ref<engine::Collider>& collider : colliders)
    if (collider && collider.get() != capsule) world.IgnorePair(*collider, *capsule);
}

// ---- ragdoll death -----------------------------------------------------------------------

void CharacterDamage::RagDollDie(engine::RigidBody* hitBody, float bodyForce) {
  TellWaveController(engine(), identity);
  NpcPlayerLink::PlayClipAt(engine(), dieSound, transform().position(), 1, 1, 1, 1, 500);
  Unregister();
  NpcAI* brain = AIComponent.get();
  if (brain && brain->AnimatorComponent) brain->AnimatorComponent->SetEnabled(false);
  ragdollActive = true;
  StopBrainAndGun();
  // Started on this component, not on the brain, whose routines have just been stopped.
  StartRoutine(ApplyForce(hitBody, bodyForce), "ApplyForce");
  if (RangeBody* remover = RemoveBodyComponent.get()) {
    remover->bodyStayTime = bodyStayTime;
    // OnEnabled switched the remover off; with removeBody false it stays off.
    remover->SetEnabled(removeBody);
  }
}

Routine CharacterDamage::ApplyForce(Ref<engine::RigidBody> hitBody, float /*force*/) {
  co_await Seconds(FORCE_DELAY);
  if (!explosionCheck) {
    // The Ref is looked up after the wait, so a part destroyed meanwhile is skipped. A hit without
    // a direction gives a zero impulse.
    if (engine::RigidBody* body = hitBody.get()) body->ApplyImpulse(attackDir2 * attackForce);
    co_return;
  }
  // Lowering the origin tilts the push upwards. For a blast at (0, 0, 0) and an NPC at (3, 0, 0),
  // the origin becomes (0, -2.5, 0) and the direction about (0.77, 0.64, 0).
  glm::vec3 from = attackerPos2 - glm::vec3(0, BLAST_DEPTH, 0);
  glm::vec3 direction = SafeNormalize(transform().position() - from);
  for (const Ref<engine::RigidBody>& ref : bodies) {
    if (engine::RigidBody* body = ref.get())
      body->ApplyImpulse(direction * engine().random().Range(2.5f, 4.5f));
  }
}

// The animated limbs are kinematic while the NPC lives; the frame after a ragdoll death they
// turn physical and the gun drops as a pickup.
void CharacterDamage::OnFrame() {
  if (bodies.size() < 2) return;
  // Animated and standing, as nearly every frame: nothing to switch.
  if (ragdollState && !ragdollActive) return;
  NpcAI* brain = AIComponent.get();
  engine::Animator* animator = brain ? brain->AnimatorComponent.get() : nullptr;
  // ragdollState is true while the limbs are under animation, ragdollActive once a death wants
  // them physical. With both false the limbs have yet to be put under animation. If that follows a
  // ragdoll death, the gun model is shown again and the dropped pickup destroyed.
  if (!ragdollActive && !ragdollState) {
    for (const Ref<engine::RigidBody>& body : bodies)
      if (body) body->SetKinematic(true);
    if (animator) animator->SetEnabled(true);
    if (gunObj) gunObj->SetShown(true);
    if (gunInst) Destroy(gunInst.get());
    ragdollState = true;
    return;
  }
  if (!ragdollActive || !ragdollState) return;
  if (animator) animator->SetEnabled(false);
  // Done before the limbs turn physical, since they may already touch the player and the contact
  // would shove them apart.
  if (brain) IgnorePlayerCapsule(brain->colliders);
  for (const Ref<engine::RigidBody>& body : bodies)
    if (body) body->SetKinematic(false);
  if (SceneObject* gun = gunObj.get()) {
    gun->SetShown(false);
    if (SceneObject* item = gunItem.get()) {
      gunInst = engine().CreateCopy(*item, nullptr, gun->transform().position(),
                                    gun->transform().rotation());
      if (SceneObject* pickup = gunInst.get()) {
        if (auto* pickupCollider = pickup->GetInChildren<engine::Collider>()) {
          auto& world = engine().Service<engine::PhysicsWorld>();
          // The pickup appears where the gun model was, close to the NPC's own colliders, and
          // contact with them would knock it away.
          if (brain)
            for (const Ref<engine::Collider>& collider : brain->colliders)
              if (collider) world.IgnorePair(*collider, *pickupCollider);
        }
        pickup->transform().Rotate(gunItemRotation);
        // Moved along the NPC's forward, not the pickup's, which the rotation above has just
        // changed.
        pickup->transform().SetPosition(pickup->transform().position() +
                                        transform().forward() * GUN_DROP_AHEAD);
        if (gunStayTime > 0) {
          if (Component* weaponPickup = pickup->GetByTypeName("WeaponPickup"))
            weaponPickup->StartRoutine("DestroyWeapon", engine::Arg(gunStayTime));
        }
      }
    } else {
      Log::Debug("npc", "{} has a gun model but no gun pickup template", object().Path());
    }
  }
  // With ragdollActive still set, this makes later frames return early, so the limbs switch and
  // the gun drops only once.
  ragdollState = false;
}

// ---- replacement-body death --------------------------------------------------------------

void CharacterDamage::Die() {
  NpcPlayerLink::PlayClipAt(engine(), dieSound, transform().position(), 1, 1, 1, 1, 500);
  Unregister();
  StopBrainAndGun();
  SceneObject* corpseTemplate = deadReplacement.get();
  if (!corpseTemplate) return;  // the NPC stays where it is, stopped
  RangeBody::ReleaseProjectiles(object());
  deadBody =
      engine().CreateCopy(*corpseTemplate, nullptr, transform().position(), transform().rotation());
  SceneObject* corpse = deadBody.get();
  QM_FAIL_IF(!corpse, "npc", "{}: the corpse could not be made", object().Path());
  // From here the reference means the corpse's remover; the NPC's own goes with the NPC.
  RemoveBodyComponent = corpse->Get<RangeBody>();
  // The pose is copied before PushCorpse, so that its probe and impulses find the limbs where the
  // NPC's were.
  CopyTransformsRecurse(transform(), corpse->transform());
  std::vector<Ref<engine::Collider>> corpseColliders;
  for (engine::Collider* collider : corpse->GetAllInChildren<engine::Collider>(true))
    corpseColliders.emplace_back(collider);
  IgnorePlayerCapsule(corpseColliders);
  PushCorpse(*corpse);
  if (RangeBody* remover = RemoveBodyComponent.get()) {
    remover->bodyStayTime = bodyStayTime;
    remover->SetEnabled(removeBody);
  }
  engine::Transform* parent = transform().parent();
  // With notParent set, the parent object is destroyed in place of the NPC alone, so whatever else
  // hangs under that parent goes too.
  if (notParent && parent) {
    Destroy(&parent->object());
  } else {
    Destroy(&object());
  }
}

void CharacterDamage::PushCorpse(SceneObject& corpse) {
  // A directed hit pushes what a probe along the shot meets; no direction (NPC shots, damage
  // zones) or an explosion skips the probe.
  if (!explosionCheck && glm::length(attackDir2) > 0) {
    auto hit = engine().Service<engine::PhysicsWorld>().SweepSphere(
        attackerPos2, PUSH_CAST_RADIUS, attackDir2, PUSH_CAST_RANGE,
        static_cast<std::uint32_t>(raymask));
    if (hit && hit->body && attackDir2.x != 0) {
      hit->body->ApplyImpulse(attackDir2 * CORPSE_PUSH);
      return;
    }
  }
  glm::vec3 position = transform().position();
  // Also reached when the probe pushed nothing. Without an explosion only a body named exactly
  // "Chest" is pushed, away from the attack's origin; renaming that part leaves the corpse
  // unpushed. In an explosion each body draws its own strength, so the limbs scatter unevenly.
  for (engine::RigidBody* body : corpse.GetAllInChildren<engine::RigidBody>(true)) {
    if (!explosionCheck) {
      if (body->object().name == "Chest")
        body->ApplyImpulse(SafeNormalize(position - attackerPos2) * CORPSE_PUSH);
    } else {
      glm::vec3 from = attackerPos2 - glm::vec3(0, BLAST_DEPTH, 0);
      body->ApplyImpulse(SafeNormalize(position - from) * engine().random().Range(4.5f, 7.5f));
    }
  }
}

// Matches the two hierarchies by name, level by level, and copies world poses. The parent is posed
// before its children because moving it afterwards would carry them along. A corpse part without a
// namesake gets no pose of its own, and nothing below it is visited.
void CharacterDamage::CopyTransformsRecurse(Transform& src, Transform& dst) {
  dst.SetPose(src.position(), src.rotation());
  for (engine::Transform* child : dst.children()) {
    for (engine::Transform* match : src.children()) {
      if (match->object().name == child->object().name) {
        CopyTransformsRecurse(*match, *child);
        // The first namesake wins: if the NPC has two siblings of one name, corpse parts of that
        // name all take the first one's pose.
        break;
      }
    }
  }
}

QM_REGISTER_COMPONENT(CharacterDamage)

}  // namespace qm::game

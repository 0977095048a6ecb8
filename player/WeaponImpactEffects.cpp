/*
 * Shows and sounds what an attack leaves behind: impact particles, bullet marks, tracers or
 * bubbles, and explosions. The tag of the struck object picks a row of a constant table, whose
 * member pointers lead to this instance's own effects and sound lists; marks use a separate tag
 * lookup that yields object pool indices. Impact effects are existing scene objects moved to the
 * hit and burst again, while marks are spawned from the pool. Several fields are working state
 * passed between methods: ImpactEffects must set rotateParticle before BurstAll, and
 * activeParticles_ is a buffer shared by impacts and tracers.
 */
#include "player/WeaponImpactEffects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/Layers.h"
#include "engine/fx/ParticleSource.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "player/CameraControl.h"
#include "player/ObjectPool.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/PooledSoundPlayer.h"
#include "player/SmoothLook.h"
#include "player/WeaponBehaviour.h"

namespace qm::game {

namespace {

using Impact = Ref<SceneObject> WeaponImpactEffects::*;
using Sounds = std::vector<std::string> WeaponImpactEffects::*;

// What a surface shows and plays when it is struck.
struct Surface {
  // A row holds pointers to members, not to objects, so one constexpr table serves every instance;
  // ImpactEffects applies them with this->*.
  std::string_view tag;
  Impact impact;
  bool reAimed;  // the particles leave along the surface normal
  Sounds shot;
  // The Water and Glass rows name the same list here as in shot, so melee hits on them draw from
  // the same sounds.
  Sounds melee;
};

using W = WeaponImpactEffects;

// The surface table, one for every instance; any tag not listed is OTHER_SURFACE.
constexpr std::array<Surface, 7> SURFACES{{
    {"Dirt", &W::dirtImpact, true, &W::defaultImpactSounds, &W::defaultImpactSoundsMelee},
    {"Metal", &W::metalImpact, true, &W::metalImpactSounds, &W::metalImpactSoundsMelee},
    {"Wood", &W::woodImpact, true, &W::woodImpactSounds, &W::woodImpactSoundsMelee},
    {"Water", &W::waterImpact, false, &W::waterImpactSounds, &W::waterImpactSounds},
    {"Glass", &W::glassImpact, false, &W::glassImpactSounds, &W::glassImpactSounds},
    {"Flesh", &W::fleshImpact, false, &W::fleshImpactSounds, &W::fleshImpactSoundsMelee},
    {"Stone", &W::stoneImpact, true, &W::stoneImpactSounds, &W::stoneImpactSoundsMelee},
}};
// Borrows the metal particles but, unlike the Metal row, leaves their directions alone and plays
// the default sounds.
constexpr Surface OTHER_SURFACE{"", &W::metalImpact, false, &W::defaultImpactSounds,
                                &W::defaultImpactSoundsMelee};

// The match is exact, and the reference returned is to static data, so a caller may keep it.
const Surface& SurfaceOf(std::string_view tag) {
  for (const Surface& surface : SURFACES)
    if (surface.tag == tag) return surface;
  return OTHER_SURFACE;
}

// What a mark hangs from, so that it moves with what it was left on: the struck object, or,
// when that is scaled unevenly (a wall box stretched along one side), the nearest object above
// it that is not, since a turned child of an unevenly scaled parent is skewed out of shape.
Transform* MarkHolder(Transform& struck) {
  // The walk starts with the struck object itself and goes up towards the root.
  for (Transform* t = &struck; t; t = t->parent()) {
    const glm::vec3 s = t->worldScale();
    const float most = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    const float least = std::min({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    // Sizes are compared without sign, so a mirrored object still counts as even. A scale of (2,
    // 2, 2) gives 1 and is accepted; (1, 3, 1) gives 0.33 and the walk goes on. Testing most first
    // avoids dividing by zero on an object scaled to nothing.
    if (most > 0 && least / most > 0.99f) return t;
  }
  // Reached when no object up to the root is evenly scaled; BulletMarks hands this null on to
  // Reparent.
  return nullptr;
}

// Flesh and Water also have rows in SURFACES, so they still get particles and sounds, just no
// mark.
constexpr std::array<std::string_view, 5> MARKLESS_TAGS{"NoHitMark", "PickUp", "Flesh", "Usable",
                                                        "Water"};

// The emission rate serves as the number of particles in one burst. It is rounded to the nearest
// whole number, halves away from zero: 2.5 gives 3, and 0.4 gives 0, which asks for no particles.
int RoundedRate(const engine::ParticleSource& p) {
  return static_cast<int>(std::lround(p.emissionRate));
}

}  // namespace

void WeaponImpactEffects::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("PlayerWeaponsComponent", PlayerWeaponsComponent);
  v.Field("WeaponBehaviorComponent", WeaponBehaviorComponent);
  v.Field("FPSWalkerComponent", FPSWalkerComponent);
  v.Field("weaponObj", weaponObj);
  v.Field("dirtImpact", dirtImpact);
  v.Field("metalImpact", metalImpact);
  v.Field("woodImpact", woodImpact);
  v.Field("waterImpact", waterImpact);
  v.Field("glassImpact", glassImpact);
  v.Field("fleshImpact", fleshImpact);
  v.Field("stoneImpact", stoneImpact);
  v.Field("explosion", explosion);
  v.Field("explosionObj", explosionObj);
  v.Field("waterSplash", waterSplash);
  v.Field("rippleEffect", rippleEffect);
  v.Field("bubblesEffect", bubblesEffect);
  v.Field("splashTrail", splashTrail);
  v.Field("impactObjID", impactObjID);
  v.Field("impactObj", impactObj);
  v.Field("npcTracerParticles", npcTracerParticles);
  v.Field("playerTracerParticles", playerTracerParticles);
  v.Field("bubbleParticles", bubbleParticles);
  v.Field("dirtMarksID", dirtMarksID);
  v.Field("metalMarksID", metalMarksID);
  v.Field("woodMarksID", woodMarksID);
  v.Field("glassMarksID", glassMarksID);
  v.Field("stoneMarksID", stoneMarksID);
  v.Field("dirtMarksMeleeID", dirtMarksMeleeID);
  v.Field("metalMarksMeleeID", metalMarksMeleeID);
  v.Field("woodMarksMeleeID", woodMarksMeleeID);
  v.Field("markObjID", markObjID);
  v.Field("defaultImpactSounds", defaultImpactSounds);
  v.Field("metalImpactSounds", metalImpactSounds);
  v.Field("woodImpactSounds", woodImpactSounds);
  v.Field("waterImpactSounds", waterImpactSounds);
  v.Field("glassImpactSounds", glassImpactSounds);
  v.Field("fleshImpactSounds", fleshImpactSounds);
  v.Field("stoneImpactSounds", stoneImpactSounds);
  v.Field("defaultImpactSoundsMelee", defaultImpactSoundsMelee);
  v.Field("metalImpactSoundsMelee", metalImpactSoundsMelee);
  v.Field("woodImpactSoundsMelee", woodImpactSoundsMelee);
  v.Field("fleshImpactSoundsMelee", fleshImpactSoundsMelee);
  v.Field("stoneImpactSoundsMelee", stoneImpactSoundsMelee);
  v.Field("hitSound", hitSound);
  v.Field("hitVolumeAmt", hitVolumeAmt);
  v.Field("partSys", partSys);
  v.Field("tracerParticles", tracerParticles);
  v.Field("numparticles", numparticles);
  v.Field("numParticlesAlive", numParticlesAlive);
  v.Field("rotateParticle", rotateParticle);
  v.Field("randvel", randvel);
}

void WeaponImpactEffects::OnStart() {
  FindCompanions();
}

// weaponObj falls back to this object before it is dereferenced, and RefreshWeapon runs last
// because it reads PlayerWeaponsComponent.
void WeaponImpactEffects::FindCompanions() {
  if (!weaponObj) weaponObj = &object();
  if (!PlayerWeaponsComponent) PlayerWeaponsComponent = weaponObj->Get<PlayerWeapons>();
  SceneObject* player = CameraControl::FindPlayer(engine());
  if (!FPSWalkerComponent && player) FPSWalkerComponent = player->Get<PlayerMotor>();
  if (!look_ && player) look_ = player->GetInChildren<SmoothLook>(true);
  RefreshWeapon();
}

// Run again on each impact, since the current weapon can change after the start. Without a
// PlayerWeapons the reference keeps what it had.
void WeaponImpactEffects::RefreshWeapon() {
  if (PlayerWeapons* weapons = PlayerWeaponsComponent.get())
    WeaponBehaviorComponent = weapons->CurrentWeaponBehaviorComponent;
}

// With no motor the answer is false, so BulletTracers takes the tracer path rather than the
// bubbles.
bool WeaponImpactEffects::HoldingBreath() const {
  const PlayerMotor* motor = FPSWalkerComponent.get();
  return motor && motor->holdingBreath;
}

bool WeaponImpactEffects::ThirdPersonView() const {
  const SmoothLook* look = look_.get();
  return look && look->thirdPerson;
}

// A list whose first entry is empty counts as having no sounds, even if later entries are filled.
// The index relies on Range leaving out its upper bound. The pointer leads into the list itself,
// so it holds only while the list is unchanged.
const std::string* WeaponImpactEffects::RandomEntry(const std::vector<std::string>& list) {
  if (list.empty() || list.front().empty()) return nullptr;
  return &list[static_cast<std::size_t>(
      engine().effectsRandom().Range(0, static_cast<int>(list.size())))];
}

// The weapon is the player's current one, so an NPC's attack must not be scaled by it and gets
// full volume. The projectile count is tested before semiAuto: a weapon with 8 projectiles gets
// 0.2 even when semi-automatic, and a single-projectile one gets 1.0 if semi-automatic or 0.8 if
// not.
float WeaponImpactEffects::ImpactVolume(bool npcAttack, const WeaponBehaviour* weapon) {
  if (npcAttack || !weapon || weapon->meleeActive) return 1.0f;
  if (weapon->projectileCount > 1) return 0.2f;
  return weapon->semiAuto ? 1.0f : 0.8f;
}

// The result says whether a particle effect was found, not whether a sound played: a surface with
// sounds but no effect object still plays one and returns false. A null collider returns before
// anything is changed.
bool WeaponImpactEffects::ImpactEffects(engine::Collider* hitcol, glm::vec3 hitPoint,
                                        bool NpcAttack, bool meleeAttack, glm::vec3 rayNormal) {
  if (!hitcol) return false;
  RefreshWeapon();
  const Surface& surface = SurfaceOf(hitcol->object().tag);
  impactObj = this->*surface.impact;
  rotateParticle = surface.reAimed;
  const std::vector<std::string>& sounds = this->*(meleeAttack ? surface.melee : surface.shot);
  const std::string* sound = RandomEntry(sounds);
  // With no sound to play, hitSound keeps the one from an earlier hit.
  if (sound) hitSound = *sound;

  SceneObject* effect = impactObj.get();
  if (effect) {
    effect->SetShown(true);
    effect->transform().SetPosition(hitPoint);
    BurstAll(*effect, rayNormal);
  }
  hitVolumeAmt = ImpactVolume(NpcAttack, WeaponBehaviorComponent.get());
  if (sound)
    PooledSoundPlayer::PlayClipAt(*sound, hitPoint, hitVolumeAmt, 1, 1, SOUND_MIN_DISTANCE,
                                  SOUND_MAX_DISTANCE);
  return effect != nullptr;
}

void WeaponImpactEffects::BurstAll(SceneObject& effect, glm::vec3 direction) {
  for (engine::ParticleSource* p : effect.GetAllInChildren<engine::ParticleSource>(true)) {
    partSys = p;
    EmitRotatedParticle(*p, direction);
  }
}

// Emits first and corrects afterwards: when rotateParticle is set, the particles just born have
// their velocities replaced by ones along direction. Otherwise they keep what the emitter gave
// them.
void WeaponImpactEffects::EmitRotatedParticle(engine::ParticleSource& p, glm::vec3 direction) {
  numparticles = RoundedRate(p);
  p.Emit(numparticles, engine().effectsRandom());
  if (!rotateParticle) return;
  // The buffer takes every live particle, however many the emitter holds.
  numParticlesAlive = p.GetParticles(activeParticles_);
  // Velocities are stored in the emitter's own space, so a world direction must be converted
  // unless the emitter simulates in world space.
  glm::vec3 along = p.space == engine::ParticleSpace::World
                        ? direction
                        : p.transform().DirectionToLocal(direction);
  engine::Random& random = engine().effectsRandom();
  // Fewer particles may be alive than were asked for, and the smaller count keeps the start index
  // from going below zero. New particles are taken to be at the end of the buffer: with 12 alive
  // after a burst of 5, entries 7 to 11 are changed and older ones fly on as they were.
  const int newest = std::min(numparticles, numParticlesAlive);
  for (int i = numParticlesAlive - newest; i < numParticlesAlive; ++i) {
    // Splits the burst into a slow and a fast group. With startSpeed 4 the slow one gets 0.4 to 4
    // and the fast one 5 to 7, so no particle falls between 4 and 5. The draws are clamped, not
    // rescaled, so values outside the range gather at its ends.
    if (random.Value() > 0.5f)
      randvel = p.startSpeed * std::clamp(random.Value(), 0.1f, 1.0f);
    else
      randvel = p.startSpeed + p.startSpeed * std::clamp(random.Value(), 0.25f, 0.75f);
    activeParticles_[static_cast<std::size_t>(i)].velocity = along * randvel;
  }
  // The changes were made in activeParticles_ and reach the emitter through this call.
  p.SetParticles(activeParticles_);
}

// The indices returned refer to the object pool's registry. Some list is returned for any tag, but
// it can be empty, which BulletMarks takes as no mark.
const std::vector<int>* WeaponImpactEffects::MarksFor(std::string_view tag,
                                                      bool meleeAttack) const {
  if (meleeAttack) {
    if (tag == "Metal") return &metalMarksMeleeID;
    if (tag == "Wood") return &woodMarksMeleeID;
    if (tag == "Glass") return &glassMarksID;
    // Stone has no melee list of its own, so it lands here along with unlisted tags.
    return &dirtMarksMeleeID;
  }
  if (tag == "Metal") return &metalMarksID;
  if (tag == "Wood") return &woodMarksID;
  if (tag == "Glass") return &glassMarksID;
  if (tag == "Stone") return &stoneMarksID;
  return &dirtMarksID;
}

bool WeaponImpactEffects::TakesMark(const SceneObject& object) {
  if (object.layer() == layer::NO_MARKS || object.layer() == layer::CHARACTERS) return false;
  for (std::string_view tag : MARKLESS_TAGS)
    if (object.tag == tag) return false;
  return true;
}

// Checks that can refuse the mark come before the spawn, so no pooled copy is taken for a surface
// that can't show one. The copy is then scaled under the pool, turned to the surface and finally
// hung from what was struck.
void WeaponImpactEffects::BulletMarks(const engine::QueryHit& hit, bool meleeAttack) {
  if (!hit.collider || !hit.object || !TakesMark(*hit.object)) return;
  const std::vector<int>* marks = MarksFor(hit.object->tag, meleeAttack);
  if (!marks || marks->empty()) return;
  engine::Random& random = engine().effectsRandom();
  markObjID = (*marks)[static_cast<std::size_t>(random.Range(0, static_cast<int>(marks->size())))];
  ObjectPool* pool = ObjectPool::instance.get();
  if (!pool) {
    Log::Debug("effects", "{}: no object pool for bullet marks", object().Path());
    return;
  }
  SceneObject* mark =
      pool->SpawnPooledObj(markObjID, hit.point + hit.normal * MARK_LIFT, glm::quat(1, 0, 0, 0));
  if (!mark) return;
  mark->Broadcast("InitializeDecal");
  Transform& t = mark->transform();
  const glm::vec3 normal = engine::SafeNormalize(hit.normal);
  // A copy comes back with whatever scale its last placement gave it: start from the template's.
  glm::vec3 scale{1, 1, 1};
  // markObjID comes from an editable list and may lie outside the registry; the scale then stays
  // at 1.
  if (markObjID >= 0 && markObjID < static_cast<int>(pool->objRegistry.size())) {
    if (SceneObject* prefab = pool->objRegistry[static_cast<std::size_t>(markObjID)].prefab.get())
      scale = prefab->transform().localScale();
  }
  // Hanging the mark from the pool first means its local scale is set against the same parent each
  // time, whatever object held it before.
  t.Reparent(&pool->transform(), true);
  t.SetLocalScale(scale);
  int turn;
  if (meleeAttack) {
    turn = random.Range(-MARK_TURN_MELEE, MARK_TURN_MELEE);
  } else {
    const float grow = random.Range(-MARK_SCALE_JITTER, MARK_SCALE_JITTER);
    // The mark's y axis will point along the surface normal, so the size changes equally on x and
    // z and the thickness stays. A grow of 0.05 on a scale of 1 gives (1.05, 1, 1.05). Melee marks
    // keep the template's size.
    t.SetLocalScale(scale + glm::vec3(grow, 0, grow));
    turn = random.Range(-MARK_TURN_SHOT, MARK_TURN_SHOT);
  }
  const glm::quat faceOut = engine::RotationBetween(glm::vec3(0, 1, 0), normal);
  // The right-hand rotation acts first: the mark's up axis is brought onto the normal, then it is
  // spun about that normal, which keeps it flat on the surface. On a level floor faceOut changes
  // nothing and just the spin remains.
  t.SetRotation(engine::RotationAbout(static_cast<float>(turn), normal) * faceOut);
  t.Reparent(MarkHolder(hit.object->transform()), true);
}

// Breath held by the player switches to bubbles for NPC shots too, since HoldingBreath reads the
// player's motor. In third person the player's shots use the NPC emitter.
void WeaponImpactEffects::BulletTracers(glm::vec3 direction, glm::vec3 position, float tracerDist,
                                        float tracerDistSwim, bool isPlayer) {
  const bool playerEmitter = isPlayer && !ThirdPersonView();
  tracerParticles = playerEmitter ? playerTracerParticles : npcTracerParticles;
  const glm::vec3 along = engine::SafeNormalize(direction);
  if (!HoldingBreath()) {
    engine::ParticleSource* tracer = tracerParticles.get();
    if (!tracer) return;
    tracer->transform().SetPosition(position + direction * tracerDist);
    const int before = tracer->liveCount();
    tracer->Emit(RoundedRate(*tracer), engine().effectsRandom());
    // Nothing was born, for example because the rate rounded to 0. Going on would turn an older
    // particle, or call back() on an empty buffer.
    if (tracer->liveCount() == before) return;
    numParticlesAlive = tracer->GetParticles(activeParticles_);
    glm::vec3 velocity = along * tracer->startSpeed;
    if (tracer->space == engine::ParticleSpace::Local)
      velocity = tracer->transform().DirectionToLocal(velocity);
    // The last entry is taken as the newest particle, the same buffer order that
    // EmitRotatedParticle relies on.
    activeParticles_.back().velocity = velocity;
    tracer->SetParticles(activeParticles_);
    return;
  }
  engine::ParticleSource* bubbles = bubbleParticles.get();
  if (!bubbles) return;
  // The emitter is set back from position against the shot and its z axis turned along it, so no
  // velocities are rewritten afterwards.
  bubbles->transform().SetPose(position - direction * tracerDistSwim,
                               engine::RotationBetween(glm::vec3(0, 0, 1), along));
  bubbles->Emit(RoundedRate(*bubbles), engine().effectsRandom());
}

// Emits directly instead of through BurstAll, so the particles keep their emitters' own directions
// whatever rotateParticle was left at by the last impact.
void WeaponImpactEffects::ExplosionEffect(glm::vec3 position) {
  explosionObj = explosion;
  SceneObject* effect = explosionObj.get();
  if (!effect) return;
  effect->SetShown(true);
  effect->transform().SetPosition(position);
  for (engine::ParticleSource* p : effect->GetAllInChildren<engine::ParticleSource>(true))
    p->Emit(RoundedRate(*p), engine().effectsRandom());
}

QM_REGISTER_COMPONENT(WeaponImpactEffects)

}  // namespace qm::game

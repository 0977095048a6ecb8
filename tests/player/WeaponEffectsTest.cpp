// What hits and shots look and sound like on the weapon rig of the game: impacts by surface,
// bullet marks from the pool, tracers and bubbles, the muzzle flash with its light and smoke.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/NpcPlayerLink.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/fx/ParticleSource.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Light.h"
#include "engine/render/MeshView.h"
#include "player/DecalFader.h"
#include "player/SmoothLook.h"
#include "player/WeaponImpactEffects.h"
#include "tests/player/WeaponRig.h"

namespace qm::game::testing {
namespace {

// First and last of the mark entries in the pool. AllMarksOut counts from one to the other
// inclusive, so the entries between them, such as 6 for wood, are covered as well.
constexpr int DIRT_MARKS = 4;  // the rig's pool entries, as in the gameplay scenes
constexpr int MELEE_MARKS = 8;

// The tests mostly build their hits by hand with HitOn and feed them to the effects, then read
// back what came out: marks from the pool, voices from the mixer, particles from the emitters.
// LoadEffects has to run first, since it loads the rig and fills effects.
class WeaponEffectsTest : public WeaponRigTest {
 protected:
  void LoadEffects() {
    Load();
    for (const char* clip : {"impact_dirt", "impact_metal", "impact_wood", "impact_water",
                             "impact_glass", "impact_flesh", "impact_stone"})
      engine.Service<engine::VoiceMixer>().clips().Add(clip, 0.2);
    effects = engine.FindFirst<WeaponImpactEffects>();
    ASSERT_NE(effects, nullptr);
  }

  // A box of the world to strike, tagged and on a layer.
  engine::Collider& Surface(const std::string& tag, int layerNumber = 0) {
    // Each call adds another box at the same place and leaves the earlier ones standing. Hand-made
    // hits are not affected, as they name their collider; z = 4.5 in them is the near face of a
    // box one unit deep.
    SceneObject& box = engine.CreateObject("Surface " + tag);
    box.tag = tag;
    box.SetLayer(layerNumber);
    box.transform().SetPosition({0, 1, 5});
    return box.Add<engine::Collider>();
  }

  // No ray is cast, so a test can choose a point and a normal that the box itself would not give,
  // such as a slanted one. The collider must outlive the hit, which stores its address.
  engine::QueryHit HitOn(engine::Collider& collider, glm::vec3 point, glm::vec3 normal) {
    engine::QueryHit hit;
    hit.collider = &collider;
    hit.object = &collider.object();
    hit.point = point;
    hit.normal = normal;
    return hit;
  }

  // The copies of a pool entry that are out in the world.
  std::vector<SceneObject*> MarksOut(int entry) {
    std::vector<SceneObject*> out;
    for (const Ref<SceneObject>& copy : ObjectPool::instance->objRegistry[entry].pooledObjs)
      if (copy && copy->selfShown()) out.push_back(copy.get());
    return out;
  }
  int AllMarksOut() {
    int count = 0;
    for (int entry = DIRT_MARKS; entry <= MELEE_MARKS; ++entry)
      count += static_cast<int>(MarksOut(entry).size());
    return count;
  }

  // Takes the last matching voice in the mixer's list, as older voices of the same clip may still
  // be there, and returns null when the clip has none.
  const engine::Voice* LastVoiceOf(const std::string& clip) {
    const engine::Voice* last = nullptr;
    for (const engine::Voice& voice : engine.Service<engine::VoiceMixer>().Voices())
      if (voice.clip == clip) last = &voice;
    return last;
  }

  engine::MeshView* FlashOf(WeaponBehaviour* weapon) { return weapon->FPmuzzleRenderer.get(); }

  WeaponImpactEffects* effects = nullptr;
};

TEST_F(WeaponEffectsTest, EachSurfaceTagShowsItsImpactAimedAlongTheNormalWhereItShouldBe) {
  LoadEffects();
  struct Case {
    const char* tag;
    // A pointer to member names the field in the table; effects->*c.impact then reads it from the
    // loaded rig, so one loop serves the whole table.
    Ref<SceneObject> WeaponImpactEffects::*impact;
    bool reAimed;
    const char* sound;
  };
  const Case cases[] = {
      {"Dirt", &WeaponImpactEffects::dirtImpact, true, "impact_dirt"},
      {"Metal", &WeaponImpactEffects::metalImpact, true, "impact_metal"},
      {"Wood", &WeaponImpactEffects::woodImpact, true, "impact_wood"},
      {"Water", &WeaponImpactEffects::waterImpact, false, "impact_water"},
      {"Glass", &WeaponImpactEffects::glassImpact, false, "impact_glass"},
      {"Flesh", &WeaponImpactEffects::fleshImpact, false, "impact_flesh"},
      {"Stone", &WeaponImpactEffects::stoneImpact, true, "impact_stone"},
      // A tag not in the table: the metal impact, not re-aimed, a default sound.
      {"Concrete", &WeaponImpactEffects::metalImpact, false, "impact_dirt"},
  };
  const glm::vec3 normal{1, 0, 0};  // across the emitters' own forward (+Z)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    engine::Collider& surface = Surface(c.tag);
    const glm::vec3 point{0.5f, 1, 5};
    ASSERT_TRUE(effects->ImpactEffects(&surface, point, false, false, normal));
    SceneObject* impact = (effects->*c.impact).get();
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(effects->impactObj.get(), impact);
    EXPECT_TRUE(impact->selfShown());
    EXPECT_NEAR(glm::distance(impact->transform().position(), point), 0, 1e-5f);
    EXPECT_EQ(effects->rotateParticle, c.reAimed);
    EXPECT_EQ(effects->hitSound, c.sound);
    for (engine::ParticleSource* p : impact->GetAllInChildren<engine::ParticleSource>(true)) {
      ASSERT_GT(p->liveCount(), 0);
      const engine::Particle& newest = p->Particles().back();
      const float along = glm::dot(engine::SafeNormalize(newest.velocity), normal);
      // Re-aimed particles fly along the normal, giving a dot product of 1. The others keep the
      // emitter's own direction, and as the normal lies at right angles to +Z their product stays
      // clearly below 1.
      if (c.reAimed)
        EXPECT_NEAR(along, 1, 1e-4f);
      else
        EXPECT_LT(along, 0.99f);
      // The Metal and Concrete rows share one impact object; particles left over from the first
      // would satisfy the liveCount check of the second.
      p->Clear();
    }
  }
}

TEST_F(WeaponEffectsTest, ImpactSoundsPlayAtTheirWeaponsVolumeBetweenThreeAndFiveHundredMetres) {
  LoadEffects();
  engine::Collider& metal = Surface("Metal");
  struct Case {
    const char* what;
    int weapon;  // held weapon number; -1: an NPC's shot
    bool quickMelee;
    float volume;
  };
  const Case cases[] = {
      {"eight pellets", 12, false, 0.2f}, {"automatic", 6, false, 0.8f},
      {"semi-automatic", 1, false, 1.0f}, {"an NPC's shot", -1, false, 1.0f},
      {"a quick melee", 6, true, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponBehaviour* held = c.weapon >= 0 ? Hold(c.weapon) : Held();
    // The flag is up just for the call. With the rifle in hand it lifts the volume from 0.8 to 1,
    // and clearing it straight after keeps it out of the next row.
    held->meleeActive = c.quickMelee;
    effects->ImpactEffects(&metal, {0, 1, 4.5f}, c.weapon < 0, false, {0, 0, -1});
    held->meleeActive = false;
    EXPECT_FLOAT_EQ(effects->hitVolumeAmt, c.volume);
    const engine::Voice* voice = LastVoiceOf("impact_metal");
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->settings.volume * voice->volumeScale, c.volume);
    EXPECT_FLOAT_EQ(voice->settings.minDistance, 3);
    EXPECT_FLOAT_EQ(voice->settings.maxDistance, 500);
    EXPECT_FLOAT_EQ(voice->settings.positionalBlend, 1);
  }
}

TEST_F(WeaponEffectsTest, SurfacesThatTakeNoMarkStillShowTheirImpact) {
  LoadEffects();
  struct Case {
    const char* tag;
    int layerNumber;
  };
  // The first two rows refuse the mark by layer with an empty tag, the others by tag on layer 0,
  // so the two rules are tested apart.
  const Case cases[] = {{"", 9},      {"", 13},      {"NoHitMark", 0}, {"PickUp", 0},
                        {"Flesh", 0}, {"Usable", 0}, {"Water", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " on layer " + std::to_string(c.layerNumber));
    engine::Collider& surface = Surface(c.tag, c.layerNumber);
    engine::QueryHit hit = HitOn(surface, {0, 1, 4.5f}, {0, 0, -1});
    EXPECT_TRUE(effects->ImpactEffects(hit.collider, hit.point, false, false, hit.normal));
    effects->BulletMarks(hit, false);
    effects->BulletMarks(hit, true);
    EXPECT_EQ(AllMarksOut(), 0);
  }
}

TEST_F(WeaponEffectsTest, AMarkSitsJustOffTheSurfaceFacingOutVariedInSizeAndTurn) {
  LoadEffects();
  engine::Collider& wall = Surface("");
  // Already of length 1, as 0.36 + 0.64 = 1. The slant makes a mark that merely stood upright or
  // faced an axis fail.
  const glm::vec3 normal = engine::SafeNormalize(glm::vec3(0, 0.6f, -0.8f));
  float turnLow = 1000, turnHigh = -1000, growLow = 1000, growHigh = -1000;
  for (int i = 0; i < 60; ++i) {
    engine::QueryHit hit = HitOn(wall, {0.1f * i, 1, 4.5f}, normal);
    effects->BulletMarks(hit, false);
    // The pool hands out the 12 copies in turn and starts over, so shot 12 reuses copy 0; 60 shots
    // go round five times.
    SceneObject* mark = ObjectPool::instance->objRegistry[DIRT_MARKS].pooledObjs[i % 12].get();
    ASSERT_TRUE(mark->selfShown());
    const Transform& t = mark->transform();
    EXPECT_NEAR(glm::distance(t.position(), hit.point + normal * 0.025f), 0, 1e-4f);
    EXPECT_NEAR(glm::dot(t.up(), normal), 1, 1e-4f);
    EXPECT_EQ(t.parent(), &wall.transform());
    const glm::vec3 scale = t.worldScale();
    EXPECT_NEAR(scale.x, scale.z, 1e-4f);
    EXPECT_NEAR(scale.y, 1, 1e-4f);
    growLow = std::min(growLow, scale.x - 1);
    growHigh = std::max(growHigh, scale.x - 1);
    // The forward a mark would have if it were tipped onto the surface and not turned further. The
    // signed angle from it to the real forward, about the normal, is the random turn.
    const glm::vec3 unturned =
        engine::Rotate(engine::RotationBetween({0, 1, 0}, normal), {0, 0, 1});
    const float turn = engine::SignedAngleAbout(unturned, t.forward(), normal);
    EXPECT_NEAR(turn, std::round(turn), 1e-2f) << "whole degrees";
    turnLow = std::min(turnLow, turn);
    turnHigh = std::max(turnHigh, turn);
  }
  EXPECT_GE(growLow, -0.25f);
  EXPECT_LE(growHigh, 0.25f);
  EXPECT_LT(growHigh - growLow, 0.5f + 1e-4f);
  EXPECT_GT(growHigh - growLow, 0.2f) << "the size varies";
  EXPECT_GE(turnLow, -50);
  // The turns are whole degrees from -50 up to but not including 50, so 49 is the highest and 49.5
  // leaves room for rounding.
  EXPECT_LT(turnHigh, 50.0f - 0.5f);
  EXPECT_GT(turnHigh - turnLow, 40) << "the turn varies";

  // Melee marks keep their size and turn up to 70 degrees either way.
  float meleeLow = 1000, meleeHigh = -1000;
  for (int i = 0; i < 40; ++i) {
    effects->BulletMarks(HitOn(wall, {0.1f * i, 2, 4.5f}, {0, 0, -1}), true);
    // The melee entry has 4 copies, again used in turn. The limits further down follow the same
    // pattern as above: whole degrees from -70 to 69.
    SceneObject* mark = ObjectPool::instance->objRegistry[MELEE_MARKS].pooledObjs[i % 4].get();
    EXPECT_NEAR(mark->transform().worldScale().x, 1, 1e-4f);
    const glm::vec3 unturned =
        engine::Rotate(engine::RotationBetween({0, 1, 0}, {0, 0, -1}), {0, 0, 1});
    const float meleeTurn =
        engine::SignedAngleAbout(unturned, mark->transform().forward(), {0, 0, -1});
    meleeLow = std::min(meleeLow, meleeTurn);
    meleeHigh = std::max(meleeHigh, meleeTurn);
  }
  EXPECT_GE(meleeLow, -70);
  EXPECT_LT(meleeHigh, 69.5f);
  EXPECT_GT(meleeHigh - meleeLow, 60);
}

TEST_F(WeaponEffectsTest, AMarkOnAnUnevenlyScaledWallKeepsItsShapeAndMovesWithTheLevel) {
  LoadEffects();
  SceneObject& level = engine.CreateObject("Level");
  engine::Collider& wall = Surface("Stone");
  wall.transform().Reparent(&level.transform(), true);
  // As a child of this wall a mark would be stretched 41 times along x and once along z. It is
  // therefore hung on the wall's parent, the level, and still follows it.
  wall.transform().SetLocalScale({41, 3, 1});
  effects->BulletMarks(HitOn(wall, {0, 1, 4.5f}, {0, 0, -1}), false);
  std::vector<SceneObject*> out = MarksOut(DIRT_MARKS);  // stone takes the dirt marks here
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->transform().parent(), &level.transform());
  const glm::vec3 scale = out[0]->transform().worldScale();
  EXPECT_NEAR(scale.x, scale.z, 1e-4f);
  EXPECT_LE(scale.x, 1.25f + 1e-4f);
}

TEST_F(WeaponEffectsTest, MeleeOnStoneUsesTheDirtMeleeMarksAndEmptyListsShowNothing) {
  LoadEffects();
  engine::Collider& stone = Surface("Stone");
  effects->dirtMarksMeleeID = {MELEE_MARKS};
  effects->BulletMarks(HitOn(stone, {0, 1, 4.5f}, {0, 0, -1}), true);
  EXPECT_EQ(MarksOut(MELEE_MARKS).size(), 1u);

  // Empty mark lists, sound arrays and a missing impact object: nothing, and nothing breaks.
  effects->stoneMarksID.clear();
  effects->stoneImpactSounds.clear();
  effects->stoneImpact = nullptr;
  engine.Service<engine::VoiceMixer>().ClearPlayed();
  // The melee mark from above is still out, so the count is compared with this value and not with
  // 0.
  int before = AllMarksOut();
  engine::QueryHit hit = HitOn(stone, {0, 1, 4.5f}, {0, 0, -1});
  EXPECT_FALSE(effects->ImpactEffects(hit.collider, hit.point, false, false, hit.normal));
  effects->BulletMarks(hit, false);
  EXPECT_EQ(AllMarksOut(), before);
  EXPECT_EQ(LastVoiceOf("impact_stone"), nullptr);
}

TEST_F(WeaponEffectsTest, ARifleShotHitsTheWallWithImpactMarkAndTracerFromThePlayersEmitter) {
  LoadEffects();
  engine::Collider& wall = Surface("Wood");
  wall.size = {4, 4, 0.2f};
  WeaponBehaviour* rifle = Hold(6);
  rifle->useWeaponKick = false;
  Tap();
  EXPECT_EQ(effects->impactObj.get(), effects->woodImpact.get());
  ASSERT_EQ(MarksOut(6).size(), 1u) << "a wood mark";
  // The wall is 0.2 thick around z = 5, so its near face is at 4.9, and the mark sits 0.025 in
  // front of it at 4.875.
  EXPECT_NEAR(MarksOut(6)[0]->transform().position().z, 4.9f - 0.025f, 1e-3f);
  DecalFader* fader = MarksOut(6)[0]->GetInChildren<DecalFader>();
  ASSERT_NE(fader, nullptr);
  EXPECT_GT(fader->startTime, engine.clock().time()) << "placed afresh: it fades later";
  engine::ParticleSource* tracers = effects->playerTracerParticles.get();
  ASSERT_NE(tracers, nullptr);
  EXPECT_EQ(effects->npcTracerParticles->liveCount(), 0);
  // The tracer may have run its course in the frames after the tap: fire once more and look.
  engine.StepSeconds(0.3);
  // One frame of held fire is looked at straight away, before the tracer can run out; the 0.3 s
  // before it let the first one finish.
  input->fireHold = true;
  engine.StepFrame();
  input->fireHold = false;
  ASSERT_EQ(tracers->liveCount(), 1);
  const engine::Particle& tracer = tracers->Particles().back();
  EXPECT_NEAR(glm::dot(engine::SafeNormalize(tracer.velocity), glm::vec3(0, 0, 1)), 1, 1e-3f);
  EXPECT_NEAR(glm::length(tracer.velocity), tracers->startSpeed, 1e-2f);
}

TEST_F(WeaponEffectsTest, TracersComeFromTheNpcEmitterOutOfFirstPersonAndBubblesUnderWater) {
  LoadEffects();
  SmoothLook* look = engine.FindFirst<SmoothLook>();
  engine::ParticleSource* player = effects->playerTracerParticles.get();
  engine::ParticleSource* npc = effects->npcTracerParticles.get();
  engine::ParticleSource* bubbles = effects->bubbleParticles.get();
  ASSERT_TRUE(player && npc && bubbles);
  // An NPC's shot through the NPCs' link to the player's effects.
  Component* link = NpcPlayerLink::WeaponEffects(engine, &this->player->object());
  ASSERT_EQ(link, effects);
  NpcPlayerLink::BulletTracers(link, {1, 0, 0}, {0, 1, 0}, -3, 0, false);
  EXPECT_EQ(npc->liveCount(), 1);
  EXPECT_EQ(player->liveCount(), 0);
  // Origin plus direction times distance: (0, 1, 0) + (1, 0, 0) × -3 = (-3, 1, 0).
  EXPECT_NEAR(glm::distance(npc->transform().position(), glm::vec3(-3, 1, 0)), 0, 1e-4f);
  if (look) {
    look->thirdPerson = true;
    effects->BulletTracers({0, 0, 1}, {0, 1, 0}, 1, 0.5f, true);
    EXPECT_EQ(npc->liveCount(), 2) << "the player's shot in third person";
    look->thirdPerson = false;
  }
  motor->holdingBreath = true;
  effects->BulletTracers({0, 0, 1}, {0, 1, 0}, 1, 0.5f, true);
  EXPECT_EQ(player->liveCount(), 0);
  // Holding the breath swaps the tracer for bubbles: one burst of the rounded emission rate, set
  // 0.5 behind the origin against the shot's direction.
  EXPECT_EQ(bubbles->liveCount(), static_cast<int>(std::lround(bubbles->emissionRate)));
  EXPECT_NEAR(glm::distance(bubbles->transform().position(), glm::vec3(0, 1, -0.5f)), 0, 1e-4f);
  EXPECT_NEAR(glm::dot(bubbles->transform().forward(), glm::vec3(0, 0, 1)), 1, 1e-4f);
}

TEST_F(WeaponEffectsTest, TheParticleBufferHoldsEveryLiveParticleOfABusyEmitter) {
  LoadEffects();
  engine::ParticleSource* debris = effects->dirtImpact->GetInChildren<engine::ParticleSource>(true);
  ASSERT_NE(debris, nullptr);
  debris->emissionRate = 300;
  debris->maxParticles = 1000;
  engine::Collider& dirt = Surface("Dirt");
  effects->ImpactEffects(&dirt, {0, 1, 4.5f}, false, false, {0, 1, 0});
  ASSERT_TRUE(effects->rotateParticle);
  effects->EmitRotatedParticle(*debris, {1, 0, 0});
  // Two bursts of 300: one along +Y from ImpactEffects, one along +X from the direct call.
  // maxParticles at 1000 leaves room for both, and the buffer has to take in the older burst too.
  EXPECT_EQ(debris->liveCount(), 600);
  EXPECT_EQ(static_cast<int>(effects->activeParticles().size()), 600);
  int alongX = 0;
  for (const engine::Particle& p : debris->Particles())
    if (glm::dot(engine::SafeNormalize(p.velocity), glm::vec3(1, 0, 0)) > 0.999f) ++alongX;
  EXPECT_EQ(alongX, 300) << "the newest burst only is re-aimed";
}

TEST_F(WeaponEffectsTest, AnAutomaticFlashFadesWithinEightyMillisecondsAndItsLightHoldsThenDims) {
  LoadEffects();
  WeaponBehaviour* rifle = Hold(6);
  rifle->useWeaponKick = false;
  engine::MeshView* flash = FlashOf(rifle);
  engine::Light* light = rifle->muzzleLightComponent.get();
  ASSERT_TRUE(flash && light);
  EXPECT_FALSE(flash->object().selfShown()) << "hidden until the first shot";
  EXPECT_FALSE(light->enabled());
  EXPECT_FLOAT_EQ(rifle->muzzleFlashReduction, 6.5f);
  input->fireHold = true;
  engine.StepFrame();
  input->fireHold = false;
  ASSERT_TRUE(flash->object().selfShown());
  const float alpha = flash->material().color.a;
  // The flash starts with an alpha of 0.4 to 0.5 and loses 6.5 per second. One frame takes 6.5 /
  // 60 = 0.108, so 0.292 is the lowest value here, and 0.5 / 6.5 = 0.077 s explains the 0.08 s
  // below.
  EXPECT_GE(alpha, 0.4f - 6.5f / 60 - 1e-4f);  // one frame's fade may have run after the shot
  EXPECT_LE(alpha, 0.5f);
  EXPECT_TRUE(light->enabled());
  EXPECT_FLOAT_EQ(light->intensity, 8);
  engine.StepSeconds(0.08);
  EXPECT_FALSE(flash->object().selfShown()) << "gone within 0.08 s";
  EXPECT_FLOAT_EQ(light->intensity, 8) << "the light holds 0.1 s";
  engine.StepSeconds(0.05);
  EXPECT_LT(light->intensity, 8);
  // Once the hold is over the light loses 100 per second, at most 5 in this 0.05 s, so it stays
  // above 3. The full 8 takes 0.08 s, which the next 0.1 s covers.
  EXPECT_GT(light->intensity, 8 - 100 * 0.05f - 1e-3f);
  engine.StepSeconds(0.1);
  EXPECT_FALSE(light->enabled());

  WeaponBehaviour* shotgun = Hold(12);
  // At 2 per second an alpha of 0.5 lasts 0.25 s and one of 0.4 lasts 0.2 s, so the flash is still
  // there after 0.1 s.
  EXPECT_FLOAT_EQ(shotgun->muzzleFlashReduction, 2);
  Tap();
  engine.StepSeconds(0.1);
  EXPECT_TRUE(FlashOf(shotgun)->object().selfShown()) << "a shotgun's flash lasts up to 0.25 s";
  WeaponBehaviour* pistol = Hold(1);
  EXPECT_FLOAT_EQ(pistol->muzzleFlashReduction, 3.5f);
}

TEST_F(WeaponEffectsTest, UnderWaterTheFlashTakesTheWaterColourWithoutLightOrSmoke) {
  LoadEffects();
  WeaponBehaviour* rifle = Hold(6);
  motor->holdingBreath = true;
  // The routine is started directly, without a shot, and holdingBreath is set before it. The
  // checks follow with no frame step, so the flash is already up when StartRoutine returns.
  rifle->StartRoutine(rifle->MuzzFlash(), "MuzzFlash");
  engine::MeshView* flash = FlashOf(rifle);
  ASSERT_TRUE(flash->object().selfShown());
  const engine::Color water = weapons->waterMuzzleFlashColor;
  EXPECT_FLOAT_EQ(flash->material().color.r, water.r);
  EXPECT_FLOAT_EQ(flash->material().color.b, water.b);
  EXPECT_FALSE(rifle->muzzleLightComponent->enabled());
  EXPECT_EQ(rifle->muzzleSmokeParticles->GetInChildren<engine::ParticleSource>(true)->liveCount(),
            0);
}

TEST_F(WeaponEffectsTest, WithBarrelSmokeShotsAtZeroEachShotFindingNoneStartsBarrelSmoke) {
  LoadEffects();
  WeaponBehaviour* rifle = Hold(6);
  rifle->useWeaponKick = false;
  ASSERT_EQ(rifle->barrelSmokeShots, 0);
  Tap();
  EXPECT_TRUE(rifle->barrelSmokeActive);
  engine::ParticleSource* smoke =
      rifle->barrelSmokeParticles->GetInChildren<engine::ParticleSource>(true);
  engine.StepSeconds(0.3);
  EXPECT_EQ(smoke->liveCount(), 0) << "it waits 0.45 s";
  // Together with the first wait this makes 0.6 s, past the 0.45 s delay. Another 0.5 s later the
  // routine is over, and the next shot finds none running.
  engine.StepSeconds(0.3);
  EXPECT_GT(smoke->liveCount(), 0);
  engine.StepSeconds(0.5);
  EXPECT_FALSE(rifle->barrelSmokeActive);
  Tap();
  EXPECT_TRUE(rifle->barrelSmokeActive) << "the next shot starts it again";
}

}  // namespace
}  // namespace qm::game::testing

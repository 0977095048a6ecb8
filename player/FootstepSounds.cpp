/*
 * Each call of FootstepSfx checks that the player can make a step sound, chooses a clip list from
 * his stance or the ground, and plays one random clip from it. Ground is resolved by object tag,
 * or on terrain by the strongest texture layer, and either way yields a list with its volume. Pick
 * stores the choice in footStepClip and volumeAmt, which outlive the call so that ground without
 * clips can repeat the previous sound. The motor must keep materialType and onTerrain current,
 * because they are read here without a check of their age.
 */
#include "player/FootstepSounds.h"

#include <string_view>

#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/terrain/Terrain.h"
#include "player/CameraControl.h"
#include "player/InputControl.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"

namespace qm::game {

using namespace std::string_view_literals;

void FootstepSounds::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("playerObj", playerObj);
  v.Field("dirtTerrainIndex1", dirtTerrainIndex1);
  v.Field("dirtTerrainIndex2", dirtTerrainIndex2);
  v.Field("dirtTerrainIndex3", dirtTerrainIndex3);
  v.Field("stoneTerrainIndex1", stoneTerrainIndex1);
  v.Field("stoneTerrainIndex2", stoneTerrainIndex2);
  v.Field("stoneTerrainIndex3", stoneTerrainIndex3);
  v.Field("grassTerrainIndex1", grassTerrainIndex1);
  v.Field("grassTerrainIndex2", grassTerrainIndex2);
  v.Field("grassTerrainIndex3", grassTerrainIndex3);
  v.Field("gravelTerrainIndex1", gravelTerrainIndex1);
  v.Field("gravelTerrainIndex2", gravelTerrainIndex2);
  v.Field("gravelTerrainIndex3", gravelTerrainIndex3);
  v.Field("sandTerrainIndex1", sandTerrainIndex1);
  v.Field("sandTerrainIndex2", sandTerrainIndex2);
  v.Field("sandTerrainIndex3", sandTerrainIndex3);
  v.Field("dirtSteps", dirtSteps);
  v.Field("stoneSteps", stoneSteps);
  v.Field("grassSteps", grassSteps);
  v.Field("gravelSteps", gravelSteps);
  v.Field("sandSteps", sandSteps);
  v.Field("defaultSteps", defaultSteps);
  v.Field("woodSteps", woodSteps);
  v.Field("metalSteps", metalSteps);
  v.Field("waterSounds", waterSounds);
  v.Field("climbSounds", climbSounds);
  v.Field("proneSteps", proneSteps);
  v.Field("foliageRustles", foliageRustles);
  v.Field("dirtStepVol", dirtStepVol);
  v.Field("stoneStepVol", stoneStepVol);
  v.Field("grassStepVol", grassStepVol);
  v.Field("gravelStepVol", gravelStepVol);
  v.Field("sandStepVol", sandStepVol);
  v.Field("defaultStepVol", defaultStepVol);
  v.Field("woodStepVol", woodStepVol);
  v.Field("metalStepVol", metalStepVol);
  v.Field("waterSoundVol", waterSoundVol);
  v.Field("climbSoundVol", climbSoundVol);
  v.Field("proneStepVol", proneStepVol);
  v.Field("foliageRustleVol", foliageRustleVol);
  v.Field("dirtLand", dirtLand);
  v.Field("metalLand", metalLand);
  v.Field("woodLand", woodLand);
  v.Field("waterLand", waterLand);
  v.Field("stoneLand", stoneLand);
}

void FootstepSounds::DescribeMethods(MethodTable& m) {
  m.Method("FootstepSfx", &FootstepSounds::FootstepSfx);
}

// Fills only the references that are still empty, so it is cheap to repeat and keeps values set
// elsewhere. It runs at start and again on each step, which picks up a player or component that
// appears late.
void FootstepSounds::FindCompanions() {
  if (!playerObj) playerObj = CameraControl::FindPlayer(engine());
  if (!playerObj) return;
  if (!FPSWalkerComponent) FPSWalkerComponent = playerObj->Get<PlayerMotor>();
  if (!FPSPlayerComponent) FPSPlayerComponent = playerObj->Get<PlayerCharacter>();
  if (!InputComponent) InputComponent = playerObj->Get<InputControl>();
}

void FootstepSounds::OnStart() {
  FindCompanions();
  if (playerObj && !aSource) {
    // The source goes on the player object, not on this one. A source assigned beforehand is used
    // as it is.
    engine::SoundSource& source = playerObj->Add<engine::SoundSource>();
    source.playOnEnable = false;
    source.positionalBlend = 0;
    aSource = &source;
  }
  if (engine::Terrain* active = engine::Terrain::Active(engine())) {
    terrain = active;
    terrainPos = active->corner();
  }
}

std::vector<float> FootstepSounds::GetTexturesAtPoint(glm::vec3 WorldPos) {
  engine::Terrain* t = terrain ? terrain.get() : engine::Terrain::Active(engine());
  // No terrain gives an empty list, which GetTerrainTextureIndex turns into layer 0.
  if (!t) return {};
  // The cell is the terrain's own clamped cell, so points at or past the far edge
  // read the edge cell instead of outside the map.
  return t->LayerWeightsAt(WorldPos);
}

int FootstepSounds::GetTerrainTextureIndex(glm::vec3 WorldPos) {
  const std::vector<float> weights = GetTexturesAtPoint(WorldPos);
  int best = 0;
  float bestWeight = 0;
  for (int i = 0; i < static_cast<int>(weights.size()); ++i) {
    // The strict comparison keeps the first of equal weights: 0.2, 0.5, 0.5 gives layer 1.
    if (weights[i] > bestWeight) {
      bestWeight = weights[i];
      best = i;
    }
  }
  return best;
}

// Returns a reference to a field, so it must not be kept longer than this component lives.
const std::string& FootstepSounds::LandingClipFor(const std::string& tag) const {
  // The motor asks every physics step: as views, a tag of another length is told apart by its
  // length alone.
  const std::string_view surface = tag;
  if (surface == "Water"sv) return waterLand;
  if (surface == "Wood"sv) return woodLand;
  if (surface == "Metal"sv) return metalLand;
  if (surface == "Stone"sv) return stoneLand;
  return dirtLand;
}

// The result is never null and volume is always written: a tag outside the table, or one in
// different case, gets the default list. The pointer leads to a field of this component, so the
// list is not copied.
const std::vector<std::string>* FootstepSounds::ListForTag(const std::string& tag,
                                                           float& volume) const {
  struct Surface {
    const char* tag;
    const std::vector<std::string>* list;
    float volume;
  };
  // Built anew on each call because it copies the volumes; a volume changed in play therefore
  // counts from the next step.
  const Surface table[] = {
      {"Wood", &woodSteps, woodStepVol},   {"Metal", &metalSteps, metalStepVol},
      {"Dirt", &dirtSteps, dirtStepVol},   {"Stone", &stoneSteps, stoneStepVol},
      {"Sand", &sandSteps, sandStepVol},   {"Gravel", &gravelSteps, gravelStepVol},
      {"Grass", &grassSteps, grassStepVol}};
  for (const Surface& s : table) {
    if (tag == s.tag) {
      volume = s.volume;
      return s.list;
    }
  }
  volume = defaultStepVol;
  return &defaultSteps;
}

const std::vector<std::string>* FootstepSounds::ListForTerrainLayer(int layer,
                                                                    float& volume) const {
  struct Surface {
    int a, b, c;
    const std::vector<std::string>* list;
    float volume;
  };
  // Tested in this order: a layer listed for two surfaces counts as the first.
  const Surface table[] = {
      {dirtTerrainIndex1, dirtTerrainIndex2, dirtTerrainIndex3, &dirtSteps, dirtStepVol},
      {stoneTerrainIndex1, stoneTerrainIndex2, stoneTerrainIndex3, &stoneSteps, stoneStepVol},
      {grassTerrainIndex1, grassTerrainIndex2, grassTerrainIndex3, &grassSteps, grassStepVol},
      {gravelTerrainIndex1, gravelTerrainIndex2, gravelTerrainIndex3, &gravelSteps, gravelStepVol},
      {sandTerrainIndex1, sandTerrainIndex2, sandTerrainIndex3, &sandSteps, sandStepVol}};
  // With the default indices, layer 0 is listed in all five rows and counts as dirt, while layer 2
  // is in none and gets the default steps. The unused value -1 cannot match, since the layers
  // passed in start at 0.
  for (const Surface& s : table) {
    if (layer == s.a || layer == s.b || layer == s.c) {
      volume = s.volume;
      return s.list;
    }
  }
  volume = defaultStepVol;
  return &defaultSteps;
}

bool FootstepSounds::Pick(const std::vector<std::string>& list, float volume) {
  // On an empty list the previous clip and volume stay untouched; FootstepSfx relies on that to
  // repeat the last step.
  if (list.empty()) return false;
  footStepClip =
      list[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(list.size())))];
  volumeAmt = volume;
  return true;
}

void FootstepSounds::FootstepSfx() {
  FindCompanions();
  PlayerMotor* motor = FPSWalkerComponent.get();
  InputControl* input = InputComponent.get();
  if (!motor || !input) return;
  // A player with 1 hit point or less makes no steps. Without a character component this check is
  // skipped.
  if (FPSPlayerComponent && FPSPlayerComponent->hitPoints <= 1) return;
  if (input->moveX == 0 && input->moveY == 0) return;
  // The order decides when several states hold: crawling wins over climbing, and climbing over
  // water. These three branches also skip the grounded and landing checks, which apply only to
  // walking.
  if (motor->prone) {
    if (!Pick(proneSteps, proneStepVol)) return;
  } else if (motor->climbing) {
    // The empty list is ruled out here, so the result of Pick below can be ignored.
    if (climbSounds.empty() || motor->noClimbingSfx) return;
    Pick(climbSounds, climbSoundVol);
  } else if (motor->inWater) {
    // Holding the breath halves the volume, for example from 0.8 to 0.4.
    if (!Pick(waterSounds, motor->holdingBreath ? waterSoundVol * 0.5f : waterSoundVol)) return;
  } else {
    // After a landing at 12.0 steps stay silent until 12.3, so they do not sound over the landing
    // clip.
    if (!motor->grounded || clock().time() - motor->landStartTime < LANDING_QUIET_SECONDS) return;
    engine::Terrain* active = engine::Terrain::Active(engine());
    float volume = 1;
    const std::vector<std::string>* list = nullptr;
    // The tag is used only off the terrain. If onTerrain is set but no terrain is active, list
    // stays null and the fallback below takes over.
    if (!onTerrain) {
      list = ListForTag(materialType, volume);
    } else if (active) {
      // Samples the terrain at this object's own position, not at playerObj.
      terrainIndex = GetTerrainTextureIndex(transform().position());
      list = ListForTerrainLayer(terrainIndex, volume);
    }
    // An empty list (or terrain steps with no terrain) repeats the last step.
    if (!list || !Pick(*list, volume)) {
      // Before the first successful pick there is nothing to repeat. Later the old volumeAmt is
      // reused with the old clip, which may come from any list, such as water or climbing.
      if (footStepClip.empty()) return;
    }
  }
  if (!aSource) return;
  // One source serves all steps, so clip and volume must both be set before Play.
  aSource->clip = footStepClip;
  aSource->volume = volumeAmt;
  aSource->Play();
  ++stepsPlayed;
}

QM_REGISTER_COMPONENT(FootstepSounds)

}  // namespace qm::game

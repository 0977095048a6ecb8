#pragma once
// The player's step sounds, on the camera object (the parent of the main camera). Each call of
// FootstepSfx plays one step chosen by what the player stands on: the tag of the ground object
// (written by the motor), or the strongest texture layer of the terrain under the player;
// climbing, wading and crawling have their own lists. It also holds the landing clips the motor
// plays and the water entry clip of the water zone.
//
// The motor paces the steps: it calls FootstepSfx once per stride walked on the ground.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class SoundSource;
class Terrain;
}  // namespace qm::engine

namespace qm::game {

class InputControl;
class PlayerCharacter;
class PlayerMotor;

class FootstepSounds : public Component {
  QM_COMPONENT(FootstepSounds, Component)
 public:
  static constexpr float LANDING_QUIET_SECONDS = 0.3f;  // no step this soon after a landing

  Ref<PlayerMotor> FPSWalkerComponent;
  Ref<PlayerCharacter> FPSPlayerComponent;
  Ref<InputControl> InputComponent;
  Ref<SceneObject> playerObj;
  std::string materialType;  // tag of the ground under the player (the motor writes it)
  bool onTerrain = false;    // the player stands on the terrain (the motor writes it)
  float volumeAmt = 1;       // volume of the chosen clip
  std::string footStepClip;  // last chosen clip
  int terrainIndex = 0;      // strongest terrain layer at the last step
  // Terrain layers that count as each surface; -1 is unused.
  int dirtTerrainIndex1 = 0, dirtTerrainIndex2 = -1, dirtTerrainIndex3 = -1;
  int stoneTerrainIndex1 = 0, stoneTerrainIndex2 = -1, stoneTerrainIndex3 = -1;
  int grassTerrainIndex1 = 0, grassTerrainIndex2 = -1, grassTerrainIndex3 = -1;
  int gravelTerrainIndex1 = 0, gravelTerrainIndex2 = -1, gravelTerrainIndex3 = -1;
  int sandTerrainIndex1 = 0, sandTerrainIndex2 = -1, sandTerrainIndex3 = -1;
  std::vector<std::string> dirtSteps, stoneSteps, grassSteps, gravelSteps, sandSteps, defaultSteps,
      woodSteps, metalSteps, waterSounds, climbSounds, proneSteps, foliageRustles;
  float dirtStepVol = 1, stoneStepVol = 1, grassStepVol = 1, gravelStepVol = 1, sandStepVol = 1,
        defaultStepVol = 1, woodStepVol = 1, metalStepVol = 1, waterSoundVol = 1, climbSoundVol = 1,
        proneStepVol = 1, foliageRustleVol = 1;
  // Landing and splash clips used by the motor and the water zone.
  std::string dirtLand, metalLand, woodLand, waterLand, stoneLand;
  Ref<engine::SoundSource> aSource;  // flat source on the player, added at start
  Ref<engine::Terrain> terrain;
  glm::vec3 terrainPos{0, 0, 0};
  int stepsPlayed = 0;  // steps that made a sound since start

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Plays one step (or nothing: standing still, dead, airborne, just landed, empty lists).
  void FootstepSfx();
  // The layer with the largest weight at the point; the lower index on a tie; 0 when all are 0.
  int GetTerrainTextureIndex(glm::vec3 WorldPos);
  // The layer weights of the one alpha-map cell under the point.
  std::vector<float> GetTexturesAtPoint(glm::vec3 WorldPos);
  // The landing clip for a ground tag ("Water", "Dirt", "Wood", "Metal", "Stone"; else dirt).
  const std::string& LandingClipFor(const std::string& tag) const;

 protected:
  void OnStart() override;

 private:
  void FindCompanions();
  // The list (and its volume) for a ground tag or a terrain layer.
  const std::vector<std::string>* ListForTag(const std::string& tag, float& volume) const;
  const std::vector<std::string>* ListForTerrainLayer(int layer, float& volume) const;
  bool Pick(const std::vector<std::string>& list, float volume);
};

}  // namespace qm::game

#pragma once
// Keeps the player near the world origin, where float positions are fine-grained: once the
// player is more than `threshold` metres out, the whole world moves back by the player's
// position in one late frame. Root objects (except the full-screen fade's layer 14) move, so
// their physics bodies follow; live world-space particles move; the active navigation
// surface's world offset moves with them, so agents keep walking to where they were going;
// with refreshTerrain the terrain is told to refresh. Nothing shifts while the game is paused,
// though the time of the check is still recorded (the camera snaps its eye point after it).
#include <vector>

#include "common/GameCommon.h"
#include "engine/fx/Particle.h"

namespace qm::game {

class WorldRecenter : public Component {
  QM_COMPONENT(WorldRecenter, Component)
 public:
  static constexpr int FRAME_PRIORITY = 100;  // after every other late update

  std::vector<Ref<SceneObject>> objects;  // the roots moved by the last shift
  float threshold = 700;                  // metres from the origin
  bool refreshTerrain = true;
  double worldRecenterTime = -10;  // scaled seconds of the last shift
  std::vector<engine::Particle> emitterParticles;
  int numParticlesAlive = 0;
  int shifts = 0;  // shifts done since start

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnLateFrame() override;

 private:
  void Shift(glm::vec3 offset);
};

}  // namespace qm::game

#pragma once
// A pooled shell casing. The weapon places it at its eject point under the weapon and calls
// InitializeShell, which spins it, keeps it with the weapon for the weapon list's parent time
// (shorter in slow motion and in free aim) and then lets it go into the world with the
// player's motion. Its first collision plays one of its sounds at its position; after the
// weapon's shellDuration it goes back to the pool. Times are scaled seconds.
#include <string>
#include <vector>

#include "common/GameCommon.h"

namespace qm::game {

class PlayerMotor;
class PlayerWeapons;

class ShellEjector : public Component {
  QM_COMPONENT(ShellEjector, Component)
 public:
  static constexpr float MAX_SPIN = 100;  // radians per second

  std::vector<std::string> shellSounds;
  int poolIndex = 0;  // the pool entry it came from (set by the weapon)
  float shellRotateUp = 0.25f;
  float shellRotateSide = 0.25f;
  float shellDuration = 5;
  double RemoveTime = 0;
  bool soundState = false;   // its collision sound has played
  bool parentState = false;  // still under the weapon
  Ref<SceneObject> playerObj;
  Ref<PlayerWeapons> PlayerWeaponsComponent;
  Ref<PlayerMotor> FPSWalkerComponent;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void InitializeShell();
  Routine ReleaseShell();
  void OnContactBegin(const engine::Contact& contact) override;

 protected:
  void OnFrame() override;
};

}  // namespace qm::game

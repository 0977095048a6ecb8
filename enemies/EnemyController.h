#pragma once
// The stand-alone hit-scan enemy: the EnemyBase core (hit points, shot, grenade, flash, death)
// with its own firing rhythm, a repeating "fireAtPlayer", and up to two motions on the same
// object instead of a role: side steps between two positions alternating with bursts of fire
// (EnemyStrafeMotion), or one run to a point when it notices the player (EnemyRunToPoints).
// The session and the player's weapons reach it as an EnemyBase.
#include "enemies/EnemyBase.h"

namespace qm::game {

class EnemyRunToPoints;
class EnemyStrafeMotion;

class EnemyController : public EnemyBase {
  QM_COMPONENT(EnemyController, EnemyBase)
 public:
  float fireDurationMin = 1, fireDurationMax = 1.5f;  // seconds of a firing stop
  float moveDurationMin = 1.5f, moveDurationMax = 2;  // seconds of a strafe leg
  Ref<EnemyStrafeMotion> enemyMovement;
  bool cantMove = false;  // never strafes: fires in place
  Ref<EnemyRunToPoints> enemyRunning;
  bool isRunning = false;

  static constexpr float FIRST_STOP_MIN = 1.5f, FIRST_STOP_MAX = 2;  // seconds after noticing
  static constexpr float STOP_FIRST_SHOT = 0.3f;                     // seconds into a firing stop
  static constexpr float FLASH_ONSET_MAX = 1.5f;                     // seconds

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void startFiringAfterLocking();
  void stopAndFire();
  void startMovingAgain();
  void stopRunningAndAim();

 protected:
  void OnEnabled() override;
  void OnFrame() override;

  void StartCycle() override;
  void StopCycleForDeath() override;
  void StopCycleForFlash() override;
  void ResumeAfterFlash() override;
  void BeforeFlashShows() override;
  void AfterDeath() override { target = nullptr; }
  bool ShowsShotOnAnyHit() const override { return isAboveGround; }
  bool TurnsAwayWhenFlashed() const override { return false; }
  float FlashOnsetMaxSeconds() const override { return FLASH_ONSET_MAX; }

 private:
  void StopMotions();
};

}  // namespace qm::game

#pragma once
// The squad's yard (campaign level 12) of the real gameplay scene, stepped headless: a Ranger,
// a Chief, a Commandor and a Soldier holding the line ahead of the player's start, a patroller
// walking between two points behind them and a rocket man at the far end. The player plays on
// the HUD: the briefing's start button, the crouch button (crouched, the rifle's line meets
// the soldiers' bodies) and the fire button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "enemies/EnemyHitZone.h"
#include "enemies/EnemySoldierAI.h"
#include "enemies/HomingProjectile.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"
#include "player/PlayerCharacter.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {

// Every squad bullet alive at the end of each frame, with the frame it was first seen in.
class BulletLog : public engine::Component {
  QM_COMPONENT(BulletLog, engine::Component)
 public:
  static constexpr int FRAME_PRIORITY = 1000;  // after the soldiers have fired
  struct Shot {
    Ref<SceneObject> bullet;
    Ref<SceneObject> shooter;
    std::int64_t frame = 0;
    glm::vec3 from{0};    // where it was first seen (before its first move)
    glm::vec3 muzzle{0};  // where its shooter's muzzle was then
    glm::quat rotation{1, 0, 0, 0};
  };
  std::vector<Shot> shots;

 protected:
  void OnFrame() override {
    for (HomingProjectile* bullet : engine().FindAll<HomingProjectile>()) {
      bool known = false;
      for (const Shot& shot : shots)
        known = known || shot.bullet.get() == &bullet->object();
      if (known) continue;
      auto* shooter = bullet->shooter ? bullet->shooter->Get<EnemySoldierAI>() : nullptr;
      shots.push_back(
          {&bullet->object(), bullet->shooter, clock().frame(), bullet->transform().position(),
           shooter && shooter->bulletSpawnPoint ? shooter->bulletSpawnPoint->transform().position()
                                                : glm::vec3(0),
           bullet->transform().rotation()});
    }
  }
};

class SquadLevelTest : public SessionTest {
 protected:
  static constexpr int SQUAD_LEVEL = 12;
  static constexpr double FRAME = 1.0 / 60;
  inline static const std::vector<std::string> SQUAD = {"Ranger",  "Chief",     "Commandor",
                                                        "Soldier", "Patroller", "RocketLauncher"};

  // The level up to its first frame, the briefing still showing.
  void Enter() {
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    StartLevel(levelNumber);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->object().name, LevelName());
    bullets = &level->object().Add<BulletLog>();
  }
  // The level with the HUD up, after the briefing's start button.
  void Begin() {
    Enter();
    ASSERT_TRUE(StepUntil([&] { return Shown(ui->startMissionBtn); }, 10));
    Tap(*ui->startMissionBtn);
    ASSERT_TRUE(StepUntil([&] { return Shown(ui->hudParent); }, 2));
  }
  // Begin, then down on one knee with the crouch button: the rifle's line meets bodies.
  void BeginCrouched() {
    Begin();
    Tap(Hud("CrouchButton"));
    engine.StepSeconds(0.5);
  }

  SceneObject& Hud(std::string_view control) {
    SceneObject* found = engine.FindByPath("Canvas/HUD/Controls/" + std::string(control));
    EXPECT_NE(found, nullptr) << control;
    return *found;
  }
  // One round of the rifle through the fire button, then a few frames for it to land.
  void FireOnce() {
    Tap(Hud("ShootButton"));
    engine.StepFrames(4);
  }
  // The fire button tapped until the condition holds; false if it never did.
  bool FireUntil(const std::function<bool()>& condition, int maxRounds) {
    for (int round = 0; round < maxRounds; ++round) {
      if (condition()) return true;
      FireOnce();
      if (round % 25 == 24) {
        Tap(Hud("ReloadButton"));
        engine.StepSeconds(3);
      }
    }
    return condition();
  }
  void ReleaseDebugAlert() {
    engine::Input& input = engine.Service<engine::Input>();
    input.SetVirtualButton("DebugAlert", true);
    engine.StepFrame();
    input.SetVirtualButton("DebugAlert", false);
    engine.StepFrame();
  }

  std::string LevelName() const { return "Level" + std::to_string(levelNumber); }
  SceneObject* Find(std::string_view name) {
    return engine.FindByPath("Levels/" + LevelName() + "/" + std::string(name));
  }
  EnemySoldierAI& Soldier(std::string_view name) {
    SceneObject* object = Find(name);
    EXPECT_NE(object, nullptr) << name;
    EnemySoldierAI* soldier = object ? object->Get<EnemySoldierAI>() : nullptr;
    EXPECT_NE(soldier, nullptr) << name;
    return *soldier;
  }
  // A hit on one of the soldier's body parts, as a blast or a weapon brings it.
  static void HitZone(EnemySoldierAI& soldier, std::string_view part, float amount) {
    Transform* zone = soldier.transform().FindChild(part);
    ASSERT_NE(zone, nullptr) << part;
    EnemyHitZone* receiver = zone->object().Get<EnemyHitZone>();
    ASSERT_NE(receiver, nullptr) << part;
    receiver->ApplyDamage(Hit{.amount = amount,
                              .direction = {0, 0, 1},
                              .from = {0, 1.7f, -8},
                              .head = zone->object().tag == "EnemyHead"});
  }
  // A soldier (not a squad member) taken out of play: far off, never set up.
  void SendAway(std::string_view name) {
    SceneObject* object = Find(name);
    ASSERT_NE(object, nullptr) << name;
    object->SetShown(false);
  }

  // What a flashbang does to a soldier it blinds: a call by name.
  static void MakeFlash(EnemySoldierAI& soldier) { soldier.CallMethod("MakeEnemyFlash"); }

  static bool Alerted(const EnemySoldierAI& soldier) {
    return soldier.RunningRoutineCount() > 0 && !soldier.canAlertOther;
  }
  static bool Bool(const EnemySoldierAI& soldier, const char* parameter) {
    return soldier.Anim && soldier.Anim->GetBool(parameter);
  }
  static float Float(const EnemySoldierAI& soldier, const char* parameter) {
    return soldier.Anim ? soldier.Anim->GetFloat(parameter) : -1;
  }
  float PlayerHealth() const { return gc->fpsPlayer->Get<PlayerCharacter>()->hitPoints; }
  glm::vec3 AimTarget() {
    SceneObject* target = engine.FindByTag("target");
    EXPECT_NE(target, nullptr);
    return target ? target->transform().position() : glm::vec3(0);
  }
  int ShotsBy(const EnemySoldierAI& soldier) const {
    int count = 0;
    for (const BulletLog::Shot& shot : bullets->shots)
      count += shot.shooter.get() == &soldier.object();
    return count;
  }

  // Steps frames until the condition holds (checked after each frame); false if it never did.
  bool StepUntil(const std::function<bool()>& condition, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += FRAME) {
      if (condition()) return true;
      engine.StepFrame();
    }
    return condition();
  }

  int levelNumber = SQUAD_LEVEL;
  BulletLog* bullets = nullptr;
};

}  // namespace qm::game::testing

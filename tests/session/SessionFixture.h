#pragma once
// The gameplay scene as the game starts it, stepped headless: a fresh engine (memory
// preferences), the start-up scene's persistent objects, then campaign level N of the real
// GamePlay scene. The ad and analytics SDKs are the engine's in-process stand-ins, which record
// what the game asked of them; every interstitial chance passes its gate, so each armed one
// shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/CharacterDamage.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/input/Input.h"
#include "engine/platform/AdUnitSdk.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/PlacementVideoSdk.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "services/AdMediator.h"
#include "services/AnalyticsSession.h"
#include "session/GameController.h"
#include "session/GamePrefs.h"
#include "session/GameStart.h"
#include "session/GameplayUI.h"
#include "session/Globals.h"
#include "session/LevelController.h"
#include "session/ObjectiveCompletePanel.h"

namespace qm::game::testing {

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() { Globals::Reset(); }
  ~SessionTest() override { Globals::Reset(); }

  // The persistent objects, started.
  void StartUp() {
    ASSERT_TRUE(engine.scenes().Load(STARTUP_SCENE));
    ASSERT_TRUE(AdMediator::Instance);
    ASSERT_TRUE(AnalyticsSession::Instance);
    ASSERT_TRUE(StartPersistentObjects(engine));
    AdMediator::s_showInterstitial = 99;
  }

  // Interstitials shown so far, by either network (each shows 0.5 s of real time after the
  // screen asked), and those asked for: shown, or armed and waiting for their time.
  int InterstitialsShown() {
    return engine.Service<engine::AdUnitSdk>().Count("show interstitial") +
           engine.Service<engine::PlacementVideoSdk>().Count("show video");
  }
  int InterstitialsAsked() {
    AdMediator* mediator = AdMediator::Instance.get();
    return InterstitialsShown() + (mediator && mediator->interstitialArmed() ? 1 : 0);
  }

  // Level n of the campaign, as the main menu starts it; stepped to its first frame.
  void StartLevel(int n) {
    StartUp();
    ASSERT_TRUE(StartCampaignLevel(engine, n));
    gc = GameController::instance.get();
    ASSERT_NE(gc, nullptr);
    ui = gc->ui.get();
    ASSERT_NE(ui, nullptr);
    level = gc->level.get();
    engine.StepFrame();
  }

  // Player-made kills of the level's NPCs in file order, through their damage entry.
  void KillEnemies(int count) {
    ASSERT_NE(level, nullptr);
    std::vector<CharacterDamage*> alive;
    for (CharacterDamage* npc : level->object().GetAllInChildren<CharacterDamage>())
      if (!npc->dead()) alive.push_back(npc);
    ASSERT_GE(static_cast<int>(alive.size()), count) << "not enough NPCs left on the level";
    for (int i = 0; i < count; ++i)
      alive[static_cast<std::size_t>(i)]->ApplyDamage(Hit{.amount = 1000,
                                                          .direction = {0, 0, 1},
                                                          .attacker = &gc->fpsPlayer->transform(),
                                                          .byPlayer = true});
  }
  void HeadShotKills(int count) {
    for (int i = 0; i < count; ++i)
      gc->AddHeadShot();
    KillEnemies(count);
  }

  // A finger down on the control and up again a frame later.
  void Tap(SceneObject& control) {
    engine::UiRect* rect = control.Get<engine::UiRect>();
    ASSERT_NE(rect, nullptr) << control.Path();
    engine::Input& fingers = engine.Service<engine::Input>();
    fingers.FingerDown(TAP_FINGER, rect->ScreenRect().center());
    engine.StepFrame();
    fingers.FingerUp(TAP_FINGER);
    engine.StepFrame();
  }
  static constexpr int TAP_FINGER = 4;

  std::string Text(const Ref<engine::UiText>& text) const { return text ? text->text : "<none>"; }
  bool Shown(const Ref<SceneObject>& object) const { return object && object->shownInScene(); }
  int Dollars() { return engine.prefs().GetInt("Dollars", 0); }
  int LevelsCleared() { return engine.prefs().GetInt("LevelsCleared", 0); }

  // The bomb level after a blast the player survived: every NPC took the explosion's damage,
  // the completion panel follows 2 s later with the game frozen, "LevelsCleared" rises, and no
  // Dollars, ad or analytics completion go out.
  void ExpectBombLevelClearedByTheBlast() {
    EXPECT_EQ(level->enemiesKilled, 3);
    for (CharacterDamage* npc : level->object().GetAllInChildren<CharacterDamage>())
      EXPECT_TRUE(npc->dead()) << npc->object().Path();
    engine.StepSeconds(1.9);
    EXPECT_FALSE(Shown(ui->plantBombCompletedParent));
    engine.StepSeconds(0.1);
    EXPECT_TRUE(Shown(ui->plantBombCompletedParent));
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0);
    EXPECT_EQ(LevelsCleared(), 5);
    EXPECT_EQ(Dollars(), 300);
    EXPECT_EQ(InterstitialsAsked(), 0);
    EXPECT_EQ(analytics.events(), std::vector<std::string>{"begin normal_lv_5"});
  }

  Engine engine;
  engine::AnalyticsSdk& analytics = engine.Service<engine::AnalyticsSdk>();
  GameController* gc = nullptr;
  GameplayUI* ui = nullptr;
  LevelController* level = nullptr;
};

}  // namespace qm::game::testing

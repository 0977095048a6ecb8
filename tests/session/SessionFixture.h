#pragma once
// The gameplay scene as the game starts it, stepped headless: a fresh engine (memory
// preferences), the start-up scene's persistent objects, then campaign level N of the real
// GamePlay scene. Recorders stand in for the ad network and the analytics SDK.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/CharacterDamage.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Preferences.h"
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

class RecordingAdNetwork : public AdNetwork {
 public:
  std::vector<float> interstitials;  // the delay of each request
  int rewardVideos = 0;
  void ShowInterstitial(float delaySeconds) override { interstitials.push_back(delaySeconds); }
  bool ShowRewardVideo(std::function<void(bool)>) override {
    ++rewardVideos;
    return false;
  }
};

class RecordingAnalytics : public AnalyticsSdk {
 public:
  std::vector<std::string> events;  // "begin normal_lv_1", "completed ...", "failed ... none"
  int sessionsStarted = 0;
  int sessionsEnded = 0;
  void StartSession(const std::string&, const std::string&) override { ++sessionsStarted; }
  void EndSession() override { ++sessionsEnded; }
  std::string DeviceId() override { return "test-device"; }
  void SetAccount(const std::string&) override {}
  void MissionBegin(const std::string& id) override { events.push_back("begin " + id); }
  void MissionCompleted(const std::string& id) override { events.push_back("completed " + id); }
  void MissionFailed(const std::string& id, const std::string& cause) override {
    events.push_back("failed " + id + " " + cause);
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : events)
      n += e == event;
    return n;
  }
};

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() { Globals::Reset(); }
  ~SessionTest() override { Globals::Reset(); }

  // The persistent objects, with the recorders installed before anything starts.
  void StartUp() {
    ASSERT_TRUE(engine.scenes().Load(STARTUP_SCENE));
    ASSERT_TRUE(AdMediator::instance);
    ASSERT_TRUE(AnalyticsSession::Instance);
    AdMediator::instance->SetNetwork(ads);
    AnalyticsSession::Instance->SetSdk(analytics);
    ASSERT_TRUE(StartPersistentObjects(engine));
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
      alive[static_cast<std::size_t>(i)]->ApplyDamage(
          1000, {0, 0, 1}, {0, 0, 0}, &gc->fpsPlayer->transform(), true, false, nullptr, 0);
  }
  void HeadShotKills(int count) {
    for (int i = 0; i < count; ++i)
      gc->AddHeadShot();
    KillEnemies(count);
  }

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
    EXPECT_TRUE(ads->interstitials.empty());
    EXPECT_EQ(analytics->events, std::vector<std::string>{"begin normal_lv_5"});
  }

  Engine engine;
  std::shared_ptr<RecordingAdNetwork> ads = std::make_shared<RecordingAdNetwork>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  GameController* gc = nullptr;
  GameplayUI* ui = nullptr;
  LevelController* level = nullptr;
};

}  // namespace qm::game::testing

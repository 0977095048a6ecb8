#pragma once
// The menus as the game runs them, stepped headless: a fresh engine (memory preferences unless
// a data folder is given), the start-up scene with recorders in place of the ad network and the
// analytics SDK, then the main menu reached through the start-up screen's play button. Every
// step a player takes is a tap on a button by its object path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputInjection.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiText.h"
#include "menus/MainMenuController.h"
#include "menus/WeaponStoreManager.h"
#include "services/AdMediator.h"
#include "services/AnalyticsSession.h"
#include "session/GameStart.h"
#include "session/Globals.h"

namespace qm::game::testing {

class MenuAdNetwork : public AdNetwork {
 public:
  std::vector<float> interstitials;  // the delay of each request
  bool videoReady = true;
  bool videoFinishes = true;
  int rewardVideos = 0;
  void ShowInterstitial(float delaySeconds) override { interstitials.push_back(delaySeconds); }
  bool ShowRewardVideo(std::function<void(bool)> callback) override {
    if (!videoReady) return false;
    ++rewardVideos;
    callback(videoFinishes);
    return true;
  }
};

class MenuAnalytics : public AnalyticsSdk {
 public:
  std::vector<std::string> begins;
  void StartSession(const std::string&, const std::string&) override {}
  void EndSession() override {}
  std::string DeviceId() override { return "test-device"; }
  void SetAccount(const std::string&) override {}
  void MissionBegin(const std::string& id) override { begins.push_back(id); }
  void MissionCompleted(const std::string&) override {}
  void MissionFailed(const std::string&, const std::string&) override {}
};

class MenuTest : public ::testing::Test {
 protected:
  explicit MenuTest(engine::EngineConfig config = {}) : engine(std::move(config)) {
    Globals::Reset();
  }
  ~MenuTest() override { Globals::Reset(); }

  // The start-up scene, its persistent objects started, waiting for play.
  void Launch() {
    ASSERT_TRUE(engine.scenes().Load(STARTUP_SCENE));
    ASSERT_TRUE(AdMediator::instance);
    ASSERT_TRUE(AnalyticsSession::Instance);
    AdMediator::instance->SetNetwork(ads);
    AnalyticsSession::Instance->SetSdk(analytics);
    engine.StepFrame();
  }
  // Play on the start-up screen, then frames until the main menu has replaced it.
  void OpenMainMenu() {
    Launch();
    Tap("Canvas/PlayButton");
    StepUntil([&] { return engine.scenes().activeName() == "MainMenu"; }, 5);
    ASSERT_EQ(engine.scenes().activeName(), "MainMenu");
    engine.StepFrame();
    menu = engine.FindFirst<MainMenuController>(true);
    store = engine.FindFirst<WeaponStoreManager>(true);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(store, nullptr);
  }
  // The main menu on screen (2 s after it came up).
  void ShowMainMenu() {
    OpenMainMenu();
    engine.StepSeconds(MainMenuController::MENU_DELAY);
    ASSERT_TRUE(Shown("Canvas/MainMenu/Play"));
  }

  // A finger down and up on the element; the click lands when it lifts, two frames later.
  void Tap(std::string_view path) {
    ASSERT_TRUE(engine::InputInjection::TapUi(engine, path)) << path;
    engine.StepFrames(2);
  }
  template <class Pred>
  void StepUntil(Pred pred, double limitSeconds) {
    const double start = engine.clock().time();
    while (!pred() && engine.clock().time() - start < limitSeconds)
      engine.StepFrame();
  }
  SceneObject* Find(std::string_view path) { return engine.FindByPath(path); }
  bool Shown(std::string_view path) {
    SceneObject* o = Find(path);
    return o && o->shownInScene();
  }
  std::string Text(std::string_view path) {
    SceneObject* o = Find(path);
    auto* text = o ? o->GetInChildren<engine::UiText>(true) : nullptr;
    return text ? text->text : "<none>";
  }
  int Dollars() { return engine.prefs().GetInt("Dollars", 0); }

  Engine engine;
  std::shared_ptr<MenuAdNetwork> ads = std::make_shared<MenuAdNetwork>();
  std::shared_ptr<MenuAnalytics> analytics = std::make_shared<MenuAnalytics>();
  MainMenuController* menu = nullptr;
  WeaponStoreManager* store = nullptr;
};

}  // namespace qm::game::testing

#pragma once
// The menus as the game runs them, stepped headless: a fresh engine (memory preferences), the
// start-up scene with the engine's recording stand-ins for the ad and analytics SDKs (every
// interstitial chance passes its gate), then the main menu reached through the start-up
// screen's play button. Every step a player takes is a tap on a button by its object path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/controls/InputInjection.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/platform/AdUnitSdk.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/PlacementVideoSdk.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiText.h"
#include "menus/MainMenuController.h"
#include "menus/MainMenuPopup.h"
#include "menus/WeaponStoreManager.h"
#include "services/AdMediator.h"
#include "services/AnalyticsSession.h"
#include "session/GameStart.h"
#include "session/Globals.h"

namespace qm::game::testing {

class MenuTest : public ::testing::Test {
 protected:
  // Each test is a fresh run of the game: its launch count is read again.
  MenuTest() {
    Globals::Reset();
    MainMenuPopup::sCounter = 0;
  }
  ~MenuTest() override { Globals::Reset(); }

  // The start-up scene, its persistent objects started, waiting for play.
  void Launch() {
    ASSERT_TRUE(engine.scenes().Load(STARTUP_SCENE));
    ASSERT_TRUE(AdMediator::Instance);
    ASSERT_TRUE(AnalyticsSession::Instance);
    engine.StepFrame();
    AdMediator::s_showInterstitial = 99;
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
  // Interstitials shown by either network, and those asked for (shown, or armed and waiting).
  int InterstitialsAsked() {
    AdMediator* mediator = AdMediator::Instance.get();
    return engine.Service<engine::AdUnitSdk>().Count("show interstitial") +
           engine.Service<engine::PlacementVideoSdk>().Count("show video") +
           (mediator && mediator->interstitialArmed() ? 1 : 0);
  }
  // "normal_lv_3" for each mission begin sent so far.
  std::vector<std::string> MissionBegins() {
    std::vector<std::string> begins;
    for (const std::string& e : engine.Service<engine::AnalyticsSdk>().events())
      if (e.rfind("begin ", 0) == 0) begins.push_back(e.substr(6));
    return begins;
  }

  Engine engine;
  MainMenuController* menu = nullptr;
  WeaponStoreManager* store = nullptr;
};

}  // namespace qm::game::testing

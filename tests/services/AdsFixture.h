#pragma once
// The start-up scene's persistent objects (ad mediator, analytics session, info bubble) on a
// fresh engine, stepped headless, with the engine's stand-ins for the two ad networks' SDKs.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/platform/AdUnitSdk.h"
#include "engine/platform/PlacementVideoSdk.h"
#include "services/AdMediator.h"
#include "session/GameStart.h"
#include "session/InfoBubble.h"

namespace qm::game::testing {

class AdsTest : public ::testing::Test {
 protected:
  // The persistent objects, started: the mediator has asked for its first interstitial and
  // rewarded video, and they have loaded (loads answer on the next frame).
  void StartUp() {
    ASSERT_TRUE(engine.scenes().Load(STARTUP_SCENE));
    ASSERT_TRUE(StartPersistentObjects(engine));
    mediator = AdMediator::Instance.get();
    ASSERT_NE(mediator, nullptr);
    engine.StepFrames(2);
  }

  // Steps frames until the condition holds; false after `seconds` of real time.
  template <class Condition>
  bool StepUntil(Condition condition, double seconds = 10) {
    const double end = engine.clock().realTime() + seconds;
    while (!condition()) {
      if (engine.clock().realTime() > end) return false;
      engine.StepFrame();
    }
    return true;
  }
  // The real time of the last record of the first network that reads `what`; -1 when none.
  double LastTime(std::string_view what) const {
    double at = -1;
    for (const auto& record : ads.records())
      if (record.what == what) at = record.realTime;
    return at;
  }
  double Now() { return engine.clock().realTime(); }
  int InterstitialsShown() const {
    return ads.Count("show interstitial") + videos.Count("show video");
  }

  Engine engine;
  engine::AdUnitSdk& ads = engine.Service<engine::AdUnitSdk>();
  engine::PlacementVideoSdk& videos = engine.Service<engine::PlacementVideoSdk>();
  AdMediator* mediator = nullptr;
};

}  // namespace qm::game::testing

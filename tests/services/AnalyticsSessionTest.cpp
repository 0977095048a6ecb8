// The analytics session of the start-up scene: one SDK session per run under the product's key,
// the device as the account, and no second session from a later copy.
#include "services/AnalyticsSession.h"

#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/Platform.h"
#include "tests/services/AdsFixture.h"

namespace qm::game::testing {
namespace {

TEST(AnalyticsSessionTest, OneSessionPerRunFiledUnderTheProductWithTheDeviceAsTheAccount) {
  int ended = 0;
  {
    Engine engine;
    auto& sdk = engine.Service<engine::AnalyticsSdk>();
    ASSERT_TRUE(engine.scenes().Load(STARTUP_SCENE));
    ASSERT_TRUE(StartPersistentObjects(engine));
    EXPECT_EQ(sdk.sessionsStarted(), 1);
    EXPECT_EQ(sdk.appKey(), "quellmark-android");
    EXPECT_EQ(sdk.channel(), "Google");
    EXPECT_EQ(sdk.account(), engine.Service<engine::Platform>().deviceIdentifier());
    EXPECT_EQ(sdk.account().size(), 32u);

    // A later scene's copy goes and neither opens nor ends a session.
    SceneObject& copy = engine.CreateObject("AnalyticsSession");
    copy.Add<AnalyticsSession>().productId = "another";
    engine.StepSeconds(1);
    EXPECT_EQ(engine.FindAll<AnalyticsSession>().size(), 1u);
    EXPECT_EQ(sdk.sessionsStarted(), 1);
    EXPECT_EQ(sdk.sessionsEnded(), 0);
    EXPECT_TRUE(sdk.sessionOpen());

    AnalyticsSession::MissionBegin(AnalyticsSession::MissionId(true, 3));
    AnalyticsSession::MissionFailed(AnalyticsSession::MissionId(true, 3), "none");
    EXPECT_EQ(sdk.events(),
              (std::vector<std::string>{"begin zombie_lv_3", "failed zombie_lv_3 none"}));
    engine.scenes().UnloadAll();  // the application ends
    ended = sdk.sessionsEnded();
  }
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace qm::game::testing

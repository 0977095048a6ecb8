// The ad mediator on the start-up scene: gates, real-time arming, the network order, reloads
// and retries, as the screens that call it and the networks' stand-ins drive it.
#include "services/AdMediator.h"

#include "tests/services/AdsFixture.h"

namespace qm::game::testing {
namespace {

using engine::AdFormat;

class AdMediatorTest : public AdsTest {};

TEST_F(AdMediatorTest, StartsBothNetworksLoadsOneOfEachAndNeverABannerAtTheInitialGate) {
  StartUp();
  // Loads answer within a frame, so the extra two seconds are there to let a repeated load or a
  // late banner show up in the counts.
  engine.StepSeconds(2);
  EXPECT_EQ(ads.Count("initialize"), 1);
  EXPECT_EQ(ads.appId(), "qm-test-app-pub-0000000000000000~000000");
  EXPECT_TRUE(videos.initialized());
  EXPECT_EQ(videos.gameId(), "1234567");
  EXPECT_FALSE(videos.testMode());
  EXPECT_EQ(ads.Count("interstitial loaded"), 1);
  EXPECT_EQ(ads.Count("reward video loaded"), 1);
  EXPECT_EQ(ads.UnitOf(ads.RewardVideo()), "qm-test-app-pub-0000000000000000/000003");
  EXPECT_EQ(ads.Count("create banner"), 0);
  EXPECT_TRUE(AdMediator::requireConfig);
}

TEST_F(AdMediatorTest, OfAHundredChancesWithALoadedInterstitialExactlyTheDrawsUpTo85Show) {
  StartUp();
  ads.videoSeconds = 0;  // each one closes at once, and the next is loaded two frames later
  // A copy, so predicting a draw here does not use up one of the mediator's. The two stay in step
  // only while the mediator draws exactly once per chance; an extra draw there would shift all
  // later predictions.
  engine::Random draws = mediator->random();
  int expected = 0;
  for (int chance = 0; chance < 100; ++chance) {
    expected += draws.Range(0, 100) <= 85;
    AdMediator::s_ShowInterstitial(0);
    // Five frames cover the show, the immediate close and the two frames until the replacement is
    // loaded, so the next chance does not meet an empty slot.
    engine.StepFrames(5);
    ASSERT_FALSE(mediator->interstitialArmed());
  }
  EXPECT_EQ(ads.Count("show interstitial"), expected);
  EXPECT_GT(expected, 70);
  EXPECT_LT(expected, 100);
  // Every chance found one loaded: the only interstitials made are the first and one per close.
  EXPECT_EQ(ads.Count("create interstitial"), 1 + expected);
  EXPECT_EQ(videos.Count("show video"), 0) << "a gated-out interstitial fell back";
  EXPECT_EQ(ads.destroyedInOwnListener(), 0);
}

TEST_F(AdMediatorTest, AnArmedInterstitialShowsAtTheFirstFrameItsRealTimeHasComeAlsoWhilePaused) {
  StartUp();
  // With the threshold at 99 the test counts on the draw passing, which leaves the timing as the
  // only thing that decides.
  AdMediator::s_showInterstitial = 99;
  // Scaled time now stands still, so a delay counted in it would never run out; the show below
  // proves that arming uses real time.
  engine.clock().SetTimeScale(0);
  const double armedAt = Now();
  AdMediator::s_ShowInterstitial(0.5f);
  // At 60 frames a second, 29 frames are about 0.483 s, still short of the 0.5 s asked for; the
  // 30th frame reaches it.
  engine.StepFrames(29);
  EXPECT_EQ(ads.Count("show interstitial"), 0);
  engine.StepFrame();
  EXPECT_EQ(ads.Count("show interstitial"), 1);
  EXPECT_DOUBLE_EQ(LastTime("show interstitial") - armedAt, 0.5);
}

TEST_F(AdMediatorTest, ArmingAgainMovesTheTimeAndShowsOneInterstitial) {
  StartUp();
  AdMediator::s_showInterstitial = 99;
  const double firstCall = Now();
  AdMediator::s_ShowInterstitial(0.5f);
  engine.StepFrames(18);  // 0.3 s
  AdMediator::s_ShowInterstitial(0.5f);
  // Runs well past both 0.5 s, when the first call would have shown, and 0.8 s (0.3 + 0.5), when
  // the second does. A mediator that kept both calls would record two shows.
  engine.StepSeconds(2);
  EXPECT_EQ(ads.Count("show interstitial"), 1);
  EXPECT_DOUBLE_EQ(LastTime("show interstitial") - firstCall, 0.8);
}

TEST_F(AdMediatorTest, WithNoInterstitialLoadedMixReloadsItAndShowsTheSecondNetworksVideoAtOnce) {
  // Must come before StartUp, which issues the first load: that load then never answers and no
  // interstitial is ready.
  ads.SetLoadsHang(AdFormat::Interstitial, true);
  StartUp();
  AdMediator::s_showInterstitial = 99;
  const int loadsBefore = ads.Count("load interstitial");
  mediator->ShowInterstitial();
  // No frame is stepped between the call and these checks, so the reload and the fallback both
  // have to happen inside ShowInterstitial itself.
  EXPECT_EQ(ads.Count("load interstitial"), loadsBefore + 1);
  EXPECT_EQ(videos.Count("show video"), 1);
  EXPECT_EQ(videos.Count("show rewardedVideo"), 0);
}

TEST_F(AdMediatorTest, AGatedOutInterstitialShowsNothingOnEitherNetwork) {
  StartUp();
  // Draws start at 0, so none is at or below -1. An interstitial is loaded, which leaves the gate
  // as the only reason for showing nothing, and a closed gate must not lead to the other network's
  // video either.
  AdMediator::s_showInterstitial = -1;
  mediator->ShowInterstitial();
  engine.StepSeconds(1);
  EXPECT_EQ(ads.Count("show interstitial"), 0);
  EXPECT_EQ(videos.Count("show video"), 0);
}

TEST_F(AdMediatorTest,
       AClosedInterstitialIsReplacedInTheFrameItClosesWithoutDestroyingItInItsHandler) {
  StartUp();
  AdMediator::s_showInterstitial = 99;
  AdMediator::s_ShowInterstitial(0);
  ASSERT_TRUE(StepUntil([&] { return ads.Count("interstitial closed") == 1; }));
  // Real time moves only between frames, so equal times mean the new load was issued in the very
  // frame of the close.
  EXPECT_DOUBLE_EQ(LastTime("load interstitial"), LastTime("interstitial closed"));
  EXPECT_EQ(ads.Count("destroy interstitial"), 1);
  // The old interstitial is gone by the end of that frame, yet it was not destroyed while its own
  // close callback was still running.
  EXPECT_EQ(ads.destroyedInOwnListener(), 0);
  engine.StepFrame();
  EXPECT_EQ(ads.Count("interstitial loaded"), 2);
}

TEST_F(AdMediatorTest, FailedLoadsAreRetriedEvery30SecondsUntil11FailedInARowAndAShowAsksAgain) {
  ads.FailNextLoads(AdFormat::Interstitial, 1000);
  StartUp();
  const double firstLoad = LastTime("load interstitial");
  // The first failure is heard one frame after the load, so the retry is due about 30.02 s after
  // it. StartUp's two frames plus 29.9 s stop just short of that, and 0.2 s more passes it.
  engine.StepSeconds(29.9);
  EXPECT_EQ(ads.Count("load interstitial"), 1);
  engine.StepSeconds(0.2);
  EXPECT_EQ(ads.Count("load interstitial"), 2);
  // The nine remaining retries need about 270 s; the rest of the 400 s shows that nothing is asked
  // for after the eleventh failure.
  engine.StepSeconds(400);
  EXPECT_EQ(ads.Count("interstitial failed to load"), 11);
  EXPECT_EQ(ads.Count("load interstitial"), 11);
  // Each retry comes 30 s after the frame that heard the failure, one frame after its load.
  EXPECT_NEAR(LastTime("load interstitial") - firstLoad, 10 * (30 + 1.0 / 60), 1e-6);
  EXPECT_EQ(mediator->interstitialState().failedCount, 11);

  ads.FailNextLoads(AdFormat::Interstitial, 0);
  AdMediator::s_ShowInterstitial(0);
  // Leaves a frame for the armed show to find nothing loaded and ask again, and one for the load
  // to answer. The success also sets the failure count back to 0.
  engine.StepFrames(2);
  EXPECT_EQ(ads.Count("load interstitial"), 12);
  EXPECT_EQ(ads.Count("interstitial loaded"), 1);
  EXPECT_EQ(mediator->interstitialState().failedCount, 0);
}

TEST_F(AdMediatorTest, ARewardedVideoIsReloadedTenSecondsAfterItCloses) {
  StartUp();
  AdMediator::s_ShowRewardVideo([](bool) {});
  ASSERT_TRUE(StepUntil([&] { return ads.Count("reward video closed") == 1; }));
  const double closedAt = LastTime("reward video closed");
  // Counted after the close, so a load issued at the close itself would not be mistaken for the
  // delayed one.
  const int loads = ads.Count("load reward video");
  engine.StepSeconds(9.9);
  EXPECT_EQ(ads.Count("load reward video"), loads);
  engine.StepSeconds(0.2);
  EXPECT_EQ(ads.Count("load reward video"), loads + 1);
  EXPECT_NEAR(LastTime("load reward video") - closedAt, 10, 1.0 / 60);
}

TEST_F(AdMediatorTest, CheckVideoReadyCountsCallsAndChecksOnTheOneAboveTheCount) {
  // Keeps the video from ever being loaded, so a check that really runs is visible as one more
  // load request.
  ads.SetLoadsHang(AdFormat::RewardVideo, true);
  StartUp();
  const int loads = ads.Count("load reward video");
  for (int call = 1; call <= 3; ++call)
    AdMediator::s_CheckVideoReady(3);
  EXPECT_EQ(ads.Count("load reward video"), loads);
  AdMediator::s_CheckVideoReady(3);  // the fourth: not loaded, so it asks again
  EXPECT_EQ(ads.Count("load reward video"), loads + 1);
  // The check starts the count over, so the next one again needs four calls with a limit of 3.
  EXPECT_EQ(AdMediator::VideoCheckCount, 0);
}

TEST_F(AdMediatorTest, InterstitialOrVideoShowsAVideoExactlyOnDrawsUpTo51) {
  StartUp();
  ads.videoSeconds = 0;
  AdMediator::s_showInterstitial = 85;
  engine::Random draws = mediator->random();
  int videosExpected = 0;
  int armedExpected = 0;
  for (int chance = 0; chance < 60; ++chance) {
    const int draw = draws.Range(0, 100);
    // One draw picks the kind of ad: 51 still gives a video, 52 arms an interstitial.
    if (draw <= 51) {
      ++videosExpected;
    } else {
      ++armedExpected;
      // The mediator draws a second time when the armed interstitial comes up. Without using up
      // that draw here, the copy would fall behind and the later predictions would be wrong.
      draws.Range(0, 100);  // the armed interstitial's own gate
    }
    AdMediator::s_ShowInterstitialOrVideo(0, {});
    engine.StepFrames(5);
    // The video closed at once; ask again only once the next one is loaded.
    ASSERT_TRUE(StepUntil(
        [&] { return AdMediator::s_IsVideoReady() && !mediator->interstitialArmed(); }, 20));
    // Asks the first network directly, since the final count covers only its own videos. Its
    // reload waits 10 s after a close, hence the limit of 20 s.
    ASSERT_TRUE(StepUntil([&] { return ads.IsLoaded(ads.RewardVideo()); }, 20));
  }
  EXPECT_EQ(ads.Count("show reward video"), videosExpected);
  EXPECT_GT(videosExpected, 20);
  EXPECT_GT(armedExpected, 10);
}

TEST_F(AdMediatorTest, ASecondMediatorDestroysItselfAndInitialisesNothing) {
  StartUp();
  SceneObject& copy = engine.CreateObject("AnotherMediator");
  copy.Add<AdMediator>();
  engine.StepSeconds(1);
  // The first mediator stays the shared instance, and the counts below remain at one because the
  // copy leaves before it initialises or loads.
  EXPECT_EQ(AdMediator::Instance.get(), mediator);
  EXPECT_EQ(engine.FindAll<AdMediator>().size(), 1u);
  EXPECT_EQ(ads.Count("initialize"), 1);
  EXPECT_EQ(ads.Count("create interstitial"), 1);
  EXPECT_EQ(ads.Count("load reward video"), 1);
  EXPECT_EQ(videos.Count("initialize"), 1);
}

}  // namespace
}  // namespace qm::game::testing

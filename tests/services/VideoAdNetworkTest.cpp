// The second network's wrapper and its test screen, and the ad configuration values.
#include "services/VideoAdNetwork.h"

#include "services/AdConf.h"
#include "tests/services/AdsFixture.h"

namespace qm::game::testing {
namespace {

using engine::VideoOutcome;

// Nothing here starts the persistent ad objects, so each request goes through the wrapper that the
// test makes for itself.
class VideoAdNetworkTest : public AdsTest {
 protected:
  // A wrapper of its own, started.
  VideoAdNetwork& Wrapper() {
    SceneObject& holder = engine.CreateObject("Videos");
    VideoAdNetwork& wrapper = holder.Add<VideoAdNetwork>();
    // This frame starts the wrapper, so a test that changes the platform support must do it before
    // calling Wrapper().
    engine.StepFrame();
    return wrapper;
  }
};

TEST_F(VideoAdNetworkTest, OnAnUnsupportedPlatformTheNetworkIsNotInitialisedAndNothingIsReady) {
  videos.SetSupported(false);
  VideoAdNetwork& wrapper = Wrapper();
  EXPECT_FALSE(videos.initialized());
  EXPECT_FALSE(wrapper.IsVideoAdReady());
  EXPECT_FALSE(wrapper.ShowVideoAd());
  // A refused request must drop its callback as well as return false; if it is ever called, FAIL
  // ends the test.
  EXPECT_FALSE(wrapper.ShowRewardVideo([](bool, const std::string&) { FAIL(); }));
  // Four seconds outlast the 3.1 s in which a video ends in the tests below, so a late answer
  // would be caught here.
  engine.StepSeconds(4);
  EXPECT_EQ(videos.Count("show video"), 0);
  EXPECT_EQ(videos.Count("show rewardedVideo"), 0);
}

TEST_F(VideoAdNetworkTest, ARewardedVideoReportsWhetherItFinishedAndHowItEnded) {
  VideoAdNetwork& wrapper = Wrapper();
  EXPECT_EQ(VideoAdNetwork::gameId, "1234567");
  const std::pair<VideoOutcome, bool> cases[] = {{VideoOutcome::Finished, true},
                                                 {VideoOutcome::Skipped, false},
                                                 {VideoOutcome::Failed, false}};
  for (const auto& [outcome, success] : cases) {
    videos.SetOutcome(outcome);
    // A new list for each outcome. The callback holds it by reference, so the video has to end
    // within the same pass of the loop.
    std::vector<std::pair<bool, std::string>> heard;
    ASSERT_TRUE(wrapper.ShowRewardVideo(
        [&](bool bSuccess, const std::string& msg) { heard.emplace_back(bSuccess, msg); }));
    EXPECT_TRUE(heard.empty());
    engine.StepSeconds(3.1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, success);
    EXPECT_EQ(heard[0].second, engine::VideoOutcomeName(outcome));
  }
  EXPECT_TRUE(wrapper.ShowRewardVideo({}));  // with no callback it still shows
  engine.StepSeconds(3.1);
  // Three videos from the loop and the one without a callback make four.
  EXPECT_EQ(videos.Count("show rewardedVideo"), 4);
}

TEST_F(VideoAdNetworkTest, TheTestScreenSaysWhatItsButtonsGot) {
  VideoAdNetwork& wrapper = Wrapper();
  SceneObject& screen = engine.CreateObject("Sample");
  engine::UiText& line = engine.CreateObject("Line", &screen).Add<engine::UiText>();
  VideoAdSample& sample = screen.Add<VideoAdSample>();
  sample.m_VideoAdNetwork = &wrapper;
  sample.m_Text = &line;

  sample.OnVideo();
  EXPECT_EQ(line.text, "OK");
  videos.SetOutcome(VideoOutcome::Skipped);
  sample.OnRewardVideo();
  // Nothing is reported while the video runs; the text changes only once it has ended.
  EXPECT_EQ(line.text, "OK");
  engine.StepSeconds(3.1);
  EXPECT_EQ(line.text, "msg: Skipped");
  videos.SetOutcome(VideoOutcome::Finished);
  sample.OnRewardVideo();
  engine.StepSeconds(3.1);
  EXPECT_EQ(line.text, "Show video ok");

  videos.SetReady("video", false);
  videos.SetReady("rewardedVideo", false);
  sample.OnVideo();
  EXPECT_EQ(line.text, "VIDEO NOT READY!");
  sample.OnRewardVideo();
  EXPECT_EQ(line.text, "REWARD VIDEO NOT READY!");
}

TEST(AdConfTest, AValueDecodesOnItsFirstReadAndKeepsThatText) {
  engine::Engine engine;
  EXPECT_EQ(AdConf::Instance().adInterstitialUnitId.RawValue(),
            "qm-test-app-pub-0000000000000000/000002");
  // With {} as the second argument the first read has to decode; with a text there, as in "given"
  // below, that text is returned and the encoded one is ignored.
  EncryptVal value("cXVlbGw=", {});
  EXPECT_EQ(value.RawValue(), "quell");
  value.mEncryptVal = "bWFyaw==";  // a decoded value is never decoded again
  EXPECT_EQ(value.RawValue(), "quell");
  EncryptVal given("bWFyaw==", "given");
  EXPECT_EQ(given.RawValue(), "given");
  // Bad input gives an empty text and a line in the log, and does not throw.
  EncryptVal broken("not base64!", {});
  EXPECT_EQ(broken.RawValue(), "");
  EXPECT_TRUE(engine.log().Contains("not Base64"));
}

TEST(AdConfTest, SafeIntHoldsItsValueWhateverTheMask) {
  const SafeInt two(2);
  const SafeInt three(3);
  SafeInt sum = two + three;
  EXPECT_EQ(sum.GetValue(), 5);
  EXPECT_EQ(static_cast<int>(sum), 5);
  EXPECT_EQ(sum.ToString(), "5");
  EXPECT_EQ((++sum).GetValue(), 6);
  EXPECT_EQ((--sum).GetValue(), 5);
  // The mask lies in a half-open range: -100000 may occur, 100000 may not.
  EXPECT_GE(sum.offset, -100000);
  EXPECT_LT(sum.offset, 100000);
  // The largest int leaves no room above it for a positive mask, so this value shows that masking
  // loses nothing at the limit.
  SafeInt extreme(2147483647);
  EXPECT_EQ(extreme.GetValue(), 2147483647);
  sum.Dispose();
  EXPECT_EQ(sum.GetValue(), 0);
}

}  // namespace
}  // namespace qm::game::testing

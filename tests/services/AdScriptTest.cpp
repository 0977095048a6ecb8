// Scripts set how the ad networks' stand-ins answer, so a scripted run can play a skipped video
// or failed loads; a bad line is refused before the run.
#include "engine/core/ScriptRunner.h"
#include "tests/services/AdsFixture.h"

namespace qm::game::testing {
namespace {

class AdScriptTest : public AdsTest {
 protected:
  void Play(std::string_view text) {
    std::string error;
    auto script = engine::ScriptRunner::Parse(text, "ads.jsonl", error);
    ASSERT_TRUE(script) << error;
    engine.Service<engine::ScriptRunner>().Play(script);
  }
};

TEST_F(AdScriptTest, AScriptedSkipPaysNothingAndScriptedFailuresAreRetried) {
  Play(R"({"at": 0, "do": "adEnding", "format": "reward video", "end": "skip"}
{"at": 0, "do": "adLoads", "format": "interstitial", "fail": 2}
{"at": 0, "do": "videoEnding", "outcome": "Failed"}
{"at": 0, "do": "videoReady", "placement": "video", "ready": false})");
  StartUp();
  std::vector<bool> heard;
  AdMediator::s_ShowRewardVideo([&](bool success) { heard.push_back(success); });
  engine.StepSeconds(4);
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(ads.Count("interstitial failed to load"), 1);
  EXPECT_FALSE(videos.IsReady("video"));
  engine.StepSeconds(60);
  EXPECT_EQ(ads.Count("interstitial failed to load"), 2);
  EXPECT_EQ(ads.Count("interstitial loaded"), 1);

  // The second network's scripted outcome, when the first has no video loaded.
  ads.SetLoadsHang(engine::AdFormat::RewardVideo, true);
  AdMediator::s_ShowRewardVideo([&](bool success) { heard.push_back(success); });
  engine.StepSeconds(3 + 11);  // closed, and the reload 10 s later never answers
  EXPECT_EQ(ads.Count("show reward video"), 2);
  AdMediator::s_ShowRewardVideo([&](bool success) { heard.push_back(success); });
  engine.StepSeconds(4);
  EXPECT_EQ(videos.Count("rewardedVideo Failed"), 1);
  EXPECT_EQ(heard, (std::vector<bool>{false, false, false}));
}

TEST_F(AdScriptTest, ABadLineIsRefusedWithWhatIsWrong) {
  const std::pair<const char*, const char*> lines[] = {
      {R"({"at": 0, "do": "adEnding", "format": "video", "end": "skip"})", "\"format\" must be"},
      {R"({"at": 0, "do": "adEnding", "format": "interstitial", "end": "watch"})",
       "\"end\" must be"},
      {R"({"at": 0, "do": "adLoads", "format": "banner"})", "\"fail\" or \"hang\" is missing"},
      {R"({"at": 0, "do": "adLoads", "format": "banner", "fail": -1})", "from 0"},
      {R"({"at": 0, "do": "videoEnding", "outcome": "finished"})", "\"outcome\" must be"},
      {R"({"at": 0, "do": "videoReady", "placement": "video"})", "ready"},
  };
  for (const auto& [line, expected] : lines) {
    std::string error;
    EXPECT_FALSE(engine::ScriptRunner::Parse(line, "ads.jsonl", error)) << line;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace qm::game::testing

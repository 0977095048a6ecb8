// Rewarded videos as a screen asks for them: what its callback hears for each way a video can
// end on either network, that it hears it once, and that a screen gone before the end is safe.
#include <optional>
#include <vector>

#include "engine/ui/UiText.h"
#include "tests/services/AdsFixture.h"

namespace qm::game::testing {
namespace {

using engine::AdFormat;
using engine::AdShowScript;
using engine::VideoOutcome;

// A screen that pays on a finished video, the way the store and the no-cash panel do.
class RewardScreen : public Component {
  QM_COMPONENT(RewardScreen, Component)
 public:
  std::vector<bool> heard;
  void OnVideoClosed(bool bSuccess) { heard.push_back(bSuccess); }
};

class RewardVideoTest : public AdsTest {
 protected:
  // The answers the callback heard, once the video and everything after it are over.
  std::vector<bool> Watch() {
    AdMediator::s_ShowRewardVideo([this](bool success) { heard.push_back(success); });
    engine.StepSeconds(5);
    return heard;
  }
  std::vector<bool> heard;
};

TEST_F(RewardVideoTest, TheFirstNetworkPaysOnlyWhenItsRewardCameBeforeTheClose) {
  struct Case {
    const char* name;
    AdShowScript script;
    bool paid;
  };
  const Case cases[] = {
      {"rewarded, then closed", AdShowScript::Finish, true},
      {"closed without a reward", AdShowScript::Skip, false},
      {"closed, then rewarded", AdShowScript::RewardAfterClose, false},
      {"left the game, then closed", AdShowScript::LeaveApp, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine fresh;  // each case on its own run
    auto& sdk = fresh.Service<engine::AdUnitSdk>();
    sdk.SetShowScript(AdFormat::RewardVideo, c.script);
    ASSERT_TRUE(fresh.scenes().Load(STARTUP_SCENE));
    ASSERT_TRUE(StartPersistentObjects(fresh));
    fresh.StepFrames(2);
    std::vector<bool> answers;
    AdMediator::s_ShowRewardVideo([&](bool success) { answers.push_back(success); });
    EXPECT_EQ(sdk.Count("show reward video"), 1);
    EXPECT_TRUE(answers.empty()) << "answered inside the call";
    fresh.StepSeconds(5);
    EXPECT_EQ(answers, std::vector<bool>{c.paid});
    EXPECT_EQ(fresh.Service<engine::PlacementVideoSdk>().Count("show rewardedVideo"), 0);
  }
}

TEST_F(RewardVideoTest, TheSecondNetworkPaysOnlyForAFinishedVideo) {
  const std::pair<VideoOutcome, bool> cases[] = {{VideoOutcome::Finished, true},
                                                 {VideoOutcome::Skipped, false},
                                                 {VideoOutcome::Failed, false}};
  for (const auto& [outcome, paid] : cases) {
    SCOPED_TRACE(engine::VideoOutcomeName(outcome));
    Engine fresh;
    fresh.Service<engine::AdUnitSdk>().SetLoadsHang(AdFormat::RewardVideo, true);
    auto& videoSdk = fresh.Service<engine::PlacementVideoSdk>();
    videoSdk.SetOutcome(outcome);
    ASSERT_TRUE(fresh.scenes().Load(STARTUP_SCENE));
    ASSERT_TRUE(StartPersistentObjects(fresh));
    fresh.StepFrames(2);
    ASSERT_TRUE(AdMediator::s_IsVideoReady());
    std::vector<bool> answers;
    AdMediator::s_ShowRewardVideo([&](bool success) { answers.push_back(success); });
    EXPECT_EQ(videoSdk.Count("show rewardedVideo"), 1);
    fresh.StepSeconds(5);
    EXPECT_EQ(answers, std::vector<bool>{paid});
  }
}

TEST_F(RewardVideoTest, WithNoVideoReadyTheBubbleSaysSoAndTheCallbackIsNeverCalled) {
  ads.SetLoadsHang(AdFormat::RewardVideo, true);
  videos.SetReady("rewardedVideo", false);
  StartUp();
  EXPECT_FALSE(AdMediator::s_IsVideoReady());
  EXPECT_TRUE(Watch().empty());
  EXPECT_EQ(ads.Count("show reward video"), 0);
  EXPECT_EQ(ads.Count("show reward video (not loaded)"), 0);
  EXPECT_EQ(videos.Count("show rewardedVideo"), 0);
  ASSERT_TRUE(InfoBubble::Instance && InfoBubble::Instance->m_Text);
  EXPECT_EQ(InfoBubble::Instance->m_Text->text, "VIDEO IS NOT READY!");
}

TEST_F(RewardVideoTest, ALaterCloseOfTheSameRequestPaysNothingMore) {
  StartUp();
  EXPECT_EQ(Watch(), std::vector<bool>{true});
  // The stored actions stay until the next request: a second show of the first network's
  // video without a request closes through them again.
  engine.StepSeconds(9);  // reloaded 10 s after the close
  ASSERT_TRUE(ads.IsLoaded(ads.RewardVideo()));
  ASSERT_TRUE(mediator->ShowRewardVideoFirstNetwork());
  engine.StepSeconds(5);
  EXPECT_EQ(ads.Count("reward video closed"), 2);
  EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(RewardVideoTest, AScreenGoneBeforeTheVideoEndsIsNeverCalled) {
  StartUp();
  SceneObject& screenObject = engine.CreateObject("Store");
  RewardScreen& screen = screenObject.Add<RewardScreen>();
  AdMediator::s_ShowRewardVideo(AdMediator::ForScreen(screen, &RewardScreen::OnVideoClosed));
  engine.Destroy(&screenObject);
  engine.StepSeconds(5);
  EXPECT_EQ(ads.Count("reward video closed"), 1);
  EXPECT_EQ(engine.FindFirst<RewardScreen>(), nullptr);

  // A screen that stays hears its answer.
  SceneObject& stays = engine.CreateObject("Store");
  RewardScreen& kept = stays.Add<RewardScreen>();
  engine.StepSeconds(9);  // the first network's video is reloaded 10 s after its close
  AdMediator::s_ShowRewardVideo(AdMediator::ForScreen(kept, &RewardScreen::OnVideoClosed));
  engine.StepSeconds(5);
  EXPECT_EQ(kept.heard, std::vector<bool>{true});
  EXPECT_EQ(ads.Count("show reward video"), 2);
}

}  // namespace
}  // namespace qm::game::testing

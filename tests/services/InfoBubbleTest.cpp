// The shared notice of the start-up scene's canvas: its rise and hide on real time, a restart,
// the amount notices, and that it still shows after the gameplay scene has been loaded.
#include "session/InfoBubble.h"

#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "tests/services/AdsFixture.h"

namespace qm::game::testing {
namespace {

class InfoBubbleTest : public AdsTest {
 protected:
  void SetUp() override {
    StartUp();
    bubble = InfoBubble::Instance.get();
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(bubble->m_Text);
    text = bubble->m_Text.get();
  }
  glm::vec2 TextOffset() const { return text->object().Get<engine::UiRect>()->offset; }
  bool TextShown() const { return text->object().shownInScene(); }

  InfoBubble* bubble = nullptr;
  engine::UiText* text = nullptr;
};

TEST_F(InfoBubbleTest, ATextRisesEightyUnitsInOneRealSecondAndHidesAFrameAfterAlsoWhilePaused) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    engine.clock().SetTimeScale(timeScale);
    EXPECT_FALSE(TextShown());
    InfoBubble::s_ShowText("VIDEO IS NOT READY!");
    EXPECT_TRUE(TextShown());
    EXPECT_EQ(text->text, "VIDEO IS NOT READY!");
    EXPECT_FLOAT_EQ(text->alpha(), 1);
    engine.StepSeconds(0.5);
    EXPECT_GT(TextOffset().y, 0);
    EXPECT_LT(TextOffset().y, 40);  // easing in: slow at first
    engine.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(TextOffset().x, 0);
    EXPECT_FLOAT_EQ(TextOffset().y, 80);
    engine.StepFrames(2);  // 1.033 s
    EXPECT_TRUE(TextShown());
    engine.StepFrame();  // 1.05 s
    EXPECT_FALSE(TextShown());
  }
}

TEST_F(InfoBubbleTest, ASecondTextRestartsFromTheAnchorOpaqueAndHides1_05SecondsAfterIt) {
  InfoBubble::s_ShowText("first");
  engine.StepSeconds(0.5);
  InfoBubble::s_ShowText("second");
  EXPECT_EQ(text->text, "second");
  EXPECT_FLOAT_EQ(TextOffset().y, 0);
  EXPECT_FLOAT_EQ(text->alpha(), 1);
  engine.StepSeconds(1.0 + 1.0 / 60);  // the first one's hide time has passed
  EXPECT_TRUE(TextShown());
  EXPECT_FLOAT_EQ(TextOffset().y, 80);
  engine.StepFrames(2);
  EXPECT_FALSE(TextShown());
}

TEST_F(InfoBubbleTest, OnlyTheFirstPositiveAmountShowsAndAllZeroOrTooFewShowNothing) {
  ASSERT_EQ(bubble->m_TextAndIcons.size(), 1u);
  // The start-up canvas has one amount notice (coins); a second, as a scene may add.
  SceneObject* coins = bubble->m_TextAndIcons[0].get();
  ASSERT_NE(coins, nullptr);
  SceneObject* gems = engine.CreateCopy(*coins, &bubble->object());
  ASSERT_NE(gems, nullptr);
  gems->SetShown(false);
  bubble->m_TextAndIcons.insert(bubble->m_TextAndIcons.begin(), Ref<SceneObject>(gems));
  const auto label = [](SceneObject* notice) {
    return notice->GetInChildren<engine::UiText>(true)->text;
  };

  bubble->ShowTextAndIcon({0, 0});
  bubble->ShowTextAndIcon({5});  // shorter than the notices
  EXPECT_FALSE(gems->shownInScene());
  EXPECT_FALSE(coins->shownInScene());
  EXPECT_TRUE(engine.log().Contains("1 amounts for 2 notices"));

  bubble->ShowTextAndIcon({0, 25, 40});
  EXPECT_FALSE(gems->shownInScene());
  EXPECT_TRUE(coins->shownInScene());
  EXPECT_EQ(label(coins), "+25");
  EXPECT_FLOAT_EQ(coins->Get<engine::UiGroup>()->alpha, 1);
  engine.clock().SetTimeScale(0);
  engine.StepSeconds(2);
  EXPECT_FLOAT_EQ(coins->Get<engine::UiRect>()->offset.y, 80);
  engine.StepFrames(3);
  EXPECT_FALSE(coins->shownInScene());
}

TEST_F(InfoBubbleTest, AnAmountNoticeStillHidesWhenATextNoticeFollowsIt) {
  bubble->ShowTextAndIcon({30});
  SceneObject* coins = bubble->m_TextAndIcons[0].get();
  engine.StepSeconds(0.5);
  InfoBubble::s_ShowText("VIDEO IS NOT READY!");
  engine.StepSeconds(1.6);
  EXPECT_FALSE(coins->shownInScene());
  EXPECT_FALSE(TextShown());
}

TEST_F(InfoBubbleTest, TheNoticeShowsInTheGameplaySceneAndNoLaterBubbleTakesItsPlace) {
  ASSERT_TRUE(StartCampaignLevel(engine, 1));
  engine.StepFrame();
  ASSERT_EQ(InfoBubble::Instance.get(), bubble);
  AdMediator::s_ShowRewardVideo([](bool) {});  // ready: no notice
  EXPECT_FALSE(TextShown());
  engine.Service<engine::AdUnitSdk>().SetLoadsHang(engine::AdFormat::RewardVideo, true);
  engine.Service<engine::PlacementVideoSdk>().SetReady("rewardedVideo", false);
  engine.StepSeconds(15);  // the watched video is over and its reload never answers
  AdMediator::s_ShowRewardVideo([](bool) {});
  EXPECT_TRUE(TextShown());
  EXPECT_EQ(text->text, "VIDEO IS NOT READY!");

  // A bubble of a later scene registers nothing, and the shared one going leaves none.
  SceneObject& other = engine.CreateObject("AnotherBubble");
  other.Add<InfoBubble>();
  EXPECT_EQ(InfoBubble::Instance.get(), bubble);
  engine.Destroy(&bubble->object());
  engine.StepFrame();
  EXPECT_FALSE(InfoBubble::Instance);
  EXPECT_TRUE(InfoBubble::bInit());
  InfoBubble::s_ShowText("nobody shows this");  // nothing happens
}

}  // namespace
}  // namespace qm::game::testing

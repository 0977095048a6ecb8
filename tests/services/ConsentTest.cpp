// The age and consent popup of the real main menu, answered by taps: the fades of its two
// dialogs, the stored answers, its removal, and the later starts that ask nothing.
#include <gtest/gtest.h>

#include "engine/ui/UiGroup.h"
#include "services/Consent.h"
#include "tests/menus/MenuFixture.h"

namespace qm::game::testing {
namespace {

// Walks the age and consent popup through its life in the real main menu, checking dialog opacity,
// touch handling and stored preferences after each step. StartPopup opens the menu and starts the
// popup, taps answer the dialogs, and stepped time carries the fades and the delayed removal. The
// case of an age already given skips StartPopup, because its preferences must be in place before
// the menu loads.
constexpr std::string_view AGE = "Canvas/Consent/AgeDialog";
constexpr std::string_view CONSENT = "Canvas/Consent/ConsentDialog";

class ConsentTest : public MenuTest {
 protected:
  // The menu scene up, its popup started the way the scene's first screen starts it.
  bool StartPopup() {
    OpenMainMenu();
    consent = Consent::Instance.get();
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value;
    // the null test below then keeps the call from being made.
    EXPECT_NE(consent, nullptr);
    return consent && consent->ShowConsentPopup();
  }
  // The path must exist and carry a group, as neither result is checked before use.
  engine::UiGroup& Group(std::string_view path) { return *Find(path)->Get<engine::UiGroup>(); }

  // Set once the menu is up and not valid after the popup is removed; from then on tests ask
  // Consent::Instance.
  Consent* consent = nullptr;
};

TEST_F(ConsentTest, TheAgeDialogFadesInSmoothlyThenSnapsToFullAndCatchesTouches) {
  ASSERT_TRUE(StartPopup());
  engine::UiGroup& age = Group(AGE);
  EXPECT_EQ(age.alpha, 0);
  EXPECT_FALSE(age.catchesInput);
  float last = 0;
  // The 10 s limit ends the loop if a fade never finishes, and the checks after it then fail.
  while (consent->isFading && engine.clock().time() < 10) {
    engine.StepFrame();
    EXPECT_GE(age.alpha, last) << "no overshoot";
    // While the fade runs, opacity stays below 0.99 and touches pass through; both change in the
    // frame that ends it, with opacity going straight to 1.
    if (consent->isFading) {
      EXPECT_LT(age.alpha, 0.99f);
      EXPECT_FALSE(age.catchesInput);
    }
    last = age.alpha;
  }
  EXPECT_EQ(age.alpha, 1);
  EXPECT_TRUE(age.catchesInput);
  EXPECT_GT(engine.clock().time(), 0.5) << "0.5 s smoothing takes more than half a second";
}

TEST_F(ConsentTest, WhilePausedAFadeJumpsToItsEndAndCatchesTouchesAtOnce) {
  ASSERT_TRUE(StartPopup());
  // With no scaled time passing, a smoothed fade would make no progress and the dialog could never
  // be answered.
  engine.clock().SetTimeScale(0);
  engine.StepFrame();
  EXPECT_EQ(Group(AGE).alpha, 1);
  EXPECT_TRUE(Group(AGE).catchesInput);
  engine.clock().SetTimeScale(1);
}

TEST_F(ConsentTest, AnsweringBothQuestionsStoresThemAndRemovesThePopupHalfASecondLater) {
  ASSERT_TRUE(StartPopup());
  engine.StepSeconds(3);
  Tap(std::string(AGE) + "/Adult");
  // Both values are stored by the tap itself, before the dialog has faded out.
  EXPECT_EQ(engine.prefs().GetInt("GetConcent", 0), 1);
  EXPECT_EQ(engine.prefs().GetString("UserAge", ""), "21");
  EXPECT_EQ(consent->userAge, "21");
  engine.StepSeconds(3);
  EXPECT_EQ(Group(AGE).alpha, 0);
  EXPECT_FALSE(Group(AGE).catchesInput) << "the faded-out dialog lets touches through";
  EXPECT_EQ(Group(CONSENT).alpha, 1);
  Tap(std::string(CONSENT) + "/Decline");
  // The fallback is 1, so reading 0 proves that the refusal was written.
  EXPECT_EQ(engine.prefs().GetInt("UserConsent", 1), 0);
  // Checks at 0.4 s and 0.6 s enclose the half second after which the popup goes.
  engine.StepSeconds(0.4);
  EXPECT_NE(Find("Canvas/Consent"), nullptr);
  engine.StepSeconds(0.2);
  EXPECT_EQ(Find("Canvas/Consent"), nullptr);
  EXPECT_EQ(Consent::Instance.get(), nullptr);
}

TEST_F(ConsentTest, OnceTheAgeIsGivenTheNextStartShowsNothingAndRemovesThePopup) {
  Launch();
  // Written before the tap on Play, so the menu already finds them when it loads. UserConsent is
  // not set here, and still no question is asked.
  engine.prefs().SetInt("GetConcent", 1);
  engine.prefs().SetString("UserAge", "30");
  Tap("Canvas/PlayButton");
  StepUntil([&] { return engine.scenes().activeName() == "MainMenu"; }, 5);
  engine.StepFrame();
  consent = Consent::Instance.get();
  ASSERT_NE(consent, nullptr);
  EXPECT_FALSE(consent->ShowConsentPopup());
  engine.StepSeconds(0.2);
  EXPECT_EQ(Group(AGE).alpha, 0);
  EXPECT_NE(Find("Canvas/Consent"), nullptr);
  engine.StepSeconds(0.4);
  EXPECT_EQ(Find("Canvas/Consent"), nullptr);
  EXPECT_EQ(engine.prefs().GetString("UserAge", ""), "30");
}

}  // namespace
}  // namespace qm::game::testing

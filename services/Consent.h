#pragma once
// The two-step age and consent popup: it asks the player's age, then for consent, stores both
// answers and removes itself. Its two dialogs are groups faded with a critically damped filter
// (0.5 s smoothing); a faded-in dialog catches touches, a faded-out one lets them through. With
// the game paused (time scale at most 0.1) a fade jumps to its end at once. Once the age has been
// given, the popup never asks again: on every later start it removes itself 0.5 s later.
//
// Each dialog fades on its own: the age answer fades its dialog out while the consent question
// fades in, so the faded-out age dialog never stays over the screen catching touches.
//
// Times are seconds of game time.
#include <string>
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class UiButton;
class UiGroup;
}  // namespace qm::engine

namespace qm::game {

class Consent : public Component {
  QM_COMPONENT(Consent, Component)
 public:
  static constexpr std::string_view askedKey = "GetConcent";
  static constexpr std::string_view ageKey = "UserAge";
  static constexpr std::string_view consentKey = "UserConsent";
  static constexpr std::string_view DEFAULT_AGE = "19";
  static constexpr int DEFAULT_CONSENT = 1;
  static constexpr float PAUSED_TIME_SCALE = 0.1f;
  static constexpr float DONE_WITHIN = 0.01f;  // alpha

  static Ref<Consent> Instance;

  Ref<engine::UiGroup> ageVerificationDialog;
  Ref<engine::UiGroup> consentDialog;
  Ref<engine::UiButton> btn_Privacy;
  float timeToFade = 0.5f;

  // Runtime state.
  std::string userAge;
  Ref<engine::UiGroup> canvasGroup;
  float targetAlpha = 0;
  bool isFading = false;
  float currentVelocity = 0;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  bool ShowConsentPopup();
  void SetAge(std::string age);
  void InvokeConsent();
  void setConsent(int value);
  void SetAlpha(float val, const Ref<engine::UiGroup>& cg);
  void destroyMe();
  void sendResponse(const std::string& /*age*/, int /*consent*/) {}
  void OnPrivacy() {}
  static bool IsApproximately(float a, float b, float tolerance);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  struct Fade {
    Ref<engine::UiGroup> group;
    float target = 0;
    float velocity = 0;
  };
  // True when the fade has ended this frame.
  bool StepFade(Fade& fade);

  std::vector<Fade> fades_;
};

}  // namespace qm::game

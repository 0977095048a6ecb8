/*
 * Fades run as a list: SetAlpha adds or redirects an entry in fades_, and OnFrame moves each entry
 * through StepFade until it reports its end. The answers are written to the preferences at the
 * moment they are given, so ShowConsentPopup can tell at a later start that the age was asked.
 * isFading, targetAlpha, canvasGroup and currentVelocity mirror the latest fade, while the
 * stepping itself reads fades_.
 */
#include "services/Consent.h"

#include <cmath>
#include <limits>

#include "engine/math/MathUtil.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"

namespace qm::game {

Ref<Consent> Consent::Instance;

void Consent::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("ageVerificationDialog", ageVerificationDialog);
  v.Field("consentDialog", consentDialog);
  v.Field("btn_Privacy", btn_Privacy);
  v.Field("timeToFade", timeToFade);
}

void Consent::DescribeMethods(MethodTable& m) {
  using C = Consent;
  m.Method("ShowConsentPopup", &C::ShowConsentPopup);
  m.Method("SetAge", &C::SetAge);
  m.Method("InvokeConsent", &C::InvokeConsent);
  m.Method("setConsent", &C::setConsent);
  m.Method("destroyMe", &C::destroyMe);
  m.Method("OnPrivacy", &C::OnPrivacy);
}

void Consent::OnCreate() {
  engine().clock().SetTimeScale(1);
  Instance = this;
  const Ref<Consent> self(this);
  if (btn_Privacy)
    btn_Privacy->onClick.Subscribe([self] {
      if (self) self->OnPrivacy();
    });
}

void Consent::OnDestroyed() {
  // A newer popup may have taken Instance by now, so it is cleared when it still names this one
  // and left alone otherwise.
  if (Instance.get() == this) Instance = nullptr;
}

bool Consent::ShowConsentPopup() {
  engine::Preferences& prefs = engine().prefs();
  if (prefs.GetInt(askedKey, 0) == 1) {
    engine().Destroy(&object(), timeToFade);
    sendResponse(prefs.GetString(ageKey, std::string(DEFAULT_AGE)),
                 prefs.GetInt(consentKey, DEFAULT_CONSENT));
    return false;
  }
  SetAlpha(1, ageVerificationDialog);
  return true;
}

void Consent::SetAge(std::string age) {
  engine::Preferences& prefs = engine().prefs();
  prefs.SetInt(askedKey, 1);
  prefs.SetString(ageKey, age);
  // The move comes last because SetString above still needs the text.
  userAge = std::move(age);
  SetAlpha(0, ageVerificationDialog);
}

void Consent::InvokeConsent() {
  SetAlpha(1, consentDialog);
}

void Consent::setConsent(int value) {
  engine().prefs().SetInt(consentKey, value);
  SetAlpha(0, consentDialog);
  CallLater("destroyMe", timeToFade);
}

void Consent::SetAlpha(float val, const Ref<engine::UiGroup>& cg) {
  QM_FAIL_IF(!cg, "consent", "consent popup '{}' has no dialog group to fade", object().Path());
  canvasGroup = cg;
  targetAlpha = val;
  isFading = true;
  // A new order for a group replaces its running fade, so two entries cannot pull one alpha
  // towards different targets. The new fade starts at rest from whatever alpha the group has now.
  std::erase_if(fades_, [&](const Fade& f) { return f.group.get() == cg.get(); });
  fades_.push_back({cg, val, 0});
}

void Consent::destroyMe() {
  engine().Destroy(&object());
}

bool Consent::IsApproximately(float a, float b, float tolerance) {
  return std::fabs(a - b) < tolerance;
}

void Consent::OnFrame() {
  // The predicate does the work: StepFade moves the fade, and a true result removes its entry.
  std::erase_if(fades_, [&](Fade& fade) { return StepFade(fade); });
  isFading = !fades_.empty();
  if (!fades_.empty()) currentVelocity = fades_.back().velocity;
}

bool Consent::StepFade(Fade& fade) {
  engine::UiGroup* group = fade.group.get();
  // A dialog destroyed in mid-fade reads as empty, and its entry is dropped.
  if (!group) return true;
  const engine::Clock& clock = engine().clock();
  bool ended = false;
  if (clock.timeScale() <= PAUSED_TIME_SCALE) {
    group->alpha = fade.target;  // stays running, as the game may resume mid-fade
  } else {
    group->alpha = engine::Damp(group->alpha, fade.target, fade.velocity, timeToFade,
                                clock.frameTime(), std::numeric_limits<float>::infinity());
    // The filter closes in on its target ever more slowly, so the last hundredth is cut short: at
    // 0.98 towards 1 the fade goes on, at 0.995 it snaps to 1 and ends. Touch catching changes
    // after that point.
    if (!IsApproximately(group->alpha, fade.target, DONE_WITHIN)) return false;
    group->alpha = fade.target;
    ended = true;
  }
  if (fade.target == 1) group->catchesInput = true;
  if (fade.target == 0) group->catchesInput = false;
  return ended;
}

QM_REGISTER_COMPONENT(Consent)

}  // namespace qm::game

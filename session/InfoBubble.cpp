/*
 * Keeps one bubble reachable through Instance and runs its notices. OnCreate registers the first
 * bubble, and s_ShowText goes through Instance from then on. ShowText and ShowTextAndIcon each
 * fill in a label, restore its opacity and pass it to RunNotice, which starts the rise, the fade
 * and the HideAfter routine.
 */
#include "session/InfoBubble.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace qm::game {
namespace {

// Whether a bubble registered in this run: state of the engine, so every run (and every test)
// starts with none.
struct BubbleRegistration : engine::EngineService {
  explicit BubbleRegistration(Engine&) {}
  bool registered = false;
};

}  // namespace

bool InfoBubble::bInit() {
  Engine* engine = Engine::Current();
  return engine && engine->Service<BubbleRegistration>().registered;
}

void InfoBubble::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("m_Text", m_Text);
  v.Field("m_TextAndIcons", m_TextAndIcons);
}

void InfoBubble::OnCreate() {
  BubbleRegistration& registration = engine().Service<BubbleRegistration>();
  // A later bubble stops here, so it neither replaces Instance nor is kept across loads.
  if (registration.registered) return;
  registration.registered = true;
  Instance = this;
  engine().KeepAcrossLoads(object());
}

void InfoBubble::OnDestroyed() {
  // Only the registered bubble clears Instance; the end of a surplus one leaves it alone. The
  // registration flag stays set.
  if (Instance.get() == this) Instance = nullptr;
}

void InfoBubble::s_ShowText(std::string_view str) {
  if (InfoBubble* bubble = Instance.get()) bubble->ShowText(std::string(str));
}

void InfoBubble::RunNotice(SceneObject& notice, engine::Component& faded, float seconds,
                           std::string routineName) {
  engine::Tweens& tweens = engine().Service<engine::Tweens>();
  // A notice shown again restarts: its earlier rise and fade would pull it back.
  tweens.CancelFor(notice);
  engine::UiRect* rect = notice.Get<engine::UiRect>();
  // The rise starts from wherever the rect stands, so a notice still at its raised offset has to
  // return to the anchor first.
  if (rect) rect->offset = {0, 0};
  notice.SetShown(true);
  if (rect) {
    tweens.MoveUi(*rect, RISE_TO, seconds,
                  engine::TweenOptions().WithEase(engine::Ease::CubicIn).InRealTime());
  }
  tweens.Fade(faded, 0, seconds);
  // A text notice hides after 1.05 real seconds. At half time scale its one-second fade has then
  // run for only about half its length, so the hide cuts it short.
  StartRoutine(HideAfter(&notice, seconds + HIDE_AFTER_END), std::move(routineName));
}

void InfoBubble::DescribeMethods(MethodTable& m) {
  m.Method("ShowText", &InfoBubble::ShowText);
}

void InfoBubble::ShowText(const std::string& str) {
  engine::UiText* text = m_Text.get();
  QM_FAIL_IF(!text, "bubble", "InfoBubble {}: no m_Text", object().Path());
  // Only the earlier text notice's hide stops: an amount notice still hides on its own time.
  StopRoutine(HIDE_TEXT_ROUTINE);
  text->SetText(str);
  // The previous fade may have left the text at alpha 0.
  text->SetAlpha(1);
  RunNotice(text->object(), *text, TEXT_SECONDS, std::string(HIDE_TEXT_ROUTINE));
}

void InfoBubble::ShowTextAndIcon(const std::vector<int>& coins) {
  QM_FAIL_IF(coins.size() < m_TextAndIcons.size(), "bubble",
             "ShowTextAndIcon: {} amounts for {} notices, nothing shown", coins.size(),
             m_TextAndIcons.size());
  for (std::size_t i = 0; i < m_TextAndIcons.size(); ++i) {
    // With three notices and amounts {0, 50, 20}, entry 0 is skipped, notice 1 reads "+50" and the
    // 20 is never reached.
    if (coins[i] <= 0) continue;
    SceneObject* notice = m_TextAndIcons[i].get();
    QM_FAIL_IF(!notice, "bubble", "ShowTextAndIcon: notice {} is missing", i);
    auto* group = notice->Get<engine::UiGroup>();
    auto* label = notice->GetInChildren<engine::UiText>(true);
    QM_FAIL_IF(!group || !label, "bubble",
               "ShowTextAndIcon: notice {} needs a UiGroup and a UiText below it", notice->Path());
    group->alpha = 1;
    label->SetText("+" + std::to_string(coins[i]));
    RunNotice(*notice, *group, AMOUNT_SECONDS, {});
    return;  // only the first positive amount shows
  }
}

Routine InfoBubble::HideAfter(Ref<SceneObject> notice, float realSeconds) {
  co_await engine::RealSeconds(realSeconds);
  // The reference is read only after the wait, so a notice that is gone by then is skipped.
  if (SceneObject* shown = notice.get()) shown->SetShown(false);
}

QM_REGISTER_COMPONENT(InfoBubble)

}  // namespace qm::game

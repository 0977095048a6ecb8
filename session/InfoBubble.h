#pragma once
// The shared floating notice of the UI: a short text that shows at its anchor, rises 80 canvas
// units and fades out within a second ("VIDEO IS NOT READY!"), or an amount notice, "+N" on
// one of several icon notices (one per kind of amount, such as coins), over two seconds. Any
// code shows a text through the class-level s_ShowText without holding the bubble.
//
// The first bubble of a run (an engine's lifetime) registers as Instance and keeps its canvas
// across scene loads (the start-up scene carries it), so a notice shows in every later scene.
// Once it is gone no later bubble registers. The rise runs on real time, so a notice also rises
// while the game is paused; the fade runs on the scaled clock; the hide follows real time.
#include <string>
#include <string_view>
#include <vector>

#include "common/GameCommon.h"
#include "engine/ui/UiText.h"

namespace qm::game {

class InfoBubble : public Component {
  QM_COMPONENT(InfoBubble, Component)
 public:
  static constexpr glm::vec2 RISE_TO{0, 80};      // canvas units from the anchor
  static constexpr float TEXT_SECONDS = 1;        // rise and fade of a text notice
  static constexpr float AMOUNT_SECONDS = 2;      // rise and fade of an amount notice
  static constexpr float HIDE_AFTER_END = 0.05f;  // real seconds after the rise
  static constexpr std::string_view HIDE_TEXT_ROUTINE = "HideText";

  Ref<engine::UiText> m_Text;
  // One per kind of amount; each carries a UiGroup (its alpha) and a UiText below it.
  std::vector<Ref<SceneObject>> m_TextAndIcons;

  static inline Ref<InfoBubble> Instance;
  // A bubble has registered as Instance in this run.
  static bool bInit();

  void VisitFields(FieldVisitor& v) override;
  // "ShowText" by name (scripts, buttons).
  static void DescribeMethods(MethodTable& m);

  // Instance.ShowText(str), or nothing when there is no bubble.
  static void s_ShowText(std::string_view str);
  // Restarts the text notice from its anchor, fully opaque, and cancels an earlier text
  // notice's hide.
  void ShowText(const std::string& str);
  // The amount notice of the first positive entry, reading "+" and the amount; later positive
  // entries are ignored. Nothing when no entry is positive, or (with a log line) when coins
  // has fewer entries than there are notices.
  void ShowTextAndIcon(const std::vector<int>& coins);

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  // Shows the notice at its anchor and starts its rise, fade and hide.
  void RunNotice(SceneObject& notice, engine::Component& faded, float seconds,
                 std::string routineName);
  Routine HideAfter(Ref<SceneObject> notice, float realSeconds);
};

}  // namespace qm::game

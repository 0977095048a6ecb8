/*
 * Looks up and colours its UI text once at the start, then rewrites the string from the frame
 * update when the value differs.
 */
#include "player/StatText.h"

#include <fmt/core.h>

#include "engine/ui/UiText.h"

namespace qm::game {

void StatText::OnStart() {
  if (!text) text = Get<engine::UiText>();
  if (engine::UiText* shown = text.get()) shown->color = textColor;
}

void StatText::OnFrame() {
  if (value == shownValue) return;
  if (engine::UiText* shown = text.get())
    shown->SetText(fmt::format("{} : {}", label_, Displayed(value)));
  shownValue = value;
}

}  // namespace qm::game

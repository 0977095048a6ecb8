/*
 * Records a frame's widget calls in one list and keeps the finished frame's list beside it for
 * lookups, while a queue of pending clicks decides what Button returns.
 */
#include "engine/ui/ImmediateGui.h"

#include <algorithm>

namespace qm::engine {
namespace {
constexpr std::string_view KIND_NAMES[] = {"Label", "Button", "Box"};
}

std::span<const std::string_view> FieldEnumNames(GuiCallKind) {
  return KIND_NAMES;
}

ImmediateGui::ImmediateGui(Engine&) {}

void ImmediateGui::FrameEnd() {
  // Swapping hands the calls over without copying and leaves the old buffer for the next frame to
  // refill.
  last_.swap(current_);
  current_.clear();
}

void ImmediateGui::Label(std::string_view text, std::optional<glm::vec4> rect) {
  current_.push_back({GuiCallKind::Label, std::string(text), rect, false});
}

void ImmediateGui::Box(std::string_view text, std::optional<glm::vec4> rect) {
  current_.push_back({GuiCallKind::Box, std::string(text), rect, false});
}

bool ImmediateGui::Button(std::string_view text, std::optional<glm::vec4> rect) {
  // Each call uses up at most one click. Of two buttons with equal text the first drawn takes it,
  // and an unmatched click waits for a later frame.
  auto click = std::find(clicks_.begin(), clicks_.end(), text);
  const bool clicked = click != clicks_.end();
  if (clicked) clicks_.erase(click);
  current_.push_back({GuiCallKind::Button, std::string(text), rect, clicked});
  return clicked;
}

bool ImmediateGui::Drew(GuiCallKind kind, std::string_view text) const {
  // Looks at the finished frame only, so a widget drawn just now is found after FrameEnd.
  return std::any_of(last_.begin(), last_.end(),
                     [&](const GuiCall& call) { return call.kind == kind && call.text == text; });
}

void ImmediateGui::Click(std::string_view buttonText) {
  clicks_.emplace_back(buttonText);
}

bool ImmediateGui::clickPending(std::string_view buttonText) const {
  return std::find(clicks_.begin(), clicks_.end(), buttonText) != clicks_.end();
}

}  // namespace qm::engine

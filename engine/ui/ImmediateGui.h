#pragma once
// Immediate-mode widgets for debug panels and simple tools: components call these from their
// OnImmediateGui callback (the pass after LateFrame) every frame they want them shown. The
// desktop window draws each frame's calls with Dear ImGui; headless the calls are recorded, and
// Click(text) makes the next Button(text) call return true, as a click on it would.
//
// Rects are optional, in screen pixels from the bottom-left corner (x, y, width, height);
// without one the window stacks the widgets in one panel.
#include <glm/vec4.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"

namespace qm::engine {

class Engine;

enum class GuiCallKind { Label, Button, Box };
std::span<const std::string_view> FieldEnumNames(GuiCallKind);

struct GuiCall {
  GuiCallKind kind = GuiCallKind::Label;
  std::string text;
  std::optional<glm::vec4> rect;
  bool clicked = false;  // a Button call that returned true
};

class ImmediateGui : public EngineService {
 public:
  explicit ImmediateGui(Engine& engine);
  // After OnImmediateGui: the frame's calls become lastFrame().
  void FrameEnd() override;

  void Label(std::string_view text, std::optional<glm::vec4> rect = std::nullopt);
  bool Button(std::string_view text, std::optional<glm::vec4> rect = std::nullopt);
  void Box(std::string_view text, std::optional<glm::vec4> rect = std::nullopt);

  // The calls of the frame being drawn, and of the last finished frame.
  const std::vector<GuiCall>& currentFrame() const { return current_; }
  const std::vector<GuiCall>& lastFrame() const { return last_; }
  bool Drew(GuiCallKind kind, std::string_view text) const;

  // The next Button call with this text returns true (a click from a test or the window).
  void Click(std::string_view buttonText);
  bool clickPending(std::string_view buttonText) const;

 private:
  std::vector<GuiCall> current_;
  std::vector<GuiCall> last_;
  std::vector<std::string> clicks_;
};

}  // namespace qm::engine

#include "player/FrameRateText.h"

#include <fmt/core.h>

#include "engine/core/Clock.h"
#include "engine/ui/UiText.h"

namespace qm::game {

namespace {
constexpr float INTERVAL_TOLERANCE = 1e-5f;  // seconds
}  // namespace

void FrameRateText::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("updateInterval", updateInterval);
}

void FrameRateText::OnCreate() {
  text_ = Get<engine::UiText>();
  if (!text_) {
    Log::Debug("player", "FramesPerSecond needs a GUIText component!");
    SetEnabled(false);
    return;
  }
  // The engine runs a fixed 60 frames per second headless and follows the display in the
  // window, so there is no target rate to set here.
  Log::Debug("player", "FPS called");
  timeleft = updateInterval;
}

void FrameRateText::OnFrame() {
  float dt = clock().frameTime();
  timeleft -= dt;
  if (dt > 0) accum += clock().timeScale() / dt;
  frames += 1;
  // A hair of tolerance, so that whole frames adding up to the interval refresh on time despite
  // float rounding.
  if (timeleft > INTERVAL_TOLERANCE) return;
  if (engine::UiText* text = text_.get())
    text->SetText(fmt::format("FPS = {:.2f}", frames > 0 ? accum / static_cast<float>(frames) : 0));
  accum = 0;
  frames = 0;
  timeleft = updateInterval;
}

QM_REGISTER_COMPONENT(FrameRateText)

}  // namespace qm::game

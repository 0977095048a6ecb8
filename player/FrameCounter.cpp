/*
 * Counts frames against the clock's real time and, once more than updateInterval seconds have gone
 * by, turns the count into a rate. OnStart opens the first window, OnFrame closes it and opens the
 * next, and the GUI pass only formats the stored value.
 */
#include "player/FrameCounter.h"

#include <fmt/core.h>

#include "engine/core/Clock.h"
#include "engine/render/Screen.h"
#include "engine/ui/ImmediateGui.h"

namespace qm::game {

void FrameCounter::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("updateInterval", updateInterval);
  v.Field("x_location", x_location);
  v.Field("y_location", y_location);
  v.Field("fps", fps);
}

void FrameCounter::OnStart() {
  lastInterval = clock().realTime();
  frames = 0;
}

void FrameCounter::OnFrame() {
  ++frames;
  const double now = clock().realTime();
  // now is past lastInterval below this line unless updateInterval is negative, so the division
  // has no zero divisor.
  if (now <= lastInterval + updateInterval) return;
  // 31 frames in 0.51 s give 60.78.
  fps = static_cast<float>(frames / (now - lastInterval));
  frames = 0;
  lastInterval = now;
}

std::string FrameCounter::Text() const {
  return fmt::format("FPS: {:.2f}", fps);
}

void FrameCounter::OnImmediateGui() {
  auto& screen = engine().Service<engine::Screen>();
  // The rectangle's y is from the bottom: its top edge sits y_location pixels up.
  glm::vec4 rect{static_cast<float>(screen.width() - x_location),
                 static_cast<float>(y_location) - LABEL_HEIGHT, LABEL_WIDTH, LABEL_HEIGHT};
  engine().Service<engine::ImmediateGui>().Label(Text(), rect);
}

QM_REGISTER_COMPONENT(FrameCounter)

}  // namespace qm::game

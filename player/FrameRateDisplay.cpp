/*
 * Keeps a running average of the scaled frame time and derives both the milliseconds and the rate
 * it draws from it.
 */
#include "player/FrameRateDisplay.h"

#include <fmt/core.h>

#include "engine/core/Clock.h"
#include "engine/render/Screen.h"
#include "engine/ui/ImmediateGui.h"

namespace qm::game {

void FrameRateDisplay::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("deltaTime", deltaTime);
}

void FrameRateDisplay::OnFrame() {
  // From 0, steady frames of 0.020 s give 0.002, then 0.0038, so the rate reads far too high at
  // first and then settles.
  deltaTime += (clock().frameTime() - deltaTime) * SMOOTHING;
}

std::string FrameRateDisplay::Text() const {
  float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  return fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.0f, fps);
}

void FrameRateDisplay::OnImmediateGui() {
  auto& screen = engine().Service<engine::Screen>();
  // Integer arithmetic: 1080 rows give 21.
  int height = screen.height() * 2 / 100;  // also the font size the window uses
  glm::vec4 rect{0, screen.height() - height, screen.width(), height};  // top left
  engine().Service<engine::ImmediateGui>().Label(Text(), rect);
}

QM_REGISTER_COMPONENT(FrameRateDisplay)

}  // namespace qm::game

#pragma once
// A debug readout of the frame time and rate across the top of the screen, drawn with the
// immediate-mode GUI: "16.7 ms (60 fps)" from a smoothed frame time.
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

class FrameRateDisplay : public Component {
  QM_COMPONENT(FrameRateDisplay, Component)
 public:
  static constexpr float SMOOTHING = 0.1f;  // share of the new frame time taken each frame

  float deltaTime = 0;  // smoothed scaled frame time, seconds

  void VisitFields(FieldVisitor& v) override;
  std::string Text() const;

 protected:
  void OnFrame() override;
  void OnImmediateGui() override;
};

}  // namespace qm::game

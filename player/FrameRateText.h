#pragma once
// A frame-rate readout on a HUD text: "FPS = 30.00", the average over each updateInterval of
// real frames (time scale ÷ scaled frame time per frame).
#include "common/GameCommon.h"

namespace qm::engine {
class UiText;
}

namespace qm::game {

class FrameRateText : public Component {
  QM_COMPONENT(FrameRateText, Component)
 public:
  float updateInterval = 0.5f;  // scaled seconds between refreshes
  float accum = 0;
  int frames = 0;
  float timeleft = 0;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  Ref<engine::UiText> text_;
};

}  // namespace qm::game

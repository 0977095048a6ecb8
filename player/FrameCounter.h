#pragma once
// A frame-rate readout on the screen's immediate-mode layer: "FPS: " and the frames per second
// of real time, counted over updateInterval seconds, near the lower right corner.
#include "common/GameCommon.h"

namespace qm::game {

class FrameCounter : public Component {
  QM_COMPONENT(FrameCounter, Component)
 public:
  static constexpr float LABEL_WIDTH = 100;
  static constexpr float LABEL_HEIGHT = 30;

  float updateInterval = 0.5f;  // real seconds
  int x_location = 5;           // pixels in from the right
  int y_location = 5;           // pixels up from the bottom, to the label's top
  double lastInterval = 0;
  int frames = 0;
  float fps = 0;

  void VisitFields(FieldVisitor& v) override;
  std::string Text() const;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnImmediateGui() override;
};

}  // namespace qm::game

#pragma once
// Demo: turns its object about the vertical axis every frame, to show the frame loop at work.
// Scripts can reverse it or set its speed by name ("Reverse", "SetSpeed").
#include "engine/core/Component.h"

namespace qm::demo {

class Spinner : public engine::Component {
  QM_COMPONENT(Spinner, engine::Component)

 public:
  float degreesPerSecond = 90;  // scaled time; negative turns the other way
  float turnedDegrees = 0;      // signed total since the start

  void VisitFields(engine::FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("degreesPerSecond", degreesPerSecond);
    v.Field("turnedDegrees", turnedDegrees);
  }
  static void DescribeMethods(engine::MethodTable& m) {
    m.Method("Reverse", &Spinner::Reverse);
    m.Method("SetSpeed", &Spinner::SetSpeed);
  }

  void Reverse() { degreesPerSecond = -degreesPerSecond; }
  void SetSpeed(float newDegreesPerSecond) { degreesPerSecond = newDegreesPerSecond; }

 protected:
  void OnFrame() override;
};

}  // namespace qm::demo

#pragma once
// Demo: shows and hides another object every `intervalSeconds`, from a routine that waits with
// co_await Seconds (scaled time, so it stops while the game is paused).
#include "engine/core/Component.h"

namespace qm::demo {

class Blinker : public engine::Component {
  QM_COMPONENT(Blinker, engine::Component)

 public:
  engine::Ref<engine::SceneObject> target;  // not the blinker's own object: hiding that
                                            // would stop the routine
  float intervalSeconds = 0.5f;             // scaled seconds
  int toggles = 0;                          // how often the target changed so far

  void VisitFields(engine::FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("target", target);
    v.Field("intervalSeconds", intervalSeconds);
    v.Field("toggles", toggles);
  }
  static void DescribeMethods(engine::MethodTable& m) {
    m.Routine("Blink", &Blinker::Blink);
    m.Method("StopBlinking", &Blinker::StopBlinking);
  }

  engine::Routine Blink();
  void StopBlinking() { StopRoutine("Blink"); }

 protected:
  void OnStart() override;
};

}  // namespace qm::demo

#pragma once
// Demo: counts the game's launches in the preference store, to show preferences surviving
// from one run to the next (in the data folder, or the one given with --data-dir).
#include <string>

#include "engine/core/Component.h"

namespace qm::demo {

class LaunchCounter : public engine::Component {
  QM_COMPONENT(LaunchCounter, engine::Component)

 public:
  std::string key = "demoLaunches";  // the preference holding the count
  int launches = 0;                  // this launch's number, from 1

  void VisitFields(engine::FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("key", key);
    v.Field("launches", launches);
  }

 protected:
  void OnStart() override;
};

}  // namespace qm::demo

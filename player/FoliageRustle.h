#pragma once
// A fence or hedge that rustles when the player or a character brushes through its trigger:
// one of its clips at the object, at most once a second.
#include <string>
#include <vector>

#include "common/GameCommon.h"

namespace qm::game {

class FoliageRustle : public Component {
  QM_COMPONENT(FoliageRustle, Component)
 public:
  static constexpr double QUIET_SECONDS = 1;

  std::vector<std::string> fenceRustles;  // clips
  float rustleVol = 1;
  double lastRustleTime = -16;

  void VisitFields(FieldVisitor& v) override;
  void OnTriggerBegin(engine::Collider& other) override;
};

}  // namespace qm::game

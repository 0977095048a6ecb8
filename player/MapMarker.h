#pragma once
// A world object's marker on the radar minimap. It shows only while the player owns the radar:
// at creation it switches itself on when "radar" reads "equipped" and off otherwise; the level
// switches it on when the radar is picked up during play.
#include "common/GameCommon.h"
#include "engine/ui/MinimapMarker.h"

namespace qm::game {

class MapMarker : public engine::MinimapMarker {
  QM_COMPONENT(MapMarker, engine::MinimapMarker)

 protected:
  void OnCreate() override;
};

}  // namespace qm::game

/*
 * Sets the marker on or off once, at creation, from a stored preference.
 */
#include "player/MapMarker.h"

#include "session/GamePrefs.h"

namespace qm::game {

void MapMarker::OnCreate() {
  SetEnabled(GamePrefs::GetStringGameKeyValue(GamePrefs::radarKey) == "equipped");
}

QM_REGISTER_COMPONENT(MapMarker)

}  // namespace qm::game

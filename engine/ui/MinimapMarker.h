#pragma once
// Puts its object on every minimap: an icon (a sprite name) and a colour, and optionally a UI
// object (iconRect) that the map moves to the marker's place and hides when it is off the map.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace qm::engine {

class UiRect;

class MinimapMarker : public Component {
  QM_COMPONENT(MinimapMarker, Component)
 public:
  std::string icon;
  Color color = Color::White;
  bool clampToEdge = false;  // stays on the rim when out of range (objectives) instead of hiding
  Ref<UiRect> iconRect;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace qm::engine

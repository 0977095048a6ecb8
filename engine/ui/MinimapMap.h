#pragma once
// A radar map around the player: every enabled MinimapMarker shows at its object's position
// relative to the player, seen from above, in canvas units from the map's centre (x right,
// y up). With rotateWithPlayer the player's forward points up (the map turns with the
// player's yaw); otherwise world +Z is up and the player arrow turns instead. Markers
// further than radius are hidden, or held on the rim when they clamp to the edge. Updated in
// OnLateFrame, after the frame's movement; MarkerPosition computes one at any time.
#include <glm/vec2.hpp>

#include <optional>
#include <vector>

#include "engine/core/Component.h"

namespace qm::engine {

class MinimapMarker;
class UiRect;

class MinimapMap : public Component {
  QM_COMPONENT(MinimapMap, Component)
 public:
  static constexpr int FRAME_PRIORITY = 100;  // after the game's movers

  Ref<SceneObject> player;
  float unitsPerMetre = 2;  // canvas units per world metre
  float radius = 100;       // canvas units
  bool rotateWithPlayer = true;
  float cameraHeight = 50;  // metres above the player, for the overhead map camera
  Ref<UiRect> arrow;        // the player arrow (its roll follows the yaw when the map is fixed)

  void VisitFields(FieldVisitor& v) override;

  struct Shown {
    Ref<MinimapMarker> marker;
    glm::vec2 position{0, 0};  // canvas units from the centre
    bool onEdge = false;
  };
  // The markers on the map after the last update, in scene order.
  const std::vector<Shown>& shown() const { return shown_; }
  // Where a marker shows now; empty when it is off the map (or there is no player).
  std::optional<glm::vec2> MarkerPosition(const MinimapMarker& marker,
                                          bool* onEdge = nullptr) const;
  // The player's yaw in degrees (0 faces +Z, 90 faces +X).
  float playerYaw() const;
  void Refresh();

 protected:
  void OnLateFrame() override { Refresh(); }

 private:
  std::vector<Shown> shown_;
};

}  // namespace qm::engine

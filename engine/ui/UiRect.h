#pragma once
// The rectangle of a UI object. Anchors (fractions of the parent rect) give a reference point
// or span; offset moves the pivot from that point and size adds to the span, both in canvas
// units; the transform's local scale (x, y) scales the rect and its children about its pivot.
// Corners come out in screen pixels, origin bottom-left, y up: the same space fingers use.
#include <glm/vec2.hpp>

#include <array>

#include "engine/core/Component.h"

namespace qm::engine {

class UiCanvas;

// A rectangle in screen pixels.
struct PixelRect {
  glm::vec2 min{0, 0};
  glm::vec2 max{0, 0};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

class UiRect : public Component {
  QM_COMPONENT(UiRect, Component)
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 offset{0, 0};    // canvas units, pivot from the anchors' reference point
  glm::vec2 size{100, 100};  // canvas units, added to the anchors' span

  void VisitFields(FieldVisitor& v) override;

  // The laid-out rect in screen pixels, every scale applied.
  PixelRect ScreenRect() const;
  // Bottom-left, top-left, top-right, bottom-right, screen pixels.
  std::array<glm::vec2, 4> WorldCorners() const;
  // Screen pixels per canvas unit for this rect's own content (canvas scale times the local
  // scales of this rect and its parents).
  glm::vec2 PixelsPerUnit() const;
  // The pivot's position in screen pixels.
  glm::vec2 PivotScreenPosition() const;
  bool ContainsScreenPoint(glm::vec2 point) const { return ScreenRect().Contains(point); }
  UiCanvas* canvas() const;

  // Layout of any UI object (the canvas object itself fills the screen).
  struct Layout {
    PixelRect rect;
    glm::vec2 pixelsPerUnit{1, 1};
    glm::vec2 sizeUnits{0, 0};  // the rect's size in its own canvas units, unscaled
  };
  static Layout Resolve(const SceneObject& object);
};

}  // namespace qm::engine

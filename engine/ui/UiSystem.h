#pragma once
// Routes fingers to the UI each frame. It runs in FrameBegin right after Input has sampled the
// frame, so pointer events (and the on-screen controls' axes and buttons) are ready before any
// component's OnStart or OnFrame.
//
// Hit test: the topmost (last drawn) shown UI object under the finger that catches fingers (a
// UiText or UiImage with catchesPointer, or a pointer-handler control), skipping branches
// under a group that ignores input or has alpha 0. The finger's owner is the nearest object
// from the hit upwards with an enabled pointer handler; under a non-interactable group there is
// no owner (the finger is over the UI but nothing hears it). The owner keeps the finger until
// it lifts; a finger that went down elsewhere never reaches it.
#include <glm/vec2.hpp>

#include <map>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace qm::engine {

class Engine;
class SceneObject;
class Input;
struct Finger;

class UiSystem : public EngineService {
 public:
  static constexpr int ORDER = -90;  // right after Input

  explicit UiSystem(Engine& engine);
  int order() const override { return ORDER; }
  void FrameBegin() override;

  // Shown UI objects of every canvas, in draw order (later on top).
  std::vector<SceneObject*> DrawList() const;
  // The topmost object that catches a finger at the point (screen pixels), or null.
  SceneObject* HitTest(glm::vec2 point) const;
  // Whether the finger is over a UI element that catches fingers, or is held by a control.
  bool IsFingerOverUi(int fingerId) const;
  // The object that owns the finger (it went down on it), or null.
  SceneObject* OwnerOf(int fingerId) const;

 private:
  struct Capture {
    Ref<SceneObject> owner;
    glm::vec2 pressPosition{0, 0};
    bool dragging = false;
    bool overUi = false;
  };

  SceneObject* HitTestIn(const std::vector<SceneObject*>& drawn, glm::vec2 point) const;
  void Route(const Finger& finger, const std::vector<SceneObject*>& drawn);
  SceneObject* FindOwner(SceneObject* hit) const;
  bool StillEligible(SceneObject& owner) const;

  Engine& engine_;
  Input& input_;
  std::map<int, Capture> captures_;
};

}  // namespace qm::engine

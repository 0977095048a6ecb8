/*
 * Each frame FrameBegin drops stale captures, builds one draw list and sends each finger through
 * Route. A press is hit-tested, its owner is looked up and stored in captures_ under the finger's
 * id, and later phases go to that stored owner even when the finger has slid elsewhere. Deliver
 * makes the actual handler calls. Since those calls can hide or destroy UI, eligibility and Refs
 * are checked again between steps. The capture is erased once the finger ends.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/input/Input.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiRect.h"

namespace qm::engine {
namespace {

// Lists a parent before its children and siblings in order, so children end up above their parent.
// A hidden or doomed object takes its whole branch out of the list.
void CollectDrawn(SceneObject& object, std::vector<SceneObject*>& out) {
  if (!object.shownInScene() || object.pendingDestroy()) return;
  out.push_back(&object);
  for (Transform* child : object.transform().children())
    CollectDrawn(child->object(), out);
}

// Whether fingers land on this object itself.
bool CatchesFingers(const SceneObject& object) {
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    // A graphic is judged by its flag alone. One that doesn't catch fingers doesn't end the
    // search: another component on the same object may still catch them.
    if (auto* graphic = dynamic_cast<const UiGraphic*>(component.get())) {
      if (graphic->catchesPointer) return true;
    } else if (auto* handler = dynamic_cast<const UiPointerHandler*>(component.get())) {
      if (handler->CatchesPointer()) return true;
    }
  }
  return false;
}

bool HasHandler(const SceneObject& object) {
  for (const auto& component : object.components()) {
    if (component->enabled() && dynamic_cast<const UiPointerHandler*>(component.get())) return true;
  }
  return false;
}

// Every enabled handler of the owner, called through Refs: a handler may destroy things.
void Deliver(SceneObject& owner, const std::function<void(UiPointerHandler&)>& call,
             const char* what) {
  // The list is complete before the first call, so a handler that changes the owner's components
  // can't disturb the loop over them.
  std::vector<Ref<Component>> handlers;
  for (const auto& component : owner.components()) {
    if (component->enabled() && dynamic_cast<UiPointerHandler*>(component.get()))
      handlers.emplace_back(component.get());
  }
  for (const Ref<Component>& ref : handlers) {
    Component* component = ref.get();
    // Checked again here because an earlier handler in this list may have destroyed or disabled
    // this one.
    if (!component || !component->activeAndEnabled()) continue;
    // An exception is logged and ends only this handler's call; the remaining handlers still get
    // the event.
    try {
      call(*dynamic_cast<UiPointerHandler*>(component));
    } catch (const std::exception& e) {
      Log::Error("ui", "{} of {} on {} threw: {}", what, component->Type().name, owner.Path(),
                 e.what());
    }
  }
}

bool WantsDrag(const SceneObject& owner) {
  for (const auto& component : owner.components()) {
    if (!component->enabled()) continue;
    if (auto* handler = dynamic_cast<const UiPointerHandler*>(component.get());
        handler && handler->HandlesDrag())
      return true;
  }
  return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), input_(engine.Service<Input>()) {}

std::vector<SceneObject*> UiSystem::DrawList() const {
  std::vector<UiCanvas*> canvases;
  engine_.ForEachObject(
      [&](SceneObject& object) {
        // A canvas inside another canvas is drawn as part of its parent's tree.
        UiCanvas* canvas = object.Get<UiCanvas>();
        if (!canvas || !canvas->activeAndEnabled()) return;
        const Transform* parent = object.transform().parent();
        if (parent && parent->object().GetInParent<UiCanvas>()) return;
        canvases.push_back(canvas);
      },
      false);
  // Canvases with equal sortOrder keep the order they were visited in: orders 1, 0, 0 come out as
  // second, third, first. An unstable sort could swap overlapping canvases between frames.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](UiCanvas* a, UiCanvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<SceneObject*> drawn;
  for (UiCanvas* canvas : canvases)
    CollectDrawn(canvas->object(), drawn);
  return drawn;
}

SceneObject* UiSystem::HitTest(glm::vec2 point) const {
  return HitTestIn(DrawList(), point);
}

SceneObject* UiSystem::HitTestIn(const std::vector<SceneObject*>& drawn, glm::vec2 point) const {
  // Walks from the last drawn to the first, so the first match is the topmost.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    SceneObject& object = **it;
    // Objects are never removed mid-frame, but an earlier finger's handler may have hidden one.
    if (!object.shownInScene() || !object.Get<UiRect>() || !CatchesFingers(object)) continue;
    const UiGroup::State groups = UiGroup::StateOf(object);
    // A blocked object is passed over, not returned, so the finger can still hit what lies beneath
    // it.
    if (!groups.visible() || !groups.catchesInput) continue;
    if (UiRect::Resolve(object).rect.Contains(point)) return &object;
  }
  return nullptr;
}

SceneObject* UiSystem::FindOwner(SceneObject* hit) const {
  // The group's interactable flag is tested here and not in the hit test: a disabled control still
  // covers what is below it, but gets no events.
  if (!hit || !UiGroup::StateOf(*hit).interactable) return nullptr;
  // A label inside a button may be what the finger hits, while the button above it has the handler
  // and becomes the owner. The handler test comes before the canvas test, so a handler on the
  // canvas object itself still counts; the climb goes no further than that canvas.
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    if (HasHandler(t->object())) return &t->object();
    if (t->object().Get<UiCanvas>()) break;
  }
  return nullptr;
}

bool UiSystem::StillEligible(SceneObject& owner) const {
  if (!owner.shownInScene() || owner.pendingDestroy()) return false;
  const UiGroup::State groups = UiGroup::StateOf(owner);
  return groups.visible() && groups.catchesInput && groups.interactable;
}

void UiSystem::FrameBegin() {
  // Fingers that are gone without an end (a reset input) release their captures.
  std::erase_if(captures_, [&](const auto& entry) { return !input_.FindFinger(entry.first); });
  const std::vector<Finger> fingers = input_.Fingers();
  if (fingers.empty()) return;
  // One draw list for the routing pass. A handler that hides or destroys UI affects the next
  // fingers through the eligibility checks; what it shows is hit from the next frame.
  const std::vector<SceneObject*> drawn = DrawList();
  for (const Finger& finger : fingers)
    Route(finger, drawn);
}

void UiSystem::Route(const Finger& finger, const std::vector<SceneObject*>& drawn) {
  PointerEvent event;
  event.fingerId = finger.id;
  event.position = finger.position;
  event.delta = finger.delta;
  SceneObject* hit = HitTestIn(drawn, finger.position);
  event.hit = hit;

  if (finger.phase == FingerPhase::Down) {
    // The entry is made even when there is no owner. Later phases then find an ownerless capture,
    // so a finger that slides onto a control doesn't start pressing it.
    Capture& capture = captures_[finger.id];
    capture = {};
    capture.pressPosition = finger.position;
    capture.overUi = hit != nullptr;
    SceneObject* owner = FindOwner(hit);
    if (!owner) return;
    // Stored before the handlers run, so OwnerOf already answers correctly inside OnPointerPress.
    capture.owner = owner;
    event.pressPosition = finger.position;
    Deliver(
        *owner, [&](UiPointerHandler& h) { h.OnPointerPress(event); }, "OnPointerPress");
    return;
  }

  auto found = captures_.find(finger.id);
  if (found == captures_.end()) return;
  Capture& capture = found->second;
  capture.overUi = hit != nullptr;
  event.pressPosition = capture.pressPosition;
  SceneObject* owner = capture.owner.get();
  const bool ending = !finger.down();
  // An owner dropped here gets no release, drag end or click for this finger, even if it becomes
  // eligible again before the finger lifts.
  if (owner && !StillEligible(*owner)) {
    capture.owner.Reset();  // hidden or blocked while held: it hears nothing more
    owner = nullptr;
  }
  if (owner) {
    // There is no distance threshold: the first non-zero move starts the drag. Handlers are asked
    // whether they want drags only until one has begun.
    if (finger.phase == FingerPhase::Moved && finger.delta != glm::vec2(0, 0) &&
        (capture.dragging || WantsDrag(*owner))) {
      if (!capture.dragging) {
        capture.dragging = true;
        Deliver(
            *owner, [&](UiPointerHandler& h) { h.OnDragBegin(event); }, "OnDragBegin");
      }
      // Read from the Ref again, since OnDragBegin may have destroyed the owner.
      if (SceneObject* still = capture.owner.get())
        Deliver(
            *still, [&](UiPointerHandler& h) { h.OnDrag(event); }, "OnDrag");
    }
    if (ending) {
      // Copy what the release needs: the handlers may end the capture's owner.
      const bool dragging = capture.dragging;
      // A click needs a normal lift with the hit object under the owner at that moment. Pressing a
      // button and lifting outside it gives a release but no click; sliding back before lifting
      // gives both. A drag doesn't rule out a click.
      const bool click =
          finger.phase == FingerPhase::Up && hit && hit->transform().IsChildOf(owner->transform());
      Ref<SceneObject> ownerRef = owner;
      Deliver(
          *owner, [&](UiPointerHandler& h) { h.OnPointerRelease(event); }, "OnPointerRelease");
      if (dragging && ownerRef)
        Deliver(
            *ownerRef, [&](UiPointerHandler& h) { h.OnDragEnd(event); }, "OnDragEnd");
      if (click && ownerRef)
        Deliver(
            *ownerRef, [&](UiPointerHandler& h) { h.OnPointerClick(event); }, "OnPointerClick");
    }
  }
  // Erased last, so the release, drag end and click handlers can still look up the finger's owner.
  if (ending) captures_.erase(finger.id);
}

bool UiSystem::IsFingerOverUi(int fingerId) const {
  auto found = captures_.find(fingerId);
  // A finger held by a control counts as over the UI even after sliding off it. Otherwise a new
  // hit test runs, which rebuilds the whole draw list.
  if (found != captures_.end() && (found->second.overUi || found->second.owner)) return true;
  const Finger* finger = input_.FindFinger(fingerId);
  return finger && HitTest(finger->position) != nullptr;
}

SceneObject* UiSystem::OwnerOf(int fingerId) const {
  auto found = captures_.find(fingerId);
  return found == captures_.end() ? nullptr : found->second.owner.get();
}

}  // namespace qm::engine

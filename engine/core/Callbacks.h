#pragma once
// The one table of component callbacks and the order the engine runs them in.
//
// Activation (an object becomes shown in the scene: loaded, instantiated, SetShown(true), or
// reparented under a shown object), depth first through the objects that become shown, in
// component order:
//   OnCreate    once per component, also for disabled components, the first time its object is
//               shown in the scene. A loaded scene runs it for every object in file order
//               before any OnStart. CreateCopy, Add<T> and SetShown run it inside the call.
//   OnEnabled   right after OnCreate (and on every later activation) for enabled components,
//               and at once when SetEnabled(true) is called on a shown object.
// Deactivation (hidden, reparented under a hidden object, destroyed), depth first:
//   OnDisabled  for components that had OnEnabled; the object's routines stop.
//
// One frame (Engine::StepFrame), in this order:
//   1. clock      frame += 1; time += frameTime (real frame time × time scale)
//   2. services   FrameBegin (input is sampled here)
//   3. OnStart    once, for each shown and enabled component that has not started, in
//                 frame order. Components created or enabled during a frame start in the next.
//   4. physics    for each physics step due (none at time scale 0; catch-up capped):
//                   OnPhysicsStep pass (frameTime reads as the physics step), then the
//                   services' PhysicsStep (the world steps, contacts and triggers are
//                   reported), then routines waiting for NextPhysicsStep resume.
//   5. OnFrame    pass, in frame order, also at time scale 0 (frameTime is then 0).
//   6. calls      delayed calls that are due, then routines whose wait has ended.
//   7. services   Frame (animators, agents, tweens, audio)
//   8. OnLateFrame pass
//   9. services   LateFrame (cameras, listeners)
//  10. OnImmediateGui pass
//  11. end        destroys take effect (OnDisabled, OnDestroyed, children first... then the
//                 object goes), a requested scene load happens, services' FrameEnd.
//
// Frame order: by the class's FRAME_PRIORITY (lower runs earlier; a class that must run after
// all others declares a higher one), then by creation order, which is file order for loaded
// scenes. Destroy never removes anything before step 11, so no pass sees an object vanish.

namespace qm::engine {

enum CallbackBit : unsigned {
  START = 1u << 0,
  FRAME = 1u << 1,
  LATE_FRAME = 1u << 2,
  PHYSICS_STEP = 1u << 3,
  IMMEDIATE_GUI = 1u << 4,
  // The physics events (the world calls these only on components whose class handles them).
  CONTACT_BEGIN = 1u << 5,
  CONTACT_ONGOING = 1u << 6,
  CONTACT_END = 1u << 7,
  TRIGGER_BEGIN = 1u << 8,
  TRIGGER_ONGOING = 1u << 9,
  TRIGGER_END = 1u << 10,
};

}  // namespace qm::engine

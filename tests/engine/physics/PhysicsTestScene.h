#pragma once
// Small scenes built in code for the physics tests, and a component that writes down every
// contact and trigger callback it hears.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace qm::engine::testing {

// Lines like "ContactBegin Ball" or "TriggerEnd Zone", naming the other object.
class PhysicsLog : public Component {
  QM_COMPONENT(PhysicsLog, Component)
 public:
  std::vector<std::string> lines;
  std::vector<Contact> contacts;  // copies of the last contact of each call (pointers stale)

  void OnContactBegin(const Contact& c) override { Note("ContactBegin", c); }
  void OnContactOngoing(const Contact& c) override { Note("ContactOngoing", c); }
  void OnContactEnd(const Contact& c) override { Note("ContactEnd", c); }
  void OnTriggerBegin(Collider& other) override {
    lines.push_back("TriggerBegin " + other.object().name);
  }
  void OnTriggerOngoing(Collider& other) override {
    lines.push_back("TriggerOngoing " + other.object().name);
  }
  void OnTriggerEnd(Collider& other) override {
    lines.push_back("TriggerEnd " + other.object().name);
  }

  // The lines with repeated neighbours folded: "A", "B", "B", "B" -> "A", "B".
  std::vector<std::string> Folded() const {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      if (out.empty() || out.back() != line) out.push_back(line);
    return out;
  }
  int CountOf(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines)
      n += l == line;
    return n;
  }

 private:
  void Note(const char* what, const Contact& c) {
    lines.push_back(std::string(what) + " " + c.object->name);
    contacts.push_back(c);
  }
};

// Moves its kinematic body at a constant velocity, one SetTargetPosition per physics step, as a
// moving-platform script does.
class StepMover : public Component {
  QM_COMPONENT(StepMover, Component)
 public:
  glm::vec3 velocity{0};  // m/s
 protected:
  void OnPhysicsStep() override {
    if (RigidBody* body = Get<RigidBody>())
      body->SetTargetPosition(transform().position() + velocity * clock().frameTime());
  }
};

inline Collider& AddBox(SceneObject& object, glm::vec3 size, bool trigger = false) {
  Collider& c = object.Add<Collider>();
  c.shape = ColliderShape::Box;
  c.SetSize(size);
  if (trigger) c.SetTrigger(true);
  return c;
}

inline Collider& AddSphere(SceneObject& object, float radius, bool trigger = false) {
  Collider& c = object.Add<Collider>();
  c.shape = ColliderShape::Sphere;
  c.SetRadius(radius);
  if (trigger) c.SetTrigger(true);
  return c;
}

// A capsule standing on the object's origin (feet at the origin).
inline Collider& AddStandingCapsule(SceneObject& object, float radius, float height) {
  Collider& c = object.Add<Collider>();
  c.shape = ColliderShape::Capsule;
  c.radius = radius;
  c.height = height;
  c.SetCenter({0, height / 2, 0});
  return c;
}

// A static 40 x 1 x 40 floor whose top is at y = 0.
inline SceneObject& MakeFloor(Engine& engine, int layer = 0) {
  SceneObject& floor = engine.CreateObject("Floor");
  floor.SetLayer(layer);
  floor.transform().SetPosition({0, -0.5f, 0});
  AddBox(floor, {40, 1, 40});
  return floor;
}

inline SceneObject& MakeBoxBody(Engine& engine, const std::string& name, glm::vec3 position,
                                glm::vec3 size = {1, 1, 1}, float mass = 1) {
  SceneObject& object = engine.CreateObject(name);
  object.transform().SetPosition(position);
  AddBox(object, size);
  RigidBody& body = object.Add<RigidBody>();
  body.SetMass(mass);
  return object;
}

}  // namespace qm::engine::testing

#pragma once
// Small components that record what the engine does to them, shared by the core's tests.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace qm::engine::testing {

// Every callback appends "<name>.<callback>" to one shared journal.
class Recorder : public Component {
  QM_COMPONENT(Recorder, Component)
 public:
  static std::vector<std::string>& Journal();
  std::string label = "r";
  int counter = 0;
  float amount = 0;
  std::string text;
  Ref<SceneObject> other;
  Ref<Recorder> peer;
  std::vector<int> numbers;

  void VisitFields(FieldVisitor& v) override {
    v.Field("label", label);
    v.Field("counter", counter);
    v.Field("amount", amount);
    v.Field("text", text);
    v.Field("other", other);
    v.Field("peer", peer);
    v.Field("numbers", numbers);
  }
  static void DescribeMethods(MethodTable& m) {
    m.Method("Bump", &Recorder::Bump);
    m.Method("Add", &Recorder::Add);
    m.Method("SetText", &Recorder::SetText);
    m.Method("Hit", &Recorder::Hit);
  }
  void Bump() {
    Note("Bump");
    ++counter;
  }
  void Add(int n) {
    Note("Add");
    counter += n;
  }
  void SetText(std::string t) { text = std::move(t); }
  void Hit(float damage) { amount += damage; }
  void Note(const std::string& what) { Journal().push_back(label + "." + what); }

 protected:
  void OnCreate() override { Note("OnCreate"); }
  void OnEnabled() override { Note("OnEnabled"); }
  void OnStart() override { Note("OnStart"); }
  void OnFrame() override { Note("OnFrame"); }
  void OnLateFrame() override { Note("OnLateFrame"); }
  void OnPhysicsStep() override { Note("OnPhysicsStep"); }
  void OnDisabled() override { Note("OnDisabled"); }
  void OnDestroyed() override { Note("OnDestroyed"); }
};

// A class that must run after all others.
class LateRunner : public Recorder {
  QM_COMPONENT(LateRunner, Recorder)
 public:
  static constexpr int FRAME_PRIORITY = 100;
};

// The persistent-singleton pattern: the first one survives loads, later copies go.
class Keeper : public Recorder {
  QM_COMPONENT(Keeper, Recorder)
 public:
  static Ref<Keeper> instance;

 protected:
  void OnCreate() override {
    Recorder::OnCreate();
    engine().ClaimSingleton(*this, instance);
  }
};

// No callbacks at all: lists nothing in the frame passes.
class Quiet : public Component {
  QM_COMPONENT(Quiet, Component)
 public:
  int value = 3;
  void VisitFields(FieldVisitor& v) override { v.Field("value", value); }
};

}  // namespace qm::engine::testing

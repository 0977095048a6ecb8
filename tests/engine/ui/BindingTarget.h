/*
 * Records the calls that UI bindings make, so a test can check them afterwards. DescribeMethods
 * publishes each method under the name a binding uses, and the methods sum, count or store what
 * they receive.
 */
#pragma once
// A component whose named methods UI bindings in the test scenes call.
#include <string>

#include "engine/core/Component.h"

namespace qm::engine::testing {

class BindingTarget : public Component {
  QM_COMPONENT(BindingTarget, Component)
 public:
  int total = 0;
  int hits = 0;
  bool flag = false;
  int flagCalls = 0;
  // The negative start tells a reported 0 from no report.
  float level = -1;
  int levelCalls = 0;

  static void DescribeMethods(MethodTable& m) {
    m.Method("Add", &BindingTarget::Add);
    m.Method("Hit", &BindingTarget::Hit);
    m.Method("SetFlag", &BindingTarget::SetFlag);
    m.Method("SetLevel", &BindingTarget::SetLevel);
  }
  void Add(int amount) { total += amount; }
  void Hit() { ++hits; }
  void SetFlag(bool on) {
    flag = on;
    ++flagCalls;
  }
  void SetLevel(float value) {
    level = value;
    ++levelCalls;
  }
};

}  // namespace qm::engine::testing

/*
 * Feeds controller JSON to AnimGraph::Parse as text, with no files involved, and checks both
 * outcomes. A good controller must come back with its layers, transitions, curves, events and
 * parameters readable, and a faulty one must give a null result and a one-line error. Controller()
 * wraps the parameter, state and transition lists in a fixed one-layer document, so a case spells
 * out little more than its fault. The shared PARAMETERS and STATES lists are relied on by position
 * and by content, so a change to them can alter what the cases test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimGraph.h"

namespace qm::engine::testing {
namespace {

// A valid controller with one spot left open for the fault under test.
std::string Controller(const std::string& parameters, const std::string& states,
                       const std::string& transitions) {
  // The brackets are already in place, so each argument is a run of comma-separated objects
  // without its own [ ]. The layer's name, Base, is what the error messages quote.
  return R"({"format": "quellmark-animator", "version": 1, "parameters": [)" + parameters +
         R"(], "layers": [{"name": "Base", "states": [)" + states + R"(], "transitions": [)" +
         transitions + "]}]}";
}

// The order counts: AnimState is second, and the good-controller test expects FindParameter to
// return 1 for it. The types count too, since the fault cases need Vertical to be a float and
// AnimState an int.
const std::string PARAMETERS =
    R"({"name": "Fire", "type": "trigger"}, {"name": "AnimState", "type": "int"},
       {"name": "Vertical", "type": "float"}, {"name": "IsShoot", "type": "bool"})";
// Idle comes first and so is the default state. Fire has no "loop", which the case with an
// exitTime of 1.5 depends on.
const std::string STATES =
    R"({"name": "Idle", "length": 1, "loop": true}, {"name": "Fire", "length": 0.5})";

TEST(AnimGraphTest, AGoodControllerReadsBack) {
  std::string error;
  auto controller = AnimGraph::Parse(
      Controller(PARAMETERS, STATES + R"(, {"name": "Kick", "length": 0.2, "curves": [
                   {"field": "offset", "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]], [1, [0, 0, 0]]]}],
                   "events": [{"time": 0.5, "method": "Hit", "arg": 2.5}]})",
                 R"({"from": "any", "to": "Fire", "duration": 0.1,
                     "conditions": [{"parameter": "Fire", "test": "trigger"}]},
                    {"from": "Fire", "to": "Idle", "exitTime": 1})"),
      "good.json", error);
  ASSERT_NE(controller, nullptr) << error;
  ASSERT_EQ(controller->layers().size(), 1u);
  const AnimLayerDef& layer = controller->layers()[0];
  // The JSON names no default state, so the first one listed is taken.
  EXPECT_EQ(layer.defaultState, 0);
  EXPECT_EQ(layer.transitions[0].from, AnimTransition::ANY_STATE);
  EXPECT_EQ(layer.transitions[1].exitTime, 1.0f);
  // Kick is appended after the two shared states, which gives it index 2.
  const AnimCurve& curve = layer.states[2].curves[0];
  EXPECT_TRUE(curve.vector);
  // Both samples lie midway between two keys: 0.25 is halfway up from y 0 at time 0 to y 1 at 0.5,
  // and 0.75 is halfway down again.
  EXPECT_FLOAT_EQ(curve.Sample(0.25f).y, 0.5f);
  EXPECT_FLOAT_EQ(curve.Sample(0.75f).y, 0.5f);
  // The kind follows from how the argument is written: 2.5 has a fraction, so it is a Float.
  EXPECT_EQ(layer.states[2].events[0].arg.kind(), ArgKind::Float);
  EXPECT_EQ(controller->FindParameter("AnimState"), 1);
}

TEST(AnimGraphTest, FaultsAreOneLineNamingTheFileAndThePlace) {
  struct Case {
    std::string text;
    // Only a part of the expected error, so a case can leave out the file name or the place when
    // the wording is what matters.
    std::string message;
  };
  // Both states exist, so the fault lies in what a case adds. The braces are left off to let it
  // append "conditions" before closing the object.
  const std::string toFire = R"("from": "Idle", "to": "Fire")";
  // The messages count places from 1, unlike the indices in the test above: in the "bob" case with
  // times 0.5 and 0.2, the key out of order is the second, reported as key 2.
  const Case cases[] = {
      {"{", "bad.json: not valid JSON"},
      {Controller(PARAMETERS, STATES,
                  "{" + std::string(R"("from": "Idle", "to": "Jmp", "exitTime": 1)") + "}"),
       "bad.json: layer \"Base\", transition 1 (Idle -> Jmp): unknown state \"Jmp\""},
      {Controller(PARAMETERS, STATES,
                  "{" + toFire + R"(, "conditions": [{"parameter": "Jump", "test": "trigger"}]})"),
       "transition 1 (Idle -> Fire), condition 1: unknown parameter \"Jump\""},
      {Controller(
           PARAMETERS, STATES,
           "{" + toFire +
               R"(, "conditions": [{"parameter": "Vertical", "test": "equals", "value": 1}]})"),
       "the test \"equals\" does not apply to the float parameter \"Vertical\""},
      {Controller(
           PARAMETERS, STATES,
           "{" + toFire +
               R"(, "conditions": [{"parameter": "AnimState", "test": "above", "value": 1}]})"),
       "unknown test \"above\""},
      {Controller(
           PARAMETERS, STATES,
           "{" + toFire + R"(, "conditions": [{"parameter": "AnimState", "test": "greater"}]})"),
       "condition 1: \"value\" is missing"},
      {Controller(
           PARAMETERS, STATES,
           "{" + toFire +
               R"(, "conditions": [{"parameter": "AnimState", "test": "equals", "value": 1.5}]})"),
       "condition 1: \"value\" must be a whole number"},
      {Controller(PARAMETERS, STATES, "{" + toFire + "}"),
       "transition 1 (Idle -> Fire): needs a condition or an \"exitTime\""},
      {Controller(PARAMETERS, STATES, R"({"from": "Fire", "to": "Idle", "exitTime": 1.5})"),
       "\"exitTime\" past 1 is never reached by a state that does not loop"},
      {Controller(PARAMETERS, R"({"name": "Idle", "loop": true})", ""),
       "state \"Idle\": \"length\" is missing"},
      {Controller(PARAMETERS, R"({"name": "Idle", "length": 0})", ""),
       "\"length\" must be more than 0 seconds"},
      {Controller(PARAMETERS, R"({"name": "Idle", "length": 1, "lopo": true})", ""),
       "state \"Idle\": unknown key \"lopo\""},
      {Controller(
           PARAMETERS,
           R"({"name": "Idle", "length": 1, "curves": [{"field": "bob", "keys": [[0.5, 1], [0.2, 0]]}]})",
           ""),
       "curve \"bob\", key 2: keys must be in time order"},
      {Controller(
           PARAMETERS,
           R"({"name": "Idle", "length": 1, "curves": [{"field": "bob", "keys": [[0, 1], [1, [0, 0, 0]]]}]})",
           ""),
       "all keys of a curve hold the same kind"},
      {Controller(PARAMETERS,
                  R"({"name": "Idle", "length": 1, "events": [{"time": 2, "method": "Hit"}]})", ""),
       "event 1: \"time\" must be within 0..1"},
      {Controller(R"({"name": "Speed", "type": "double"})", STATES, ""),
       "parameter \"Speed\": unknown type \"double\""},
      {Controller(PARAMETERS + R"(, {"name": "Fire", "type": "bool"})", STATES, ""),
       "parameter \"Fire\": is defined twice"},
      {R"({"format": "quellmark-scene", "version": 1, "layers": []})",
       "\"format\" must be \"quellmark-animator\""},
  };
  for (const Case& c : cases) {
    std::string error;
    // An error text alone is not enough: a faulty controller must yield no object at all. The
    // expected message is printed on failure to identify the case.
    EXPECT_EQ(AnimGraph::Parse(c.text, "bad.json", error), nullptr) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the file name must open the message, not merely occur in it.
    EXPECT_EQ(error.rfind("bad.json: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace qm::engine::testing

/*
 * Plays the hostage scene as timed steps. fireMolotove throws once and starts fireHostages, which
 * lights the fires and tells the session; breakThePipe later swaps pipe pieces for water and
 * smoke, puts the fires out and reports the rescue. The lists are matched by index, and a missing
 * entry is passed over, so lists of uneven length do not stop the sequence.
 */
#include "enemies/HostageLevelScript.h"

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "session/SessionEvents.h"

namespace qm::game {

namespace {

constexpr int FINAL_WATER_STREAM = 3;  // the jet shown once every piece broke

void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* target = object.get()) target->SetShown(shown);
}

void ShowEntry(const std::vector<Ref<SceneObject>>& list, std::size_t index, bool shown,
               const char* what) {
  if (index >= list.size()) {
    Log::Debug("hostage", "no {} {} to show", what, index);
    return;
  }
  Show(list[index], shown);
}

}  // namespace

void HostageLevelScript::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("fireObjs", fireObjs);
  v.Field("molotovObj", molotovObj);
  v.Field("breakablePipObjs", breakablePipObjs);
  v.Field("waterStreams", waterStreams);
  v.Field("smokeObjs", smokeObjs);
  v.Field("hostages", hostages);
  v.Field("molotovFired", molotovFired);
}

void HostageLevelScript::DescribeMethods(MethodTable& m) {
  m.Method("fireMolotove", &HostageLevelScript::fireMolotove);
  m.Routine("fireHostages", &HostageLevelScript::fireHostages);
}

void HostageLevelScript::OnStart() {
  Show(molotovObj, false);
  for (const Ref<engine::Animator>& hostage : hostages)
    if (hostage) hostage->Play("TiedUp", 0, engine().random().Value());
}

void HostageLevelScript::fireMolotove() {
  // One throw per level: a second entry of the zone changes nothing.
  QM_FAIL_IF(molotovFired, "hostage", "the molotov was already thrown");
  session::HostageScriptTookControl(object());
  if (SceneObject* molotov = molotovObj.get()) {
    molotov->SetShown(true);
    if (auto* body = molotov->Get<engine::RigidBody>()) {
      // Made dynamic before the impulses, because a kinematic body does not respond to them.
      body->SetKinematic(false);
      body->ApplyImpulse({15, 50, -120});
      body->ApplyAngularImpulse({5, 5, 5});
    }
  }
  molotovFired = true;
  StartRoutine(fireHostages(), "fireHostages");
}

Routine HostageLevelScript::fireHostages() {
  co_await Seconds(1.5f);
  for (std::size_t i = 0; i < fireObjs.size(); ++i) {
    Show(fireObjs[i], true);
    if (i < hostages.size() && hostages[i]) hostages[i]->speed = 1.5f;
    // With five fires the last one lights 1.5 + 4 × 0.2 = 2.3 s after the throw, and the session
    // hears of it at 2.5 s.
    co_await Seconds(0.2f);
  }
  session::HostagesBurning(object());
  hintShown_ = true;
}

Routine HostageLevelScript::breakThePipe() {
  for (std::size_t i = 0; i < breakablePipObjs.size(); ++i) {
    Show(breakablePipObjs[i], false);
    ShowEntry(waterStreams, i, true, "water stream");
    ShowEntry(smokeObjs, i, true, "smoke");
    co_await Seconds(0.1f);
  }
  // With four or more pieces the loop has already shown this jet; with fewer it first appears
  // here.
  ShowEntry(waterStreams, FINAL_WATER_STREAM, true, "water stream");
  co_await Seconds(2.5f);
  // The test comes before the decrement, so three fires go out as 2, 1, 0 and an empty list skips
  // the loop without the unsigned index wrapping.
  for (std::size_t j = fireObjs.size(); j-- > 0;) {
    Show(fireObjs[j], false);
    co_await Seconds(0.6f);
  }
  Show(molotovObj, false);
  co_await Seconds(1.5f);
  if (!session::HostagesRescued(object()))
    Log::Debug("hostage", "rescue done with no session controller");
}

QM_REGISTER_COMPONENT(HostageLevelScript)

}  // namespace qm::game

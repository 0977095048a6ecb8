// Component look-ups answer from the type records' chain of bases for component classes and
// through dynamic_cast for anything else: both must find exactly what the class hierarchy says.
#include "CoreFixture.h"

namespace qm::engine::testing {
namespace {

// Something a component may be besides a component.
class Pushable {
 public:
  virtual ~Pushable() = default;
  int pushes = 0;
};

class Crate : public Component, public Pushable {
  QM_COMPONENT(Crate, Component)
};

// Derived in C++ with no record of its own: its type record is its base's.
class PlainRecorder : public Recorder {};

using ComponentLookupTest = CoreTest;

TEST_F(ComponentLookupTest, AComponentIsFoundByItsOwnClassAndEveryBaseButNotBySiblings) {
  SceneObject& object = engine.CreateObject("Stack");
  Quiet& quiet = object.Add<Quiet>();
  Keeper& keeper = object.Add<Keeper>();
  EXPECT_EQ(object.Get<Quiet>(), &quiet);
  EXPECT_EQ(object.Get<Keeper>(), &keeper);
  EXPECT_EQ(object.Get<Recorder>(), &keeper) << "found through its base";
  EXPECT_EQ(object.Get<LateRunner>(), nullptr) << "a sibling class is not a keeper";
  EXPECT_EQ(object.Get<Component>(), &quiet) << "every component is a component";
  EXPECT_EQ(object.GetAll<Recorder>(), (std::vector<Recorder*>{&keeper}));
}

TEST_F(ComponentLookupTest, GetAllKeepsTheObjectsOrderAcrossDerivedClasses) {
  SceneObject& object = engine.CreateObject("Stack");
  LateRunner& late = object.Add<LateRunner>();
  object.Add<Quiet>();
  Recorder& plain = object.Add<Recorder>();
  Keeper& keeper = object.Add<Keeper>();
  EXPECT_EQ(object.GetAll<Recorder>(), (std::vector<Recorder*>{&late, &plain, &keeper}));
}

TEST_F(ComponentLookupTest, AnInterfaceAComponentImplementsIsFoundThroughTheCast) {
  SceneObject& root = engine.CreateObject("Root");
  SceneObject& child = engine.CreateObject("Child", &root);
  root.Add<Quiet>();
  Crate& crate = child.Add<Crate>();
  EXPECT_EQ(root.Get<Pushable>(), nullptr);
  EXPECT_EQ(child.Get<Pushable>(), static_cast<Pushable*>(&crate));
  EXPECT_EQ(root.GetInChildren<Pushable>(), static_cast<Pushable*>(&crate));
  EXPECT_EQ(child.GetInParent<Crate>(), &crate);
  EXPECT_EQ(child.GetInParent<Quiet>(), root.Get<Quiet>());
}

TEST_F(ComponentLookupTest, AClassWithoutARecordOfItsOwnIsFoundThroughTheCast) {
  SceneObject& object = engine.CreateObject("Stack");
  engine.AttachComponent(object, std::make_unique<PlainRecorder>());
  ASSERT_NE(object.Get<PlainRecorder>(), nullptr);
  EXPECT_EQ(object.Get<Recorder>(), object.Get<PlainRecorder>());
  EXPECT_EQ(object.Get<Keeper>(), nullptr);
}

TEST_F(ComponentLookupTest, AComponentWaitingToBeDestroyedIsNotFound) {
  SceneObject& object = engine.CreateObject("Stack");
  Keeper& first = object.Add<Keeper>();
  Keeper& second = object.Add<Keeper>();
  engine.Destroy(&first);
  EXPECT_EQ(object.Get<Recorder>(), &second);
}

}  // namespace
}  // namespace qm::engine::testing

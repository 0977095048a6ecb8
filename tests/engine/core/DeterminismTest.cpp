#include <cstring>

#include "CoreFixture.h"

namespace qm::engine::testing {
namespace {

// Wanders by random steps, pauses in a routine and turns on a delayed call: enough of the
// loop to show that a seeded headless run always ends in the same state.
class Wanderer : public Component {
  QM_COMPONENT(Wanderer, Component)
 public:
  static void DescribeMethods(MethodTable& m) { m.Method("Turn", &Wanderer::Turn); }
  void Turn() { heading = -heading; }
  float heading = 1;
  bool resting = false;

  Routine Rest() {
    for (;;) {
      co_await Seconds(engine().random().Range(0.1f, 0.5f));
      resting = !resting;
    }
  }

 protected:
  void OnStart() override {
    StartRoutine(Rest());
    CallRepeating("Turn", engine().random().Range(0.5f, 1.5f), 1.0f);
  }
  void OnFrame() override {
    if (resting) return;
    const glm::vec3 step{engine().random().Range(-1.0f, 1.0f), 0, heading};
    transform().Translate(step * clock().frameTime(), true);
  }
};
QM_REGISTER_COMPONENT(Wanderer)

std::uint64_t RunAndHash(std::uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  Engine engine(config);
  for (int i = 0; i < 50; ++i)
    engine.CreateObject("W").Add<Wanderer>();
  engine.StepFrames(600);
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over every position's bits
  engine.ForEachObject([&](SceneObject& object) {
    const glm::vec3 p = object.transform().position();
    unsigned char bytes[sizeof p];
    std::memcpy(bytes, &p, sizeof p);
    for (unsigned char b : bytes)
      hash = (hash ^ b) * 1099511628211ull;
  });
  return hash;
}

TEST(DeterminismTest, ASeededHeadlessRunAlwaysEndsInTheSameState) {
  EXPECT_EQ(RunAndHash(42), RunAndHash(42));
  EXPECT_NE(RunAndHash(42), RunAndHash(43));
}

}  // namespace
}  // namespace qm::engine::testing

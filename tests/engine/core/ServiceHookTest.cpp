// The engine's services hear each frame hook in their order, as the order stood when the hook
// began: a service added by another's hook hears that hook from the next frame on. A hook a
// service leaves empty is not called again once it has run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"

namespace qm::engine {
namespace {

std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

class LateJoiner : public EngineService {
 public:
  explicit LateJoiner(Engine&) {}
  int order() const override { return -10; }  // sorted before the service that adds it
  void Frame() override { Heard().push_back("LateJoiner Frame"); }
  void LateFrame() override { Heard().push_back("LateJoiner LateFrame"); }
};

class Inviter : public EngineService {
 public:
  explicit Inviter(Engine& engine) : engine_(engine) {}
  void Frame() override {
    Heard().push_back("Inviter Frame");
    if (!engine_.FindService<LateJoiner>()) engine_.Service<LateJoiner>();
  }
  void LateFrame() override { Heard().push_back("Inviter LateFrame"); }

 private:
  Engine& engine_;
};

TEST(ServiceHookTest, AServiceAddedDuringAHookHearsTheNextHookAndThenEveryHookInItsOrder) {
  Heard().clear();
  Engine engine;
  engine.Service<Inviter>();
  engine.StepFrame();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"Inviter Frame", "LateJoiner LateFrame",
                                               "Inviter LateFrame"}));
  Heard().clear();
  engine.StepFrame();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"LateJoiner Frame", "Inviter Frame",
                                               "LateJoiner LateFrame", "Inviter LateFrame"}));
}

class Counter : public EngineService {
 public:
  explicit Counter(Engine&) {}
  void FrameBegin() override { ++begins; }
  void FrameEnd() override { ++ends; }
  int begins = 0;
  int ends = 0;
};

TEST(ServiceHookTest, TheHooksAServiceUsesRunEveryFrameAndOnlyTheEmptyOnesAreLeftOut) {
  Engine engine;
  Counter& counter = engine.Service<Counter>();
  engine.StepFrames(3);
  EXPECT_EQ(counter.begins, 3);
  EXPECT_EQ(counter.ends, 3);
  EXPECT_FALSE(counter.LeavesEmpty(FrameHook::FrameBegin));
  EXPECT_FALSE(counter.LeavesEmpty(FrameHook::FrameEnd));
  EXPECT_TRUE(counter.LeavesEmpty(FrameHook::Frame));
  EXPECT_TRUE(counter.LeavesEmpty(FrameHook::LateFrame));
}

}  // namespace
}  // namespace qm::engine

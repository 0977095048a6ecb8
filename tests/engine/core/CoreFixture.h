#pragma once
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Event.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/core/TemplateLibrary.h"

namespace qm::engine::testing {

using Journal = std::vector<std::string>;

inline EngineConfig CoreTestConfig() {
  EngineConfig config;
  config.assetsDir = std::filesystem::path(QM_TEST_DATA_DIR) / "core" / "assets";
  return config;
}

// An engine over the core's test assets, with the recorders' journal cleared.
class CoreTest : public ::testing::Test {
 protected:
  CoreTest() : engine(CoreTestConfig()) { Recorder::Journal().clear(); }
  Journal TakeJournal() {
    Journal journal = Recorder::Journal();
    Recorder::Journal().clear();
    return journal;
  }
  // Only the entries whose callback is one of those named.
  static Journal Only(const Journal& journal, std::initializer_list<std::string> callbacks) {
    Journal kept;
    for (const std::string& entry : journal) {
      for (const std::string& callback : callbacks)
        if (entry.size() > callback.size() &&
            entry.compare(entry.size() - callback.size(), callback.size(), callback) == 0)
          kept.push_back(entry);
    }
    return kept;
  }
  Engine engine;
};

}  // namespace qm::engine::testing

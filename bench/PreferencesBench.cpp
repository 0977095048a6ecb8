// Cost of one preference SetInt and one GetInt on the SQLite store (a file in a temporary folder,
// WAL with synchronous=FULL, so each changing Set is a committed, synced transaction) against the
// in-memory store as the baseline measured in the same run. Also the cost of a Set that does not
// change the value, which writes nothing. Read the figures as ratios to the memory store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

namespace {

using qm::engine::MemoryPreferences;
using qm::engine::Preferences;
using qm::engine::SqlitePreferences;

// A store in a folder of its own, removed afterwards.
class BenchStore {
 public:
  explicit BenchStore(bool onDisk) {
    if (!onDisk) {
      prefs_ = std::make_unique<MemoryPreferences>();
      return;
    }
    folder_ = std::filesystem::temp_directory_path() /
              ("quellmark-prefs-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    prefs_ = SqlitePreferences::Open(folder_ / std::string(qm::engine::PREFERENCES_FILE_NAME));
  }
  ~BenchStore() {
    prefs_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  Preferences& prefs() { return *prefs_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Preferences> prefs_;
};

// A store of a few dozen keys, about what the game keeps.
void Fill(Preferences& prefs) {
  for (int i = 0; i < 50; ++i)
    prefs.SetInt("setting" + std::to_string(i), i);
}

void SetIntChanging(benchmark::State& state) {
  BenchStore store(state.range(0) != 0);
  Fill(store.prefs());
  int value = 0;
  for (auto _ : state)
    store.prefs().SetInt("setting25", ++value);
}

void SetIntUnchanged(benchmark::State& state) {
  BenchStore store(state.range(0) != 0);
  Fill(store.prefs());
  for (auto _ : state)
    store.prefs().SetInt("setting25", 25);
}

void GetInt(benchmark::State& state) {
  BenchStore store(state.range(0) != 0);
  Fill(store.prefs());
  for (auto _ : state)
    benchmark::DoNotOptimize(store.prefs().GetInt("setting25", -1));
}

// Argument 0: memory store (baseline); 1: SQLite store on disk.
BENCHMARK(SetIntChanging)->ArgName("sqlite")->Arg(0)->Arg(1);
BENCHMARK(SetIntUnchanged)->ArgName("sqlite")->Arg(0)->Arg(1);
BENCHMARK(GetInt)->ArgName("sqlite")->Arg(0)->Arg(1);

}  // namespace

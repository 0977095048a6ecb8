// The store survives being killed at any point: a writer process is killed (SIGKILL) at varied
// points of bursts of writes of every kind, and while it moves a damaged file aside. After each
// kill the store reopens without a word, passes SQLite's integrity check, holds every value whose
// write had returned, and holds nothing that was never written.
//
// CI kills 50 times; QM_KILL_CAMPAIGN=1000 runs the longer campaign by hand (docs/reliability.md).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "engine/base/Log.h"
#include "engine/prefs/SqlitePreferences.h"

namespace qm::engine {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

int CampaignKills() {
  const char* kills = std::getenv("QM_KILL_CAMPAIGN");
  return kills && std::atoi(kills) > 0 ? std::atoi(kills) : 50;
}

// One write of a burst: which key, and the value (a whole number, a number or a text).
struct Write {
  std::string key;
  PreferenceValue value;
};

// The writes of one round, the same in the writer and in the test that checks after it: a few
// dozen keys written again and again, so old and new values of one key meet.
std::vector<Write> Burst(std::uint32_t round, int count) {
  std::mt19937 random(round);
  std::vector<Write> writes;
  for (int j = 0; j < count; ++j) {
    const std::string key = "k" + std::to_string(random() % 48);
    const int stamp = static_cast<int>(round) * 100000 + j;
    switch (random() % 3) {
      case 0:
        writes.push_back({key, stamp});
        break;
      case 1:
        writes.push_back({key, static_cast<float>(stamp) + 0.5f});
        break;
      default:
        writes.push_back({key, "v" + std::to_string(stamp)});
        break;
    }
  }
  return writes;
}

void Apply(Preferences& prefs, const Write& write) {
  if (const int* i = std::get_if<int>(&write.value)) prefs.SetInt(write.key, *i);
  if (const float* f = std::get_if<float>(&write.value)) prefs.SetFloat(write.key, *f);
  if (const std::string* s = std::get_if<std::string>(&write.value)) prefs.SetString(write.key, *s);
}

PreferenceValue ValueOf(const PreferenceEntry& entry) {
  switch (entry.type) {
    case PreferenceType::Int:
      return entry.intValue;
    case PreferenceType::Float:
      return entry.floatValue;
    default:
      return entry.stringValue;
  }
}

// Runs `work` in a child process that writes one acknowledgement byte to the pipe after each
// step it finishes; kills it once `killAfter` acknowledgements have come, or after `delay` when
// killAfter is 0. Returns the acknowledgements, counting those still in the pipe at the kill.
int KillDuring(const std::function<void(int ackPipe)>& work, int killAfter,
               std::chrono::microseconds delay) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  // A small pipe keeps the writer at most a few thousand steps ahead of the count.
  fcntl(fds[1], F_SETPIPE_SZ, 4096);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    work(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  int acks = 0;
  char buffer[4096];
  if (killAfter == 0) std::this_thread::sleep_for(delay);
  while (acks < killAfter) {
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    acks += static_cast<int>(got);
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
    acks += static_cast<int>(got);
  close(fds[0]);
  return acks;
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

TEST(StoreKillCampaignTest, KilledAtVariedPointsOfWriteBurstsTheStoreKeepsEveryAcknowledgedValue) {
  constexpr int BURST = 20000;
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  std::map<std::string, PreferenceValue> kept;  // each key's last acknowledged value
  std::mt19937 random(30);
  const int kills = CampaignKills();
  for (int round = 1; round <= kills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<Write> writes = Burst(static_cast<std::uint32_t>(round), BURST);
    const int killAfter = 1 + static_cast<int>(random() % 600);
    const int acks = KillDuring(
        [&](int ackPipe) {
          auto prefs = SqlitePreferences::Open(file);
          for (const Write& write : writes) {
            Apply(*prefs, write);
            if (::write(ackPipe, "", 1) != 1) _exit(3);
          }
        },
        killAfter, {});
    ASSERT_GE(acks, killAfter);
    ASSERT_LT(acks, BURST) << "the writer finished before the kill";

    for (int j = 0; j < acks; ++j)
      kept[writes[j].key] = writes[j].value;
    const std::map<std::string, PreferenceValue> landed = kept;
    const Write& underWay = writes[acks];  // it may have landed too

    ASSERT_EQ(IntegrityCheck(file), "ok");
    LogRecorder recorder;
    auto prefs = SqlitePreferences::Open(file);
    ASSERT_TRUE(prefs->IsPersistent());
    EXPECT_EQ(recorder.Count("", "prefs"), 0) << "the store was taken for damaged";
    std::map<std::string, PreferenceValue> found;
    for (const PreferenceEntry& entry : prefs->Entries())
      found[entry.key] = ValueOf(entry);
    for (const auto& [key, value] : found) {
      const bool acknowledged = landed.count(key) && landed.at(key) == value;
      const bool inFlight = key == underWay.key && value == underWay.value;
      EXPECT_TRUE(acknowledged || inFlight) << key << " holds a value never acknowledged";
      if (inFlight) kept[key] = value;  // the next rounds build on what the store holds
    }
    for (const auto& [key, value] : landed)
      EXPECT_TRUE(found.count(key) && (found[key] == value || key == underWay.key))
          << key << ": its acknowledged value is gone";
    if (::testing::Test::HasFailure()) return;
  }
}

// A damaged store is moved aside and a fresh one made in its place; a kill at any moment of
// that leaves the damaged bytes somewhere in the folder and a store that opens.
TEST(StoreKillCampaignTest, KilledWhileMovingADamagedStoreAsideNothingIsLost) {
  const std::string damaged(20000, '\x5a');
  std::mt19937 random(31);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder folder;
    const fs::path file = folder / "preferences.db";
    std::ofstream(file, std::ios::binary) << damaged;
    KillDuring(
        [&](int ackPipe) {
          auto prefs = SqlitePreferences::Open(file);
          prefs->SetInt("Dollars", 300);
          if (::write(ackPipe, "", 1) != 1) _exit(3);
          pause();
        },
        0, std::chrono::microseconds(random() % 4000));
    {
      LogRecorder recorder;
      auto prefs = SqlitePreferences::Open(file);
      EXPECT_TRUE(prefs->IsPersistent());
    }
    EXPECT_EQ(IntegrityCheck(file), "ok");
    int copies = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
      std::ifstream in(entry.path(), std::ios::binary);
      copies += std::string(std::istreambuf_iterator<char>(in), {}) == damaged;
    }
    EXPECT_EQ(copies, 1) << "the damaged store is not kept aside exactly once";
  }
}

}  // namespace
}  // namespace qm::engine

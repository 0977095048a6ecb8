// The player's data folder under pressure: a second copy of the game, a store of a newer
// version, a store locked by another program, a dump aimed at the store, and a run ended by a
// signal. Each ends as docs/command-line.md promises.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;

// Runs the game on a data folder that was put into an awkward state and checks exit code, output
// and what is left in the store. Most tests call FirstRun to create the store, change or lock it
// from this process through SQLite or flock, and then launch the game again with Run, which puts
// the headless and data folder flags in front. The codes tell the cases apart: 2 for a refused
// start, 1 for a run that played but could not save, and 128 plus the signal number for a stopped
// one. Query and ReadFile then look at the store from outside the game.
class StoreAndSignalsTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::filesystem::path dataDir() const { return folder / "data"; }
  std::filesystem::path store() const { return dataDir() / "preferences.db"; }

  ProcessResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--data-dir", dataDir().string()});
    return RunQuellmark(args, folder.path());
  }
  // A first run on the folder: the store holds the first-run values.
  void FirstRun() { ASSERT_EQ(Run({"--level", "1", "--frames", "2"}).exitCode, 0); }
};

// Returns the first column of the first row as text. A statement that cannot be prepared or finds
// nothing gives "(no row)" and an SQL null gives "NULL", so a failed lookup shows up as a plain
// mismatch in the caller's EXPECT_EQ.
std::string Query(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  std::string result = "(no row)";
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    // The text belongs to the statement, so it is copied into result before the statement is
    // finalized.
    result = text ? reinterpret_cast<const char*>(text) : "NULL";
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has one open.
  // Finalizing a null statement does nothing.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

TEST_F(StoreAndSignalsTest, ASecondCopyOnTheSameDataFolderSaysSoAndExitsTwo) {
  // The first run also creates the data folder; O_CREAT below can make the lock file but not its
  // folder.
  FirstRun();
  // This process stands in for the first copy, still running.
  const int fd = open((dataDir() / "quellmark.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // LOCK_NB makes a lock that is already held fail the test instead of hanging it.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  const ProcessResult second = Run({"--level", "1", "--frames", "2"});
  // Closing the descriptor gives up the lock, which the last run of this test needs in order to
  // start.
  close(fd);
  EXPECT_EQ(second.exitCode, 2);
  ASSERT_EQ(second.ErrLines().size(), 1u) << second.err;
  EXPECT_NE(second.err.find("in use by another running copy of the game"), std::string::npos);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(Run({"--level", "1", "--frames", "2"}).exitCode, 0) << "free once the first quits";
}

TEST_F(StoreAndSignalsTest, AStoreOfANewerVersionIsLeftUntouchedAndTheRunExitsTwo) {
  FirstRun();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store().c_str(), &db), SQLITE_OK);
  // The 2 has to stay above the version the game itself writes, or the store no longer counts as
  // newer.
  sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Read after the connection is closed, so that the bytes already include the changed version.
  const std::string before = ReadFile(store());
  const ProcessResult result = Run({"--level", "1", "--frames", "2"});
  EXPECT_EQ(result.exitCode, 2);
  ASSERT_EQ(result.ErrLines().size(), 1u) << result.err;
  EXPECT_NE(result.err.find("newer version of the game"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadFile(store()), before);
  // A newer store must not be treated as a damaged one either, so no file with .damaged- in its
  // name may appear.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos);
}

TEST_F(StoreAndSignalsTest, ALockedStoreLetsTheRunPlayAndUnsavedProgressExitsOneWithOneLine) {
  FirstRun();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store().c_str(), &other), SQLITE_OK);
  // Every launch returns to manual fire: the locked run has that change to write.
  sqlite3_exec(other, "UPDATE preferences SET value = 'NO' WHERE key = 'isManualShoot'", nullptr,
               nullptr, nullptr);
  // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first write.
  // The UPDATE above ran outside this transaction, so it is already committed and the ROLLBACK
  // below only frees the lock.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const ProcessResult locked = Run({"--level", "2", "--frames", "120"});
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(locked.exitCode, 1) << locked.err;
  EXPECT_NE(locked.out.find("summary "), std::string::npos) << "the run played to its end";
  EXPECT_NE(locked.err.find("could not be saved to " + store().string()), std::string::npos)
      << locked.err;
  EXPECT_EQ(Query(store(), "SELECT value FROM preferences WHERE key = 'isManualShoot'"), "NO")
      << "the locked run's change never reached the store";
}

TEST_F(StoreAndSignalsTest, ADumpAimedAtTheStoreIsRefusedAndTheStoreKept) {
  FirstRun();
  const std::string before = ReadFile(store());
  // The third target is the store spelled with an extra "." in its path, which a plain comparison
  // of strings would miss. The side file ending in -wal and the lock file are refused as well.
  for (const std::string& target :
       {store().string(), store().string() + "-wal", (dataDir() / "." / "preferences.db").string(),
        (dataDir() / "quellmark.lock").string()}) {
    SCOPED_TRACE(target);
    const ProcessResult result = Run({"--frames", "1", "--dump-state", target});
    EXPECT_EQ(result.exitCode, 2);
    ASSERT_EQ(result.ErrLines().size(), 1u) << result.err;
    EXPECT_NE(result.err.find("--dump-state"), std::string::npos);
  }
  EXPECT_EQ(ReadFile(store()), before);
  EXPECT_EQ(Query(store(), "SELECT value FROM preferences WHERE key = 'Dollars'"), "300");
}

TEST_F(StoreAndSignalsTest, EmptyValuesAreBadFlagsNotMissingOnes) {
  // Run is not used here because it passes a --data-dir of its own, and that option is one of
  // those under test.
  for (const char* option : {"--scene", "--dump-state", "--data-dir"}) {
    SCOPED_TRACE(option);
    const ProcessResult result =
        RunQuellmark({"--headless", "--frames", "1", option, ""}, folder.path());
    EXPECT_EQ(result.exitCode, 2);
    ASSERT_EQ(result.ErrLines().size(), 1u) << result.err;
    EXPECT_NE(result.err.find(option), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("must not be empty"), std::string::npos) << result.err;
  }
}

// The name is pasted after "kill -", and the exit code is 128 plus the signal's number: TERM is 15
// and gives 143, INT is 2 and gives 130.
struct StopCase {
  const char* signal;
  int exitCode;
};

TEST_F(StoreAndSignalsTest, ATerminatedHeadlessRunFinishesItsFrameSavesAndPrintsItsSummary) {
  for (const StopCase c : {StopCase{"TERM", 143}, StopCase{"INT", 130}}) {
    SCOPED_TRACE(c.signal);
    // The shell waits for the store to appear. One left by the previous case would end that wait
    // at once and send the signal before the game listens.
    std::filesystem::remove_all(dataDir());
    const std::filesystem::path out = folder / "stop-out.txt";
    // The signal goes once the store exists: the game is past its start and listening.
    const std::string command =
        "QUELLMARK_ASSETS=" + ShellQuoted(QM_SOURCE_ASSETS_DIR) + " " +
        ShellQuoted(QM_QUELLMARK_EXE) + " --headless --level 1 --seconds 100000 --data-dir " +
        ShellQuoted(dataDir().string()) + " >" + ShellQuoted(out.string()) +
        " 2>/dev/null & pid=$!; for i in $(seq 600); do [ -e " + ShellQuoted(store().string()) +
        " ] && break; sleep 0.05; done; sleep 0.2; kill -" + c.signal + " $pid; wait $pid";
    // The loop waits up to 600 times 0.05 s, which is 30 s, for the store. The closing wait makes
    // the game's exit status that of bash.
    const int status = std::system(("bash -c " + ShellQuoted(command)).c_str());
    // If the shell did not exit normally the value is -1, which matches neither case.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exitCode);
    EXPECT_NE(ReadFile(out).find("summary scene="), std::string::npos) << ReadFile(out);
    EXPECT_EQ(Query(store(), "SELECT value FROM preferences WHERE key = 'Dollars'"), "300");
  }
}

}  // namespace
}  // namespace qm::app::testing

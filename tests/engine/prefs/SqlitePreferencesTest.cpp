// The SQLite store on disk: its file layout, what happens to a file that is not a store, write
// failures, and a process killed in the middle of a burst of writes.
#include "engine/prefs/SqlitePreferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/base/Log.h"
#include "engine/prefs/DataDirectory.h"

namespace qm::engine {
namespace {

namespace fs = std::filesystem;

// Binary mode and stream iterators keep every byte, NULs and newlines included, so two files can
// be compared exactly. A file that cannot be opened reads as empty.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream closes on return, so the bytes are in the file
// before a store opens it.
void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on the file through a connection of the test's own, outside the store.
void RawSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // sqlite3_exec runs all statements in the text. On failure it allocates the message, which has
  // to go back through sqlite3_free; passing null there does nothing.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  // When this is the last connection to a database with a write-ahead log, closing it also moves
  // the log's content into the main file. Callers can then read the main file alone.
  sqlite3_close(db);
}

std::string RawQuery(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  // Three outcomes stay distinct: "(no row)" for failed SQL or an empty result, "NULL" for a null
  // column, and otherwise the first column of the first row as text.
  std::string result = "(no row)";
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    // The text belongs to the statement and dies with it, so it is copied into the result before
    // the finalize.
    result = text ? reinterpret_cast<const char*>(text) : "NULL";
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

// The files a damaged store was moved to (not their -wal / -shm companions), by name.
std::vector<fs::path> MovedAside(const fs::path& folder) {
  // The whole name must match: eight digits, six digits and an optional counter. A trailing -wal
  // or -shm therefore does not count as a moved store.
  static const std::regex NAME(R"(preferences\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (std::regex_match(entry.path().filename().string(), NAME)) found.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

std::string AllLines(const LogRecorder& recorder) {
  std::string text;
  for (const LogRecorder::Line& line : recorder.Lines())
    text += line.message + "\n";
  return text;
}

// Appends to the file name itself, giving "preferences.db-wal"; the / operator would name a child
// of the file instead.
fs::path WithSuffixForTest(const fs::path& file, const char* suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

class SqlitePreferencesTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  // Built from folder, so it has to be declared after it.
  const fs::path file = folder / std::string(PREFERENCES_FILE_NAME);
};

TEST_F(SqlitePreferencesTest, TheFileIsAVersionedWriteAheadLoggedStore) {
  {
    // The scope closes the store, so the queries below see what is on disk and not what one
    // connection holds.
    auto prefs = SqlitePreferences::Open(file);
    ASSERT_TRUE(prefs->IsPersistent());
    prefs->SetInt("lives", 3);
  }
  EXPECT_EQ(RawQuery(file, "PRAGMA user_version"),
            std::to_string(SqlitePreferences::FORMAT_VERSION));
  EXPECT_EQ(RawQuery(file, "PRAGMA application_id"),
            std::to_string(SqlitePreferences::APPLICATION_ID));
  // Write-ahead mode is recorded in the database file, so a new connection reports it without
  // having set it.
  EXPECT_EQ(RawQuery(file, "PRAGMA journal_mode"), "wal");
  // Int is stored as type 0, so an int of 3 reads "0:3". Changing the numbers of the types would
  // make existing files unreadable.
  EXPECT_EQ(RawQuery(file, "SELECT type || ':' || value FROM preferences WHERE key = 'lives'"),
            "0:3");
}

TEST_F(SqlitePreferencesTest, SqlTextInAKeyIsOneRowAndHarmsNoOtherRow) {
  {
    auto prefs = SqlitePreferences::Open(file);
    prefs->SetInt("kept", 1);
    prefs->SetString("'); DELETE FROM preferences; --", "x'; DROP TABLE preferences; --");
    // Pasted into a DELETE statement, this key would match every row. Taken literally it matches
    // none, so both rows above remain.
    prefs->Erase("kept' OR '1' = '1");
  }
  EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM preferences"), "2");
  EXPECT_EQ(RawQuery(file, "SELECT value FROM preferences WHERE key LIKE '%DELETE%'"),
            "x'; DROP TABLE preferences; --");
  auto reopened = SqlitePreferences::Open(file);
  EXPECT_EQ(reopened->GetInt("kept"), 1);
}

// Each case makes one kind of bad file at the given path, and names the words the log must use for
// it.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* reason;  // part of the log line that says what was wrong
};

// A real store with enough rows to span many pages.
void WriteBigStore(const fs::path& file) {
  // 400 values of 200 bytes are 80000 bytes, many times SQLite's usual page of 4096. The store
  // closes on return, so a caller may cut or edit the file.
  auto prefs = SqlitePreferences::Open(file);
  for (int i = 0; i < 400; ++i)
    prefs->SetString("key" + std::to_string(i), std::string(200, 'v'));
}

std::vector<DamageCase> DamageCases() {
  return {
      {"garbage bytes",
       [](const fs::path& file) {
         // 23 characters repeated 300 times give 6900 bytes, far more than a database header
         // needs, so the content and not the length rules the file out.
         std::string bytes;
         for (int i = 0; i < 300; ++i)
           bytes += "this is not a database ";
         WriteFile(file, bytes);
       },
       "not an SQLite database"},
      {"a file too short for a header", [](const fs::path& file) { WriteFile(file, "SQLite"); },
       "not an SQLite database"},
      {"another program's database",
       [](const fs::path& file) {
         // This is a well-formed SQLite file, so checking that it is a database is not enough to
         // recognise it.
         RawSql(file,
                "CREATE TABLE highscores(name TEXT, points INTEGER);"
                "INSERT INTO highscores VALUES('ada', 100);");
       },
       "another program"},
      {"a truncated store",
       [](const fs::path& file) {
         WriteBigStore(file);
         // The first half keeps the header, so the file still presents itself as a store and the
         // damage shows only when missing pages are needed.
         fs::resize_file(file, fs::file_size(file) / 2);
       },
       "malformed"},
      {"a store that lost its table",
       [](const fs::path& file) {
         WriteBigStore(file);
         // Dropping the table leaves the application id and format version in place, so the file
         // still claims to be a store.
         RawSql(file, "DROP TABLE preferences");
       },
       "no readable preference table"},
  };
}

TEST_F(SqlitePreferencesTest, ADamagedFileIsMovedAsideReportedAndReplacedWithDefaults) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder; files moved aside by an earlier case would spoil the
    // count below.
    fs::remove_all(folder.path());
    fs::create_directories(folder.path());
    c.make(file);
    // Taken before the store sees the file, to prove later that the move changed no byte.
    const std::string original = ReadFile(file);

    LogRecorder recorder;
    {
      auto prefs = SqlitePreferences::Open(file);
      EXPECT_TRUE(prefs->IsPersistent());
      EXPECT_TRUE(prefs->Entries().empty());
      prefs->SetInt("fresh", 1);
    }
    const std::vector<fs::path> moved = MovedAside(folder.path());
    // Stops the whole test on a wrong count, because moved[0] is read from here on.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(moved[0]), original);

    ASSERT_EQ(recorder.Count("", "prefs"), 1) << AllLines(recorder);
    const LogRecorder::Line& line = recorder.Lines().front();
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.message.find(file.string()), std::string::npos) << line.message;
    EXPECT_NE(line.message.find(c.reason), std::string::npos) << line.message;
    EXPECT_NE(line.message.find("moved it aside to " + moved[0].filename().string()),
              std::string::npos)
        << line.message;

    // The fresh store is a good one: it reopens with its value and nothing more is moved.
    recorder.Clear();
    auto reopened = SqlitePreferences::Open(file);
    EXPECT_EQ(reopened->GetInt("fresh"), 1);
    EXPECT_EQ(MovedAside(folder.path()).size(), 1u);
    EXPECT_EQ(recorder.Count("", "prefs"), 0);
  }
}

TEST_F(SqlitePreferencesTest, AStoreOfANewerVersionIsLeftUntouchedAndRefused) {
  // Once moved aside, a newer build's progress would be lost to that build: it stays put.
  WriteBigStore(file);
  // This must stay above FORMAT_VERSION. When the store's own format reaches 2, raise this number
  // together with the "format 2" text and the final query.
  RawSql(file, "PRAGMA user_version = 2");
  const std::string original = ReadFile(file);
  LogRecorder recorder;
  {
    auto prefs = SqlitePreferences::Open(file);
    // A refused store is still an object that can be called: it takes sets and saves, but reports
    // itself as not persistent.
    EXPECT_TRUE(prefs->refused());
    EXPECT_NE(prefs->refusal().find(file.string()), std::string::npos) << prefs->refusal();
    EXPECT_NE(prefs->refusal().find("newer version of the game: format 2"), std::string::npos)
        << prefs->refusal();
    EXPECT_FALSE(prefs->IsPersistent());
    prefs->SetInt("key1", 7);  // whatever the game does next never reaches the file
    prefs->Save();
  }
  EXPECT_EQ(recorder.Count("", "prefs"), 1) << AllLines(recorder);
  EXPECT_TRUE(MovedAside(folder.path()).empty());
  // Compared before RawQuery opens a connection of its own on the file.
  EXPECT_EQ(ReadFile(file), original);
  EXPECT_EQ(RawQuery(file, "PRAGMA user_version"), "2");
}

TEST_F(SqlitePreferencesTest, AnEmptyFileIsAFreshStoreWithOneWarning) {
  // To SQLite a file of zero bytes is a valid, empty database, so it can be filled in place.
  WriteFile(file, "");
  LogRecorder recorder;
  auto prefs = SqlitePreferences::Open(file);
  EXPECT_TRUE(prefs->IsPersistent());
  EXPECT_EQ(recorder.Count("is empty (0 bytes)", "prefs"), 1) << AllLines(recorder);
  prefs->SetInt("fresh", 1);
  // Closes the store first, so that the value read next comes from the file.
  prefs.reset();
  EXPECT_EQ(SqlitePreferences::Open(file)->GetInt("fresh"), 1);
}

TEST_F(SqlitePreferencesTest, AReadOnlyFolderStillGivesTheStoredProgressWithOneWarning) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  {
    auto prefs = SqlitePreferences::Open(file);
    prefs->SetInt("Dollars", 1234);
    prefs->SetString("primaryWeapon", "Sniper");
  }
  // Without write permission on the folder no log file can be created beside the store, although
  // the store file itself keeps its own permissions.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  LogRecorder recorder;
  {
    auto prefs = SqlitePreferences::Open(file);
    EXPECT_EQ(prefs->GetInt("Dollars"), 1234);
    EXPECT_EQ(prefs->GetString("primaryWeapon"), "Sniper");
    // The new value lives in memory only, which HasUnsavedChanges reports. It is lost when the
    // store closes.
    prefs->SetInt("Dollars", 2000);
    EXPECT_TRUE(prefs->HasUnsavedChanges());
  }
  // Write access returns before the last open, which needs it, and before the temporary folder is
  // removed.
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(recorder.Count("progress will not be saved", "prefs"), 1) << AllLines(recorder);
  // The file still holds 1234: the 2000 set meanwhile never reached it.
  EXPECT_EQ(SqlitePreferences::Open(file)->GetInt("Dollars"), 1234);
}

TEST_F(SqlitePreferencesTest, AStoreThatCannotBeOpenedForWritingStillGivesTheStoredProgress) {
  // The write-ahead log cannot be made (a folder stands in its way, as a read-only folder or a
  // full disk would refuse it, even to root): the store is read without it.
  {
    auto prefs = SqlitePreferences::Open(file);
    prefs->SetInt("Dollars", 1234);
    prefs->SetString("primaryWeapon", "Sniper");
  }
  // The name is free because SQLite deletes the log when the last connection closes, which the
  // scope above made happen.
  fs::create_directory(WithSuffixForTest(file, "-wal"));
  LogRecorder recorder;
  {
    auto prefs = SqlitePreferences::Open(file);
    EXPECT_EQ(prefs->GetInt("Dollars"), 1234);
    EXPECT_EQ(prefs->GetString("primaryWeapon"), "Sniper");
    prefs->SetInt("Dollars", 2000);
    EXPECT_TRUE(prefs->HasUnsavedChanges());
  }
  EXPECT_EQ(recorder.Count("progress will not be saved", "prefs"), 1) << AllLines(recorder);
  // Failing to write is not damage, so the file must stay under its own name.
  EXPECT_TRUE(MovedAside(folder.path()).empty());
  // With the obstacle gone the store opens normally again, and shows that the stored amount did
  // not change.
  fs::remove(WithSuffixForTest(file, "-wal"));
  EXPECT_EQ(SqlitePreferences::Open(file)->GetInt("Dollars"), 1234);
}

TEST_F(SqlitePreferencesTest, ALockedStoreKeepsChangesWithoutWaitingAndWritesThemOnceFree) {
  auto prefs = SqlitePreferences::Open(file);
  prefs->SetInt("Dollars", 300);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once. In write-ahead mode others can still read, but a
  // second writer is told the database is busy.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogRecorder recorder;
  prefs->SetInt("Dollars", 450);
  prefs->SetString("primaryWeapon", "Sniper");
  // A retry that fails must keep the pending values, or the one after the lock is released would
  // have nothing to write.
  prefs->RetryUnsaved();
  EXPECT_TRUE(prefs->HasUnsavedChanges()) << "kept while the other program holds the lock";
  EXPECT_EQ(prefs->GetInt("Dollars"), 450);
  // Waiting is bounded by the store's own busy timeout, a few milliseconds, not half a second
  // per write: shown by the writes being deferred, not by timing them.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The lock is free now, so this single call writes both pending values.
  prefs->RetryUnsaved();
  EXPECT_FALSE(prefs->HasUnsavedChanges());
  // Read through a second connection while the store is still open, so it sees committed rows
  // only.
  EXPECT_EQ(RawQuery(file, "SELECT value FROM preferences WHERE key = 'Dollars'"), "450");
  EXPECT_EQ(RawQuery(file, "SELECT value FROM preferences WHERE key = 'primaryWeapon'"), "Sniper");
}

TEST_F(SqlitePreferencesTest, ABatchReachesTheFileWholeOrNotAtAll) {
  auto prefs = SqlitePreferences::Open(file);
  {
    // The batch lasts as long as this scope: its destructor is what writes the collected values.
    Preferences::Batch batch(*prefs);
    prefs->SetInt("Dollars", 300);
    prefs->SetInt("default", 1);
    EXPECT_EQ(prefs->GetInt("Dollars"), 300) << "reads see the value at once";
    // RawQuery uses another connection and sees committed rows only. A count of "0" rather than
    // "(no row)" also shows that Open has already made the table.
    EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM preferences"), "0") << "nothing before the end";
  }
  EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM preferences"), "2");

  // A batch that cannot be written leaves none of its values in the file.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    Preferences::Batch batch(*prefs);
    // A third key and a changed old one: if either got through, the row count would be 3 or
    // Dollars would read 999.
    prefs->SetInt("Grenades", 5);
    prefs->SetInt("Dollars", 999);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(RawQuery(file, "SELECT value FROM preferences WHERE key = 'Dollars'"), "300");
  EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM preferences"), "2");
  // The values are not dropped with the batch; they stay pending in the store.
  EXPECT_TRUE(prefs->HasUnsavedChanges());
}

TEST_F(SqlitePreferencesTest, TheLogFilesOfAFileThatIsNotSqliteMoveWithItUntouched) {
  WriteFile(file, std::string(4096, 'x'));
  // Hand-made companions under the names SQLite itself uses. A connection opened on the main file
  // could rewrite or delete them, so finding the same text later shows they were moved unread.
  // Left behind, they would lie beside the fresh store as if they were its own.
  WriteFile(file.string() + "-wal", "old log");
  WriteFile(file.string() + "-shm", "old index");
  LogRecorder recorder;
  auto prefs = SqlitePreferences::Open(file);
  prefs->SetInt("fresh", 1);

  const std::vector<fs::path> moved = MovedAside(folder.path());
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(ReadFile(moved[0].string() + "-wal"), "old log");
  EXPECT_EQ(ReadFile(moved[0].string() + "-shm"), "old index");
  EXPECT_EQ(prefs->GetInt("fresh"), 1);
}

TEST_F(SqlitePreferencesTest, AForeignDatabaseMovedAsideKeepsTheRowsStillInItsLog) {
  {
    // Another program's database whose last rows are only in its write-ahead log.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    // Closing the last connection normally copies the log into the main file and deletes it. This
    // switch stops the copying and the persist setting below stops the deletion; both are needed
    // to leave rows in the log alone.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE saves(slot INTEGER, name TEXT);"
                           "INSERT INTO saves VALUES(1, 'chapter one');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const std::string log = ReadFile(file.string() + "-wal");
  // Checks the setup: with an empty log the test would prove nothing.
  ASSERT_FALSE(log.empty());
  LogRecorder recorder;
  // The temporary store lives until the end of the statement, so this line opens, writes and
  // closes.
  SqlitePreferences::Open(file)->SetInt("fresh", 1);

  const std::vector<fs::path> moved = MovedAside(folder.path());
  ASSERT_EQ(moved.size(), 1u);
  // Compared before the query below, whose connection may fold the log into the main file and
  // delete it when it closes.
  EXPECT_EQ(ReadFile(moved[0].string() + "-wal"), log);
  // SQLite finds a log by the database's name plus "-wal". The row is readable only if both files
  // were given the same new name.
  EXPECT_EQ(RawQuery(moved[0], "SELECT name FROM saves WHERE slot = 1"), "chapter one");
  EXPECT_EQ(SqlitePreferences::Open(file)->GetInt("fresh"), 1);
}

TEST_F(SqlitePreferencesTest, ASecondDamagedFileNeverReplacesTheFirst) {
  WriteFile(file, std::string(4096, '1'));
  // Opening is enough to move the bad file aside; the temporary closes again at once.
  SqlitePreferences::Open(file);
  // Removes the fresh store so the second bad file can take its place. Removing a companion that
  // does not exist is no error.
  fs::remove(file);
  fs::remove(file.string() + "-wal");
  fs::remove(file.string() + "-shm");
  WriteFile(file, std::string(4096, '2'));
  SqlitePreferences::Open(file);

  // Usually within the same second, so the second name carries a counter.
  const std::vector<fs::path> moved = MovedAside(folder.path());
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents = {ReadFile(moved[0]), ReadFile(moved[1])};
  // Sorted by content, so the test does not depend on which of the two names sorts first.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents[0], std::string(4096, '1'));
  EXPECT_EQ(contents[1], std::string(4096, '2'));
}

TEST_F(SqlitePreferencesTest, AnUnreadableRowIsSkippedWithAWarningAndTheRestIsKept) {
  SqlitePreferences::Open(file)->SetInt("good", 1);
  // Written past the store's own checks: 9 is no known type, and 'seven' is no number although
  // type 0 marks an int.
  RawSql(file,
         "INSERT INTO preferences VALUES('odd type', 9, 'x');"
         "INSERT INTO preferences VALUES('text as int', 0, 'seven');");
  LogRecorder recorder;
  auto prefs = SqlitePreferences::Open(file);
  EXPECT_EQ(prefs->GetInt("good"), 1);
  EXPECT_FALSE(prefs->Has("odd type"));
  EXPECT_FALSE(prefs->Has("text as int"));
  EXPECT_TRUE(recorder.Contains("key 'odd type' has an unreadable value", "prefs"));
  EXPECT_TRUE(recorder.Contains("key 'text as int' has an unreadable value", "prefs"));
  // Bad rows are skipped one at a time; they do not make the whole file count as damaged.
  EXPECT_TRUE(MovedAside(folder.path()).empty());
  // Setting the key again replaces the odd row.
  prefs->SetInt("odd type", 2);
  // A second store opened beside the first one sees the new value, so it was committed and not
  // only remembered.
  EXPECT_EQ(SqlitePreferences::Open(file)->GetInt("odd type"), 2);
}

TEST_F(SqlitePreferencesTest, AFileThatCannotBeOpenedKeepsValuesInMemory) {
  // A plain file used as a folder makes the path impossible for every user, root included, unlike
  // a permission.
  WriteFile(folder / "not-a-folder", "");
  const fs::path unreachable = folder / "not-a-folder" / "preferences.db";
  LogRecorder recorder;
  auto prefs = SqlitePreferences::Open(unreachable);
  EXPECT_FALSE(prefs->IsPersistent());
  EXPECT_EQ(recorder.Count("Cannot open preferences file " + unreachable.string(), "prefs"), 1);
  prefs->SetInt("lives", 3);
  // With no file behind it, the store must still accept an erase of an unknown key and a save.
  prefs->Erase("other");
  prefs->Save();
  EXPECT_EQ(prefs->GetInt("lives"), 3);
  EXPECT_TRUE(MovedAside(folder.path()).empty());
}

TEST_F(SqlitePreferencesTest, AFailedWriteIsReportedOnceAndTheValueStaysReadable) {
  auto prefs = SqlitePreferences::Open(file);
  prefs->SetInt("lives", 1);

  // Another connection holding the write lock makes every write of the store fail.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogRecorder recorder;
  prefs->SetInt("lives", 2);
  // The second failed write must add no error line of its own: two failures, one report, which
  // names the first key.
  prefs->SetInt("score", 50);
  EXPECT_EQ(prefs->GetInt("lives"), 2);
  EXPECT_EQ(prefs->GetInt("score"), 50);
  int errors = 0;
  for (const LogRecorder::Line& line : recorder.Lines())
    errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(
      recorder.Contains("Cannot write preference 'lives' in preferences file " + file.string()));

  // Once the file is free again, setting the same value writes it rather than trusting a file
  // that fell behind.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  prefs->SetInt("lives", 2);
  // Destroying the store forces the last read to come from the file, where a skipped write would
  // still show 1.
  prefs.reset();
  EXPECT_EQ(SqlitePreferences::Open(file)->GetInt("lives"), 2);
}

// Reads whole acknowledgements (the index of each finished write) from the pipe, up to `want`
// of them or until the writer is gone.
void ReadAcknowledgements(int pipe, std::vector<std::int32_t>& acks, std::string& pending,
                          std::size_t want) {
  char buffer[4096];
  // The limit is checked between reads only. One read can bring 4096 / 4 = 1024 numbers, so acks
  // may end up longer than want.
  while (acks.size() < want) {
    const ssize_t got = read(pipe, buffer, sizeof buffer);
    // A signal can interrupt the read without any data being lost, so it is tried again. Zero
    // means that every write end is closed, and other errors end the loop as well.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    pending.append(buffer, static_cast<std::size_t>(got));
    // A read may stop in the middle of a number. The leftover bytes stay in pending, which the
    // caller passes in again, so the next call carries on where this one stopped.
    while (pending.size() >= sizeof(std::int32_t)) {
      std::int32_t ack;
      // Copied out byte by byte, because the characters of a string need not be aligned for an
      // integer.
      std::memcpy(&ack, pending.data(), sizeof ack);
      acks.push_back(ack);
      pending.erase(0, sizeof ack);
    }
  }
}

TEST_F(SqlitePreferencesTest, AProcessKilledInABurstOfWritesLeavesEveryAcknowledgedValue) {
  constexpr int BURST = 10000;
  constexpr std::size_t KILL_AFTER = 300;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // A small pipe keeps the writer at most about a thousand writes ahead of the reader, so the
  // kill lands in the middle of the burst.
  fcntl(fds[1], F_SETPIPE_SZ, 4096);

  // The fork comes before either process opens the store: an SQLite connection must not be carried
  // across a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto prefs = SqlitePreferences::Open(file);
    for (std::int32_t i = 0; i < BURST; ++i) {
      prefs->SetInt("k" + std::to_string(i), i);
      // The number is sent only after SetInt has returned, so a received number claims a finished
      // write. _exit leaves the child without running destructors or the rest of the test program.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
    _exit(0);
  }
  // The parent must drop its copy of the write end. Otherwise the second round of reading would
  // never see the end of the pipe and would hang after the child's death.
  close(fds[1]);
  std::vector<std::int32_t> acks;
  std::string pending;
  ReadAcknowledgements(fds[0], acks, pending, KILL_AFTER);
  // SIGKILL cannot be caught, so the child neither closes its store nor tidies its log; the next
  // Open has to recover from what is on disk.
  kill(child, SIGKILL);
  int status = 0;
  // After the wait the child is surely gone: it writes nothing more and its file locks are
  // released.
  waitpid(child, &status, 0);
  // Acknowledgements already in the pipe were sent after their write returned: they count too.
  ReadAcknowledgements(fds[0], acks, pending, BURST);
  close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed";
  ASSERT_GE(acks.size(), KILL_AFTER);
  // Receiving all 10000 would mean that the burst had ended before the kill, and the test would
  // not have tested an interruption.
  ASSERT_LT(acks.size(), static_cast<std::size_t>(BURST));

  LogRecorder recorder;
  auto prefs = SqlitePreferences::Open(file);
  EXPECT_TRUE(prefs->IsPersistent());
  EXPECT_EQ(recorder.Count("", "prefs"), 0);
  EXPECT_TRUE(MovedAside(folder.path()).empty());
  int wrong = 0;
  for (std::size_t i = 0; i < acks.size(); ++i) {
    // The writer counts up from 0, so the n-th acknowledgement must be n. A gap would mean that
    // the pipe was read wrongly, not that the store lost data.
    ASSERT_EQ(acks[i], static_cast<std::int32_t>(i));
    // The default -1 is never written, so a missing key cannot pass for a stored one.
    if (prefs->GetInt("k" + std::to_string(i), -1) != static_cast<int>(i)) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "acknowledged values missing after the kill";
  // Beyond them, at most the write under way at the kill landed.
  const std::vector<PreferenceEntry> entries = prefs->Entries();
  // With 500 acknowledgements, for example, 501 entries are allowed: the last write may have been
  // committed just before its number could be sent.
  EXPECT_LE(entries.size(), acks.size() + 1);
  for (const PreferenceEntry& entry : entries) {
    // Key and value were written together, so every row, even the unacknowledged one, has to be
    // whole: "k7" holds 7.
    EXPECT_EQ("k" + std::to_string(entry.intValue), entry.key);
  }
}

}  // namespace
}  // namespace qm::engine

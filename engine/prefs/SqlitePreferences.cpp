#include "engine/prefs/SqlitePreferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace qm::engine {
namespace {

constexpr std::string_view LOG_CATEGORY = "prefs";

// A frame never waits on the store longer than this (milliseconds): a file locked by another
// program keeps the change unsaved and retries it later rather than freezing the game.
constexpr int BUSY_TIMEOUT_MS = 4;

// Companion files SQLite keeps beside the store; they belong to it and move with it.
constexpr const char* COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

// Our own result for "a readable SQLite file, but not a preference store we can read".
constexpr int LAYOUT_MISMATCH = -1;
// Our own result for "a store of a newer version of the game": never moved or written.
constexpr int NEWER_FORMAT = -2;

constexpr const char* CREATE_LAYOUT_SQL =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS preferences("
    "  key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA application_id = 1364021318;"  // APPLICATION_ID
    "PRAGMA user_version = 1;"             // FORMAT_VERSION
    "COMMIT;";
static_assert(SqlitePreferences::APPLICATION_ID == 1364021318);
static_assert(SqlitePreferences::FORMAT_VERSION == 1);

constexpr const char* UPSERT_SQL =
    "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* REMOVE_SQL = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* REMOVE_ALL_SQL = "DELETE FROM preferences";
constexpr const char* SELECT_ALL_SQL = "SELECT key, type, value FROM preferences";

// Results that say the file's content is bad, as opposed to the file being unreachable (busy,
// locked, permissions, I/O): only the first kind is moved aside.
bool MeansDamaged(int code) {
  if (code == LAYOUT_MISMATCH) return true;
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

// A string_view's bytes for sqlite3_bind_text, which binds NULL for a null pointer.
const char* BindableText(std::string_view text) {
  return text.data() ? text.data() : "";
}

// A finalised-on-scope-exit statement for the queries run once at open.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Runs a query returning one integer; the result code, with the value in `out`.
int QueryInt(sqlite3* db, const char* sql, long long& out) {
  Statement statement;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement.stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.stmt);
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
  out = sqlite3_column_int64(statement.stmt, 0);
  return SQLITE_OK;
}

// Runs a query returning one text; the result code, with the value in `out`.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  Statement statement;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement.stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.stmt);
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
  const unsigned char* text = sqlite3_column_text(statement.stmt, 0);
  out = text ? reinterpret_cast<const char*>(text) : "";
  return SQLITE_OK;
}

// True for a missing or empty file (SQLite makes a new database there) and for a file that starts
// with SQLite's 16-byte magic string; false for anything else, including a file too short to
// hold it.
bool HasSqliteHeader(const std::filesystem::path& file) {
  static constexpr char MAGIC[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;  // missing, or unreadable: SQLite reports the real reason
  char header[sizeof MAGIC];
  ssize_t got = 0;
  while (got < static_cast<ssize_t>(sizeof header)) {
    const ssize_t n = read(fd, header + got, sizeof header - static_cast<std::size_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  close(fd);
  if (got == 0) return true;
  return got == static_cast<ssize_t>(sizeof header) &&
         std::memcmp(header, MAGIC, sizeof MAGIC) == 0;
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

// Renames without ever replacing an existing file. False with errno set on failure (EEXIST
// when the target is taken).
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without RENAME_NOREPLACE: a hard link refuses an existing target just the same.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  if (unlink(from.c_str()) != 0) {
    int error = errno;
    unlink(to.c_str());
    errno = error;
    return false;
  }
  return true;
}

bool Exists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

// Moves the store and its companion files to <name>.damaged-<stamp>[-N]. False with the reason
// when any of them could not be moved: a companion left behind would be replayed into the
// fresh store, so the caller must not open one then.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
               std::string& problem) {
  const std::filesystem::path base = WithSuffix(file, ".damaged-" + TimeStamp());
  for (int attempt = 1; attempt < 1000; ++attempt) {
    std::filesystem::path target =
        attempt == 1 ? base : WithSuffix(base, "-" + std::to_string(attempt));
    bool taken = false;
    for (const char* suffix : COMPANION_SUFFIXES)
      taken = taken || Exists(WithSuffix(target, suffix));
    if (taken) continue;
    if (!RenameNoReplace(file, target)) {
      if (errno == EEXIST) continue;
      problem = std::strerror(errno);
      return false;
    }
    movedTo = target;
    for (const char* suffix : COMPANION_SUFFIXES) {
      const std::filesystem::path companion = WithSuffix(file, suffix);
      if (!Exists(companion)) continue;
      if (!RenameNoReplace(companion, WithSuffix(target, suffix))) {
        problem = "moved the file to " + target.filename().string() + " but not its " + suffix +
                  " file: " + std::strerror(errno);
        return false;
      }
    }
    return true;
  }
  problem = "every name for the moved file is taken";
  return false;
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::filesystem::path file) : file_(std::move(file)) {}

SqlitePreferences::~SqlitePreferences() {
  Close();
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const std::filesystem::path& file) {
  std::unique_ptr<SqlitePreferences> prefs(new SqlitePreferences(file));
  std::string problem;
  std::error_code ignored;
  if (std::filesystem::is_regular_file(file, ignored) &&
      std::filesystem::file_size(file, ignored) == 0) {
    Log::Warning(LOG_CATEGORY,
                 "Preferences file {} is empty (0 bytes); taking it as a fresh store with default "
                 "preferences",
                 file.string());
  }
  OpenResult result = prefs->TryOpen(problem);
  if (result == OpenResult::Newer) {
    prefs->refusal_ =
        fmt::format("Preferences file {} is {}; it is left untouched: play it with that version",
                    file.string(), problem);
    Log::Error(LOG_CATEGORY, "{}", prefs->refusal_);
    return prefs;
  }
  if (result == OpenResult::Damaged) {
    std::filesystem::path movedTo;
    std::string moveProblem;
    if (!MoveAside(file, movedTo, moveProblem)) {
      Log::Error(LOG_CATEGORY,
                 "Preferences file {} is not a readable store ({}) and could not be moved aside "
                 "({}); it is left untouched and preferences are kept in memory only",
                 file.string(), problem, moveProblem);
      return prefs;
    }
    Log::Error(LOG_CATEGORY,
               "Preferences file {} is not a readable store ({}); moved it aside to {} and "
               "started with default preferences",
               file.string(), problem, movedTo.filename().string());
    result = prefs->TryOpen(problem);
  }
  if (result != OpenResult::Ready) {
    std::string readProblem;
    if (prefs->LoadReadOnly(readProblem)) {
      Log::Warning(LOG_CATEGORY,
                   "Preferences file {} can be read but not written ({}); playing with the stored "
                   "progress, but progress will not be saved",
                   file.string(), problem);
    } else {
      Log::Error(LOG_CATEGORY,
                 "Cannot open preferences file {} ({}); preferences are kept in memory only",
                 file.string(), problem);
    }
  }
  return prefs;
}

bool SqlitePreferences::LoadReadOnly(std::string& problem) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(file_, ignored) || !HasSqliteHeader(file_)) return false;
  // Immutable: SQLite creates no -shm or -wal file (the folder may be read-only) and takes no
  // lock. A log left beside the file is not read; the game folds it into the file on closing.
  sqlite3* db = nullptr;
  char* uri = sqlite3_mprintf("file:%q?immutable=1", file_.c_str());
  const int rc = sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  sqlite3_free(uri);
  if (rc != SQLITE_OK) {
    problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return false;
  }
  db_ = db;
  const int loaded = CheckAndLoad(problem, /*readOnly=*/true);
  Close();
  return loaded == SQLITE_OK;
}

SqlitePreferences::OpenResult SqlitePreferences::TryOpen(std::string& problem) {
  // A file that is not SQLite at all is told apart before SQLite sees it: opening one, SQLite
  // would already take over (and, on closing, empty) a -wal file lying beside it.
  if (!HasSqliteHeader(file_)) {
    problem = "not an SQLite database: it does not start with the SQLite header";
    return OpenResult::Damaged;
  }
  int rc =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return OpenResult::Unavailable;
  }
  sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
  std::string detail;
  rc = CheckAndLoad(detail, /*readOnly=*/false);
  if (rc != SQLITE_OK) {
    problem = detail;
    if (rc == NEWER_FORMAT) {
      Close();
      return OpenResult::Newer;
    }
    const bool damaged = MeansDamaged(rc);
    if (damaged) {
      // Leave a damaged file's write-ahead log as it was found, to move aside with it, rather
      // than folding it into the file and deleting it on closing.
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      int persist = 1;
      sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    Close();
    return damaged ? OpenResult::Damaged : OpenResult::Unavailable;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    Log::Warning(LOG_CATEGORY,
                 "Preferences file {} is read-only; playing with the stored progress, but progress "
                 "will not be saved",
                 file_.string());
  }
  return OpenResult::Ready;
}

int SqlitePreferences::CheckAndLoad(std::string& problem, bool readOnly) {
  // The first read of the header and schema: garbage and truncated files fail here.
  long long schemaEntries = 0;
  int rc = QueryInt(db_, "SELECT count(*) FROM sqlite_master", schemaEntries);
  long long applicationId = 0;
  long long version = 0;
  if (rc == SQLITE_OK) rc = QueryInt(db_, "PRAGMA application_id", applicationId);
  if (rc == SQLITE_OK) rc = QueryInt(db_, "PRAGMA user_version", version);
  if (rc != SQLITE_OK) {
    problem = sqlite3_errmsg(db_);
    return rc;
  }

  const bool fresh = schemaEntries == 0 && applicationId == 0 && version == 0;
  if (!fresh) {
    if (applicationId != APPLICATION_ID) {
      problem = fmt::format(
          "an SQLite database of another program: application id {:#x}, {} schema entries",
          applicationId, schemaEntries);
      return LAYOUT_MISMATCH;
    }
    if (version > FORMAT_VERSION) {
      problem = fmt::format(
          "written by a newer version of the game: format {}, this version reads format {}",
          version, FORMAT_VERSION);
      return NEWER_FORMAT;
    }
    if (version != FORMAT_VERSION) {
      problem = fmt::format("unknown format {}", version);
      return LAYOUT_MISMATCH;
    }
    // Pages lost to truncation or overwritten with junk surface here rather than at a later
    // write; a preference file is small, so the whole check costs little.
    std::string verdict;
    rc = QueryText(db_, "PRAGMA quick_check", verdict);
    if (rc != SQLITE_OK) {
      problem = sqlite3_errmsg(db_);
      return rc;
    }
    if (verdict != "ok") {
      problem = "corrupt: " + verdict;
      return SQLITE_CORRUPT;
    }
  }

  if (fresh && readOnly) return SQLITE_OK;  // nothing stored yet
  // Write-ahead logging persists in the file; synchronous is per connection. Set only once
  // the file is known to be ours (or empty), so a foreign file is left as it was found.
  std::string journalMode;
  rc = readOnly ? SQLITE_OK : QueryText(db_, "PRAGMA journal_mode = WAL", journalMode);
  if (rc == SQLITE_OK && !readOnly && journalMode != "wal") {
    Log::Warning(LOG_CATEGORY,
                 "Preferences file {} cannot use write-ahead logging (journal mode {}); "
                 "writes stay atomic but are slower",
                 file_.string(), journalMode);
  }
  if (rc == SQLITE_OK && !readOnly)
    rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    problem = sqlite3_errmsg(db_);
    return rc;
  }

  if (fresh) {
    rc = sqlite3_exec(db_, CREATE_LAYOUT_SQL, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      problem = std::string("cannot create the preference table: ") + sqlite3_errmsg(db_);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return rc;
    }
  }

  // Read every row before taking any, so a file that fails half way leaves nothing behind.
  std::vector<std::pair<std::string, PreferenceValue>> rows;
  {
    Statement select;
    rc = sqlite3_prepare_v2(db_, SELECT_ALL_SQL, -1, &select.stmt, nullptr);
    if (rc != SQLITE_OK) {
      problem = std::string("no readable preference table: ") + sqlite3_errmsg(db_);
      // Our id and version with a missing or reshaped table is a damaged layout.
      return (rc & 0xff) == SQLITE_ERROR ? LAYOUT_MISMATCH : rc;
    }
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
      sqlite3_stmt* row = select.stmt;
      const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      std::string key(keyText ? keyText : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
      const long long type = sqlite3_column_int64(row, 1);
      const int storage = sqlite3_column_type(row, 2);
      bool readable = true;
      if (type == static_cast<int>(PreferenceType::Int) && storage == SQLITE_INTEGER) {
        const long long value = sqlite3_column_int64(row, 2);
        readable =
            value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
        if (readable) rows.emplace_back(std::move(key), static_cast<int>(value));
      } else if (type == static_cast<int>(PreferenceType::Float) &&
                 (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL)) {
        const float value = storage == SQLITE_NULL
                                ? std::numeric_limits<float>::quiet_NaN()
                                : static_cast<float>(sqlite3_column_double(row, 2));
        rows.emplace_back(std::move(key), value);
      } else if (type == static_cast<int>(PreferenceType::String) &&
                 (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        rows.emplace_back(
            std::move(key),
            std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
      } else {
        readable = false;
      }
      if (!readable) {
        // One odd row (an edited file) is not worth moving the player's whole file aside.
        Log::Warning(LOG_CATEGORY,
                     "Preferences file {}: key '{}' has an unreadable value (type {}, storage "
                     "{}); ignored",
                     file_.string(), key, type, storage);
      }
    }
    if (rc != SQLITE_DONE) {
      problem = sqlite3_errmsg(db_);
      return rc;
    }
  }

  if (readOnly) {
    for (auto& [key, value] : rows)
      LoadValue(std::move(key), std::move(value));
    return SQLITE_OK;
  }
  rc = sqlite3_prepare_v2(db_, UPSERT_SQL, -1, &upsert_, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, REMOVE_SQL, -1, &remove_, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, REMOVE_ALL_SQL, -1, &removeAll_, nullptr);
  if (rc != SQLITE_OK) {
    problem = sqlite3_errmsg(db_);
    return (rc & 0xff) == SQLITE_ERROR ? LAYOUT_MISMATCH : rc;
  }
  for (auto& [key, value] : rows)
    LoadValue(std::move(key), std::move(value));
  return SQLITE_OK;
}

void SqlitePreferences::Close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  sqlite3_finalize(removeAll_);
  upsert_ = remove_ = removeAll_ = nullptr;
  if (db_ && sqlite3_close(db_) != SQLITE_OK) {
    Log::Error(LOG_CATEGORY, "Closing preferences file {} failed: {}", file_.string(),
               sqlite3_errmsg(db_));
  }
  db_ = nullptr;
}

void SqlitePreferences::StoreValue(std::string_view key, const PreferenceValue& value) {
  pending_.insert_or_assign(std::string(key), value);
  WritePending(fmt::format("write preference '{}'", key));
}

void SqlitePreferences::RemoveValue(std::string_view key) {
  pending_.insert_or_assign(std::string(key), std::nullopt);
  WritePending(fmt::format("erase preference '{}'", key));
}

void SqlitePreferences::RemoveAllValues() {
  pending_.clear();
  pendingEraseAll_ = true;
  WritePending("erase all preferences");
}

void SqlitePreferences::EndBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  if (batchDepth_ == 0 && !InSyncWithBackend())
    WritePending(fmt::format("write {} preferences together", pending_.size()));
}

void SqlitePreferences::RetryPendingWrites() {
  if (InSyncWithBackend()) return;
  WritePending(fmt::format("write {} unsaved preference changes", pending_.size()));
}

namespace {

// Binds and runs one write statement; true when it ran to the end.
bool Run(sqlite3_stmt* statement) {
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return done;
}

void BindValue(sqlite3_stmt* upsert, const PreferenceValue& value) {
  sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    // SQLite stores a NaN as NULL; a NULL float reads back as NaN.
    if (std::isnan(*f)) {
      sqlite3_bind_null(upsert, 3);
    } else {
      sqlite3_bind_double(upsert, 3, *f);
    }
  } else if (const std::string* s = std::get_if<std::string>(&value)) {
    // SQLITE_TRANSIENT: the pending entry may go before the statement is reset.
    sqlite3_bind_text64(upsert, 3, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
}

}  // namespace

void SqlitePreferences::WritePending(const std::string& action) {
  if (!db_ || batchDepth_ > 0 || InSyncWithBackend()) return;
  // One transaction for everything unsaved: the file takes all of it or none.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    WriteFailed(action);
    return;
  }
  bool ok = !pendingEraseAll_ || Run(removeAll_);
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    sqlite3_stmt* statement = it->second ? upsert_ : remove_;
    sqlite3_bind_text64(statement, 1, BindableText(key), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (it->second) BindValue(upsert_, *it->second);
    ok = Run(statement);
  }
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    WriteFailed(action);  // reads the error before the rollback replaces it
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return;
  }
  pending_.clear();
  pendingEraseAll_ = false;
  failing_ = false;
}

void SqlitePreferences::Flush() {
  if (!db_) return;
  // Every write is already durable; folding the log back into the file keeps it small.
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log::Debug(LOG_CATEGORY, "Checkpoint of preferences file {} failed: {}", file_.string(),
               sqlite3_errmsg(db_));
  }
}

void SqlitePreferences::WriteFailed(const std::string& action) {
  if (!failing_) {
    Log::Error(LOG_CATEGORY,
               "Cannot {} in preferences file {}: {}; the change is kept and written again later",
               action, file_.string(), sqlite3_errmsg(db_));
  } else {
    Log::Debug(LOG_CATEGORY, "Cannot {} in preferences file {}: {}", action, file_.string(),
               sqlite3_errmsg(db_));
  }
  failing_ = true;
}

}  // namespace qm::engine

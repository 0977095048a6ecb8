#pragma once
// The player's preferences on disk: one SQLite file (normally <data folder>/preferences.db).
//
// Every Set / Erase / EraseAll is one autocommitted transaction in WAL mode with
// synchronous=FULL: when the call returns the change is on disk, and a crash or power cut at any
// moment loses at most the write under way, never the file. Keys and values are always bound
// as statement parameters, so any text is stored literally.
//
// Opening never fails from the caller's side:
// - a file that is not a readable store (not SQLite, corrupt or truncated, another program's
//   database, a newer format) is moved aside as <name>.damaged-<YYYYMMDD-HHMMSS>[-N] together
//   with its -wal / -shm / -journal files, reported in one error line, and a fresh store is
//   made in its place: the player's old file is never overwritten or deleted;
// - a file that cannot be opened at all (missing folder, locked by another program, I/O error)
//   is reported in one line and the store keeps values in memory only (IsPersistent() false).
// A write that fails later (disk full, file made read-only) is reported once per run of
// failures, and the value stays readable in memory until the game ends.
//
// File layout, version 1 (PRAGMA user_version = 1, PRAGMA application_id = 'QMPF'):
//   preferences(key TEXT PRIMARY KEY, type INTEGER, value)
// with type a PreferenceType number and value an INTEGER, a REAL (NULL for a NaN, which SQLite
// cannot store) or a TEXT.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qm::engine {

class SqlitePreferences final : public Preferences {
 public:
  // Never throws and never returns null; see the class comment for what happens to a bad file.
  static std::unique_ptr<SqlitePreferences> Open(const std::filesystem::path& file);
  ~SqlitePreferences() override;

  const std::filesystem::path& file() const { return file_; }
  // False when the file could not be opened and values live in memory only.
  bool IsPersistent() const { return db_ != nullptr; }

  // The layout this build reads and writes.
  static constexpr int FORMAT_VERSION = 1;
  // 'QMPF' in the file header, so a store is told apart from any other SQLite database.
  static constexpr int APPLICATION_ID = 0x514D5046;

 protected:
  void StoreValue(std::string_view key, const PreferenceValue& value) override;
  void RemoveValue(std::string_view key) override;
  void RemoveAllValues() override;
  void Flush() override;
  bool InSyncWithBackend() const override { return !writeFailed_; }

 private:
  explicit SqlitePreferences(std::filesystem::path file);

  enum class OpenResult { Ready, Damaged, Unavailable };
  // Opens the file, checks that it is a store (or makes one in an empty file), loads every
  // value and prepares the write statements. On failure the connection is closed again and
  // `problem` says what was wrong.
  OpenResult TryOpen(std::string& problem);
  // An SQLite result code, or a negative one of our own for a layout we cannot read.
  int CheckAndLoad(std::string& problem);
  void Close();
  // Logs a failed write (the first of a run of failures as an error, later ones at debug level)
  // and remembers that the file is behind the in-memory copy. `action` reads "write preference
  // 'volume'".
  void WriteFailed(const std::string& action);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  bool writeFailed_ = false;  // some write failed since the file was opened
  bool failing_ = false;      // the last write failed: the next failure is logged at debug level
};

}  // namespace qm::engine

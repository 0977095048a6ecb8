#pragma once
// The player's preferences on disk: one SQLite file (normally <data folder>/preferences.db).
//
// Every Set / Erase / EraseAll is one transaction in WAL mode with synchronous=FULL (a Batch is
// one transaction for all its writes): when the call returns the change is on disk, and a crash
// or power cut at any moment loses at most the write under way, never the file. Keys and values
// are always bound as statement parameters, so any text is stored literally.
//
// A write never waits long: when the file is locked by another program (or the disk is full)
// the change is kept as unsaved, retried with the next write, by RetryUnsaved and by Save, and
// HasUnsavedChanges() says whether any is still waiting.
//
// Opening never fails from the caller's side:
// - a file that is not a readable store (not SQLite, corrupt or truncated, another program's
//   database, a newer format) is moved aside as <name>.damaged-<YYYYMMDD-HHMMSS>[-N] together
//   with its -wal / -shm / -journal files, reported in one error line, and a fresh store is
//   made in its place: the player's old file is never overwritten or deleted;
// - a file written by a newer version of the game is left untouched: one error line, values in
//   memory only, and refused() is true so the game can stop before it plays on defaults;
// - a file that cannot be opened for writing (a read-only folder or file, a full disk) is still
//   read: the stored values are loaded, one warning says progress will not be saved, and
//   changes live in memory only (IsPersistent() false);
// - a file that cannot be opened at all (missing folder, locked by another program, I/O error)
//   is reported in one line and the store keeps values in memory only (IsPersistent() false);
// - an empty (0-byte) file is taken as a fresh store, with one warning, since a store this game
//   made is never empty.
// A write that fails later (disk full, file made read-only) is reported once per run of
// failures, and the value stays readable in memory until the game ends.
//
// File layout, version 1 (PRAGMA user_version = 1, PRAGMA application_id = 'QMPF'):
//   preferences(key TEXT PRIMARY KEY, type INTEGER, value)
// with type a PreferenceType number and value an INTEGER, a REAL (NULL for a NaN, which SQLite
// cannot store) or a TEXT.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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
  // False when the file could not be opened for writing and values live in memory only.
  bool IsPersistent() const { return db_ != nullptr; }
  // The file is a store of a newer version of the game: it was left untouched and the game
  // should stop rather than play on defaults. `refusal()` is the one-line reason.
  bool refused() const { return !refusal_.empty(); }
  const std::string& refusal() const { return refusal_; }

  // The layout this build reads and writes.
  static constexpr int FORMAT_VERSION = 1;
  // 'QMPF' in the file header, so a store is told apart from any other SQLite database.
  static constexpr int APPLICATION_ID = 0x514D5046;

 protected:
  void StoreValue(std::string_view key, const PreferenceValue& value) override;
  void RemoveValue(std::string_view key) override;
  void RemoveAllValues() override;
  void Flush() override;
  bool InSyncWithBackend() const override { return pending_.empty() && !pendingEraseAll_; }
  void BeginBatch() override { ++batchDepth_; }
  void EndBatch() override;
  void RetryPendingWrites() override;

 private:
  explicit SqlitePreferences(std::filesystem::path file);

  enum class OpenResult { Ready, Damaged, Newer, Unavailable };
  // Opens the file, checks that it is a store (or makes one in an empty file), loads every
  // value and prepares the write statements. On failure the connection is closed again and
  // `problem` says what was wrong.
  OpenResult TryOpen(std::string& problem);
  // An SQLite result code, or a negative one of our own for a layout we cannot read.
  // `readOnly`: only load, changing nothing in the file.
  int CheckAndLoad(std::string& problem, bool readOnly);
  void Close();
  // Loads the values of a file that cannot be opened for writing; false when it cannot be read
  // either.
  bool LoadReadOnly(std::string& problem);
  // Writes every unsaved change in one transaction; on failure they stay unsaved. `action`
  // names the change for the log ("write preference 'volume'").
  void WritePending(const std::string& action);
  // Logs a failed write (the first of a run of failures as an error, later ones at debug level)
  // and remembers that the file is behind the in-memory copy. `action` reads "write preference
  // 'volume'".
  void WriteFailed(const std::string& action);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  // Changes not yet in the file: a value, or nothing for an erased key.
  std::map<std::string, std::optional<PreferenceValue>, std::less<>> pending_;
  bool pendingEraseAll_ = false;
  int batchDepth_ = 0;
  bool failing_ = false;  // the last write failed: the next failure is logged at debug level
  std::string refusal_;
};

}  // namespace qm::engine

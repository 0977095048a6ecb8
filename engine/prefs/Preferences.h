#pragma once
// The player's preference store: typed int / float / string values by key (volume, sensitivity,
// best scores, unlocked levels). Game code reads and writes through this class; a backend
// (MemoryPreferences for tests, SqlitePreferences on disk) decides where the values live.
//
// Every read is served from an in-memory copy, so Get is cheap enough for a frame loop. Reading
// a key as another type than it was stored with returns the caller's default: values are never
// converted, so a string "5" is not an int and an int 3 is not a float.
//
// Not thread-safe: the store belongs to the main thread, like the rest of the engine.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qm::engine {

// The numbers are written into preference files: never renumber them.
enum class PreferenceType { Int = 0, Float = 1, String = 2 };

// One stored value, for state dumps and tools. Only the field matching `type` is meaningful.
struct PreferenceEntry {
  std::string key;
  PreferenceType type = PreferenceType::Int;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// The alternatives are in PreferenceType order, so index() is the type.
using PreferenceValue = std::variant<int, float, std::string>;

class Preferences {
 public:
  virtual ~Preferences() = default;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool Has(std::string_view key) const;
  void Erase(std::string_view key);
  void EraseAll();
  // Every write is durable when it returns unless the backend could not take it (a file locked
  // by another program, a full disk): such changes stay in memory and are retried at the next
  // write, by RetryUnsaved and by Save, which also tidies the backend's files.
  void Save();
  // Cheap when nothing is unsaved; the engine calls it now and then between frames.
  void RetryUnsaved();
  // Whether some change has not reached the backend (yet).
  bool HasUnsavedChanges() const { return !InSyncWithBackend(); }

  // Writes made while a Batch lives reach the backend together, in one transaction, when the
  // last Batch ends: a kill or a full disk leaves all of them or none (the first-run values and
  // the marker saying they were written). Reads see each value at once.
  class Batch {
   public:
    explicit Batch(Preferences& prefs) : prefs_(prefs) { prefs_.BeginBatch(); }
    ~Batch() { prefs_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Preferences& prefs_;
  };

  // The type follows the default: Get(key, 1) reads an int, Get(key, 0.5) and Get(key, 0.5f)
  // a float, Get(key, "x") a string. A double literal reads and writes a float.
  int Get(std::string_view key, int defaultValue) const { return GetInt(key, defaultValue); }
  float Get(std::string_view key, float defaultValue) const { return GetFloat(key, defaultValue); }
  float Get(std::string_view key, double defaultValue) const {
    return GetFloat(key, static_cast<float>(defaultValue));
  }
  std::string Get(std::string_view key, const char* defaultValue) const {
    return GetString(key, defaultValue);
  }
  std::string Get(std::string_view key, const std::string& defaultValue) const {
    return GetString(key, defaultValue);
  }
  std::string Get(std::string_view key, std::string_view defaultValue) const {
    return GetString(key, defaultValue);
  }
  void Set(std::string_view key, int value) { SetInt(key, value); }
  void Set(std::string_view key, float value) { SetFloat(key, value); }
  void Set(std::string_view key, double value) { SetFloat(key, static_cast<float>(value)); }
  void Set(std::string_view key, const char* value) { SetString(key, value); }
  void Set(std::string_view key, const std::string& value) { SetString(key, value); }
  void Set(std::string_view key, std::string_view value) { SetString(key, value); }

  // Every stored value, sorted by key (byte order).
  std::vector<PreferenceEntry> Entries() const;

 protected:
  Preferences() = default;

  // The backend: called after the in-memory copy has changed, to make the change durable.
  // Failures are the backend's to log; the in-memory copy keeps the value either way.
  virtual void StoreValue(std::string_view key, const PreferenceValue& value) = 0;
  virtual void RemoveValue(std::string_view key) = 0;
  virtual void RemoveAllValues() = 0;
  virtual void Flush() = 0;
  // Whether everything in the in-memory copy is known to be in the backend. While it holds, a
  // Set that does not change the value writes nothing (saving a disk sync per frame for game
  // code that sets the same value every frame); after a failed write every Set writes again.
  virtual bool InSyncWithBackend() const { return true; }
  // A batch (see Batch) begins and ends; batches nest, only the outermost end writes.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  // Tries once more to write what the backend could not take.
  virtual void RetryPendingWrites() {}

  // For backends filling the in-memory copy when they open; writes nothing.
  void LoadValue(std::string key, PreferenceValue value);

 private:
  void Assign(std::string_view key, PreferenceValue value);
  const PreferenceValue* Find(std::string_view key) const;

  std::map<std::string, PreferenceValue, std::less<>> values_;
};

}  // namespace qm::engine

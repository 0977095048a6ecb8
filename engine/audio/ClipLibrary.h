#pragma once
// The sound clips the game names, each with a length in seconds. A clip's length comes from
// its WAV file (assets/sounds/<name>.wav) when there is one, else from the data file
// assets/sounds/clips.json ({"name": seconds, ...}). Clips can also be added by code (tests,
// generated sounds). A missing clip is one debug line the first time it is asked for; callers
// then stay silent.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/SoundClip.h"

namespace qm::engine {

class ClipLibrary {
 public:
  static constexpr const char* DATA_FILE_NAME = "clips.json";

  explicit ClipLibrary(std::filesystem::path soundsFolder);

  // The clip of that name, or null when neither a file nor the data file has it.
  const SoundClip* Find(std::string_view name);
  // Adds or replaces a clip; a negative length reads as 0.
  void Add(std::string name, double lengthSeconds);
  bool Has(std::string_view name) { return Find(name) != nullptr; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  void ReadDataFile();

  std::filesystem::path folder_;
  std::map<std::string, SoundClip, std::less<>> clips_;
  std::map<std::string, double, std::less<>> dataLengths_;
  std::set<std::string, std::less<>> missing_;
  bool dataRead_ = false;
};

}  // namespace qm::engine

/*
 * Resolves clip names to their length and format, caching hits and misses alike. Find tries the
 * known clips, then a WAV header in the sounds folder, then the optional JSON data file, which is
 * read at most once. Add supplies a clip directly and replaces one of the same name.
 */
#include "engine/audio/ClipLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/WavHeader.h"
#include "engine/base/Log.h"

namespace qm::engine {

ClipLibrary::ClipLibrary(std::filesystem::path soundsFolder) : folder_(std::move(soundsFolder)) {}

void ClipLibrary::Add(std::string name, double lengthSeconds) {
  SoundClip clip;
  clip.name = name;
  clip.lengthSeconds = lengthSeconds < 0 ? 0 : lengthSeconds;
  // Keeps a name from being recorded as both missing and known.
  missing_.erase(name);
  clips_.insert_or_assign(std::move(name), std::move(clip));
}

const SoundClip* ClipLibrary::Find(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
  // A miss is final for Find: a WAV file created later is not noticed, and only Add makes the name
  // known.
  if (name.empty() || missing_.contains(name)) return nullptr;

  SoundClip clip;
  clip.name = std::string(name);
  bool found = false;
  const std::filesystem::path wav = folder_ / (std::string(name) + ".wav");
  std::error_code ec;
  // The error_code overload reports a file system error as false instead of throwing.
  if (std::filesystem::is_regular_file(wav, ec)) {
    WavHeader header;
    std::string error;
    if (WavHeader::Read(wav, header, error)) {
      clip.lengthSeconds = header.LengthSeconds();
      clip.sampleRate = header.sampleRate;
      clip.channels = header.channels;
      found = true;
    } else {
      Log::Debug("audio", "{}: {}", wav.string(), error);
    }
  }
  // An unreadable WAV also lands here, so a data file entry can still supply the length; sample
  // rate and channels then keep SoundClip's defaults.
  if (!found) {
    ReadDataFile();
    if (auto it = dataLengths_.find(name); it != dataLengths_.end()) {
      clip.lengthSeconds = it->second;
      found = true;
    }
  }
  if (!found) {
    Log::Debug("audio", "no sound clip named \"{}\" ({} has no such WAV file and {} no entry)",
               name, folder_.string(), DATA_FILE_NAME);
    missing_.emplace(name);
    return nullptr;
  }
  return &clips_.emplace(std::string(name), std::move(clip)).first->second;
}

void ClipLibrary::ReadDataFile() {
  if (dataRead_) return;
  // Set before reading, so an absent or malformed file is not opened again on every miss.
  dataRead_ = true;
  const std::filesystem::path file = folder_ / DATA_FILE_NAME;
  std::ifstream in(file);
  if (!in) return;  // the data file is optional
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    Log::Debug("audio", "{}: expected a JSON object of clip names and lengths in seconds",
               file.string());
    return;
  }
  for (const auto& [name, value] : document.items()) {
    // Bad entries are skipped one by one: from {"a": 1.5, "b": -2}, a is kept and b is logged.
    if (!value.is_number() || value.get<double>() < 0) {
      Log::Debug("audio", "{}: clip \"{}\": the length must be a number of seconds >= 0",
                 file.string(), name);
      continue;
    }
    dataLengths_.emplace(name, value.get<double>());
  }
}

}  // namespace qm::engine

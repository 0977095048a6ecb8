#include "fuzz/FuzzSupport.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "engine/base/Log.h"

namespace qm::fuzz {
namespace fs = std::filesystem;

namespace {

// Removes the work folder when the process ends normally (a crash leaves it for a look).
struct WorkFolderOwner {
  fs::path path;
  ~WorkFolderOwner() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

WorkFolderOwner& Owner() {
  static WorkFolderOwner owner;
  return owner;
}

}  // namespace

const fs::path& WorkFolder() {
  WorkFolderOwner& owner = Owner();
  if (owner.path.empty()) {
    // The input is written again for every run, millions of times: a folder in memory
    // (Linux's /dev/shm) keeps that from being the disk's speed.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    std::string pattern = (base / "qm-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();  // no folder to write inputs to: nothing to do
    owner.path = pattern;
  }
  return owner.path;
}

fs::path WriteInput(const fs::path& relative, const std::uint8_t* data, std::size_t size) {
  const fs::path file = WorkFolder() / relative;
  std::error_code ignored;
  fs::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

fs::path ShippedAssets() {
  if (const char* assets = std::getenv("QUELLMARK_ASSETS"); assets && *assets) return assets;
  return QM_SOURCE_ASSETS_DIR;
}

const fs::path& AssetsWithOwn(const fs::path& ownFolder) {
  static std::map<fs::path, fs::path> made;
  fs::path& assets = made[ownFolder];
  if (!assets.empty()) return assets;
  assets = WorkFolder() / ("assets-" + ownFolder.string());
  fs::create_directories(assets);
  for (const fs::directory_entry& entry : fs::directory_iterator(ShippedAssets())) {
    const fs::path target = assets / entry.path().filename();
    if (entry.path().filename() == ownFolder)
      fs::copy(entry.path(), target, fs::copy_options::recursive);
    else
      fs::create_symlink(entry.path(), target);
  }
  return assets;
}

void SilenceLog() {
  static bool silenced = false;
  if (silenced) return;
  silenced = true;
  // The engine makes its console logger on the first line; after this one it prints nothing.
  engine::Log::Write(engine::LogLevel::Info, "fuzz", "the log is silent from here on");
  if (const std::shared_ptr<spdlog::logger> console = spdlog::get("engine"))
    console->set_level(spdlog::level::off);
}

}  // namespace qm::fuzz

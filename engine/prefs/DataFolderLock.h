#pragma once
// One running copy of the game per data folder: two copies writing one store lose each other's
// writes. The lock is an advisory lock on a file in the folder, held for the life of this object
// and let go by the system when the process ends, however it ends.
#include <filesystem>
#include <string>

namespace qm::engine {

class DataFolderLock {
 public:
  // The lock file inside the data folder.
  static constexpr const char* FILE_NAME = "quellmark.lock";

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // False with `error` set (one line naming the folder) when another running copy holds the
  // folder. A folder where no lock file can be made (read-only) is not locked and not refused:
  // nothing can be written there anyway.
  bool Acquire(const std::filesystem::path& folder, std::string& error);

 private:
  int fd_ = -1;
};

}  // namespace qm::engine

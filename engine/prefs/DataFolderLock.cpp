/*
 * Takes an exclusive, non-blocking flock on a file in the data folder and keeps its descriptor in
 * fd_ until destruction. Acquire returns false only when the lock is held elsewhere; true can also
 * mean that no lock was possible, with fd_ left unchanged.
 */
#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace qm::engine {

// Closing the descriptor releases the lock; the file itself stays in the folder.
DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);
}

bool DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path file = folder / FILE_NAME;
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder
  if (fd < 0) {
    Log::Debug("prefs", "{}: no lock file ({}); the data folder is not locked", file.string(),
               std::strerror(errno));
    return true;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Saved first because close may change errno.
    const int reason = errno;
    close(fd);
    if (reason == EWOULDBLOCK) {
      error = fmt::format(
          "the data folder {} is in use by another running copy of the game; quit that one "
          "first, or give this one its own --data-dir",
          folder.string());
      return false;
    }
    Log::Debug("prefs", "{}: cannot lock ({}); the data folder is not locked", file.string(),
               std::strerror(reason));
    return true;
  }
  fd_ = fd;
  return true;
}

}  // namespace qm::engine

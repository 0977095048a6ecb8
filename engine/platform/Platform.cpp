/*
 * Checks and opens web links, reports the data folders and keeps a device identifier. OpenUrl
 * filters the URL, rewrites store links, records the request and, unless headless, starts the
 * opener as a child process whose pid goes into openers_. Reap takes pids out of that list again:
 * without blocking from FrameEnd and the destructor, blocking from WaitForOpeners. The folders are
 * read from the engine's config at each call, while deviceIdentifier settles its value on the
 * first call.
 */
#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace qm::engine {
namespace {

constexpr std::size_t DEVICE_ID_LENGTH = 32;

bool IsDeviceId(std::string_view text) {
  if (text.size() != DEVICE_ID_LENGTH) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewDeviceId() {
  std::random_device source;
  std::string id;
  static constexpr char HEX[] = "0123456789abcdef";
  while (id.size() < DEVICE_ID_LENGTH) {
    // Each 32-bit draw gives eight digits, lowest four bits first, so 32 digits take four draws; a
    // draw of 0x1f yields "f1000000".
    unsigned value = source();
    for (int i = 0; i < 8 && id.size() < DEVICE_ID_LENGTH; ++i, value >>= 4)
      id += HEX[value & 15];
  }
  return id;
}

}  // namespace

Platform::Platform(Engine& engine) : engine_(engine) {}

Platform::~Platform() {
  Reap(false);
}

void Platform::FrameEnd() {
  if (!openers_.empty()) Reap(false);
}

std::string_view Platform::platformId() const {
  return headless_ ? "headless" : "linux-desktop";
}

const std::filesystem::path& Platform::userDataDir() const {
  return engine_.config().dataDir;
}
const std::filesystem::path& Platform::assetsDir() const {
  return engine_.config().assetsDir;
}

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The app store's own links and the web pages a desktop opens for them.
constexpr std::pair<std::string_view, std::string_view> STORE_PAGES[] = {
    {"market://details?", "https://play.google.com/store/apps/details?"},
    {"market://developer?", "https://play.google.com/store/apps/developer?"},
};

// The URL the opener gets, or empty when the URL is not one the game may open.
std::string OpenableUrl(std::string_view url) {
  if (StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://"))
    return std::string(url);
  for (const auto& [storeLink, webPage] : STORE_PAGES)
    if (StartsWithNoCase(url, storeLink))
      return std::string(webPage) + std::string(url.substr(storeLink.size()));
  return {};
}

}  // namespace

bool Platform::OpenUrl(std::string_view url) {
  QM_FAIL_IF_V(url.empty(), false, "platform", "OpenUrl: the URL is empty");
  QM_FAIL_IF_V(url.front() == '-', false, "platform",
               "OpenUrl: '{}' starts with '-' and would read as an option", url);
  QM_FAIL_IF_V(url.size() > MAX_URL_BYTES, false, "platform",
               "OpenUrl: the URL is {} bytes long, more than {}", url.size(), MAX_URL_BYTES);
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative,
  // compare below 0x20 and be refused.
  for (char c : url) {
    QM_FAIL_IF_V(static_cast<unsigned char>(c) < 0x20 || c == 0x7f, false, "platform",
                 "OpenUrl: the URL holds a control character");
  }
  const std::string target = OpenableUrl(url);
  QM_FAIL_IF_V(target.empty(), false, "platform",
               "OpenUrl: '{}' is not an http, https or store link; not opened", url);
  // Recorded as the caller wrote it, not as rewritten, and before the launch, so the entry stays
  // even if the opener cannot be started.
  openedUrls_.emplace_back(url);
  if (headless_) {
    Log::Debug("platform", "OpenUrl (headless, not opened): {}", url);
    return true;
  }
  // Everything the child needs is built before the fork: after it only exec, write and _exit
  // run. A pipe closed by a successful exec tells a started opener from one that never ran.
  std::string program = urlOpener_;
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    Log::Warning("platform", "OpenUrl: cannot start {} ({})", urlOpener_, std::strerror(errno));
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    execvp(argv[0], argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
    _exit(127);
  }
  // The parent must drop its own write end first, or the read below would never see end of file
  // after a successful exec.
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    Log::Warning("platform", "OpenUrl: cannot start {} ({})", urlOpener_, std::strerror(errno));
    return false;
  }
  int execError = 0;
  ssize_t got = 0;
  // Blocks until the child has either exec'd, which gives 0 bytes, or sent the errno of a failed
  // exec as one whole int.
  do {
    got = read(report[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof execError)) {
    // This pid never enters openers_, so it is collected here; the child is about to _exit and the
    // wait is brief.
    waitpid(pid, nullptr, 0);
    Log::Warning("platform", "OpenUrl: cannot start {} ({})", urlOpener_, std::strerror(execError));
    return false;
  }
  openers_.push_back(pid);
  return true;
}

int Platform::Reap(bool wait) {
  int failures = 0;
  std::erase_if(openers_, [&](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, wait ? 0 : WNOHANG);
    if (done == 0) return false;  // still running
    if (done < 0) return true;    // not ours any more
    // Death by a signal counts as a failure too, since WIFEXITED is then false. The status logged
    // is the raw wait status: exit code 3 shows as 768.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++failures;
      Log::Warning("platform", "the URL opener {} failed (status {})", urlOpener_, status);
    }
    return true;
  });
  return failures;
}

int Platform::WaitForOpeners() {
  return Reap(true);
}

const std::string& Platform::deviceIdentifier() {
  if (!deviceId_.empty()) return deviceId_;
  const std::filesystem::path& dir = userDataDir();
  if (dir.empty()) {
    deviceId_ = NewDeviceId();
    return deviceId_;
  }
  const std::filesystem::path file = dir / DEVICE_ID_FILE;
  {
    std::ifstream in(file);
    std::string stored;
    // A missing file and an empty one both leave the stream failed, so a new identifier is made
    // without the warning below.
    if (in && std::getline(in, stored) && IsDeviceId(stored)) {
      deviceId_ = stored;
      return deviceId_;
    }
    if (in)
      Log::Warning("platform", "{}: not a device identifier, making a new one", file.string());
  }
  deviceId_ = NewDeviceId();
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  std::ofstream out(file, std::ios::trunc);
  out << deviceId_ << '\n';
  if (!out)
    Log::Warning("platform", "{}: cannot be written; the identifier lasts this run", file.string());
  return deviceId_;
}

}  // namespace qm::engine

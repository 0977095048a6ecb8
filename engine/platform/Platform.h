#pragma once
// What the game asks of the machine it runs on: opening a web page, quitting, where its data
// lives, which platform it is, and a device identifier.
//
// OpenUrl on the desktop starts the system's URL opener (xdg-open) with the URL as the one
// argument of its argument list, through fork and exec: no shell ever sees the URL, so quotes,
// semicolons or $(...) in it are just characters. Headless (the default until the desktop
// window says otherwise) it only records the URL. Quit asks the app's loop to end; the loop
// then calls Engine::NotifyAppQuit, which reaches every component's OnAppQuit, as
// NotifyAppPause / NotifyAppFocus reach OnAppPause / OnAppFocus.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"

namespace qm::engine {

class Engine;

class Platform : public EngineService {
 public:
  static constexpr std::string_view DEVICE_ID_FILE = "device-id";
  static constexpr std::string_view DEFAULT_URL_OPENER = "xdg-open";

  explicit Platform(Engine& engine);
  ~Platform() override;
  void FrameEnd() override;  // collects openers that have exited

  bool headless() const { return headless_; }
  void SetHeadless(bool headless) { headless_ = headless; }
  // "headless" or "linux-desktop".
  std::string_view platformId() const;

  // False, with one log line, for a URL that is empty, longer than MAX_URL_BYTES, holds control
  // characters, or is not http, https or the app store's market: scheme (file:, javascript:, a
  // bare path); and when the opener cannot be started. On the desktop a market: link opens the
  // store's web page.
  bool OpenUrl(std::string_view url);
  static constexpr std::size_t MAX_URL_BYTES = 2048;
  // Every URL accepted by OpenUrl, in order (headless and desktop alike).
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  // The program OpenUrl starts, looked up on PATH when it has no '/'.
  void SetUrlOpener(std::string program) { urlOpener_ = std::move(program); }
  // Waits for every opener started so far; the number that failed (exit status not 0).
  int WaitForOpeners();

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // The player's data folder (the engine config's dataDir; empty when the run keeps no data)
  // and the read-only game data.
  const std::filesystem::path& userDataDir() const;
  const std::filesystem::path& assetsDir() const;

  // 32 hex digits, random, made on first use and kept in <userDataDir>/device-id so it stays
  // the same from run to run; without a data folder it lasts for this run only.
  const std::string& deviceIdentifier();

 private:
  int Reap(bool wait);

  Engine& engine_;
  bool headless_ = true;
  bool quitRequested_ = false;
  std::string urlOpener_{DEFAULT_URL_OPENER};
  std::vector<std::string> openedUrls_;
  std::vector<pid_t> openers_;
  std::string deviceId_;
};

}  // namespace qm::engine

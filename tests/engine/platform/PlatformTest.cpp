// Platform services: URLs, quitting, folders, the device identifier and application events.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace qm::engine::testing {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the build tree for each test.
fs::path TestFolder(const std::string& name) {
  // The process id keeps test processes that run side by side out of each other's folders. Ids
  // come round again, so a folder left by an earlier process is removed first.
  const fs::path dir =
      fs::path(QM_BINARY_DIR) / "platform-test" / (name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Gives the whole file as one string. A file that cannot be opened reads as an empty string, so a
// missing file shows up as a failed comparison in the caller.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PlatformTest, OpenUrlHandsTheUrlAsOneArgumentAndNeverRunsAShell) {
  const fs::path dir = TestFolder("open-url");
  // A stand-in opener that writes down the arguments it was given, one per line.
  const fs::path opener = dir / "opener";
  {
    // The inner scope closes the stream before the script is started: the text must be flushed,
    // and Linux refuses to execute a file that is still open for writing.
    std::ofstream script(opener);
    // The script prints its argument count, then each argument on a line of its own. One intact
    // URL therefore gives "1", a newline and the URL; a URL split at its space would give a higher
    // count.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (dir / "args").string() << "'\n";
  }
  fs::permissions(opener, fs::perms::owner_all);
  const std::string marker = (dir / "injected").string();
  // The space, quotes, semicolon, $( ), backticks and pipe all mean something to a shell. If one
  // parsed this text, a touch command would create the marker file.
  const std::string url = "https://example.com/a b?q=\"x\";touch " + marker + "&y=$(touch " +
                          marker + ")`touch " + marker + "`|touch " + marker;
  Engine engine;
  Platform& platform = engine.Service<Platform>();
  platform.SetUrlOpener(opener.string());

  // Headless: recorded, nothing started.
  EXPECT_EQ(platform.platformId(), "headless");
  EXPECT_TRUE(platform.OpenUrl(url));
  EXPECT_EQ(platform.WaitForOpeners(), 0);
  EXPECT_FALSE(fs::exists(dir / "args"));

  platform.SetHeadless(false);
  EXPECT_EQ(platform.platformId(), "linux-desktop");
  EXPECT_TRUE(platform.OpenUrl(url));
  // The opener is a process of its own, so its output file is read only after the wait.
  EXPECT_EQ(platform.WaitForOpeners(), 0);
  EXPECT_EQ(ReadFile(dir / "args"), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(marker));
  // The headless call is recorded as well, hence two entries for one started opener.
  EXPECT_EQ(platform.openedUrls(), (std::vector<std::string>{url, url}));
}

TEST(PlatformTest, OpenUrlRefusesWhatAnOpenerWouldMisread) {
  Engine engine;
  Platform& platform = engine.Service<Platform>();
  // The prefix has 20 characters, so the whole URL is 200020 bytes long, the number expected in
  // the log below.
  const std::string huge = "https://example.com/" + std::string(200'000, 'a');
  for (const std::string& url :
       {std::string(), std::string("--help"), std::string("https://x/\nrm"),
        std::string("file:///etc/passwd"), std::string("/etc/passwd"),
        std::string("javascript:alert(1)"), std::string("market://search?q=x"), huge}) {
    // The failure message shows at most 60 characters, or the huge URL would flood the output.
    EXPECT_FALSE(platform.OpenUrl(url)) << url.substr(0, 60);
  }
  EXPECT_TRUE(platform.openedUrls().empty());
  EXPECT_TRUE(engine.log().Contains("would read as an option"));
  EXPECT_TRUE(engine.log().Contains("'file:///etc/passwd' is not an http, https or store link"));
  EXPECT_TRUE(engine.log().Contains("200020 bytes long"));
}

TEST(PlatformTest, AStoreLinkOpensItsWebPageAndAnOpenerThatCannotStartIsAFailure) {
  const fs::path dir = TestFolder("open-store");
  const fs::path opener = dir / "opener";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir / "args").string() << "'\n";
  }
  fs::permissions(opener, fs::perms::owner_all);
  Engine engine;
  Platform& platform = engine.Service<Platform>();
  platform.SetHeadless(false);
  platform.SetUrlOpener(opener.string());
  // The id is carried over into an https address, so the opener never sees the market scheme.
  EXPECT_TRUE(platform.OpenUrl("market://details?id=com.example.game"));
  EXPECT_EQ(platform.WaitForOpeners(), 0);
  EXPECT_EQ(ReadFile(dir / "args"),
            "https://play.google.com/store/apps/details?id=com.example.game\n");

  // Nothing exists at this path, so the start itself fails and OpenUrl reports it through its
  // result, without a wait.
  platform.SetUrlOpener((dir / "no-such-opener").string());
  EXPECT_FALSE(platform.OpenUrl("https://example.com/"));
  EXPECT_TRUE(engine.log().Contains("cannot start"));
}

EngineConfig ConfigWithData(const fs::path& dir) {
  EngineConfig config;
  config.dataDir = dir;
  return config;
}

TEST(PlatformTest, DeviceIdentifierIsMadeOnceAndKeptInTheDataFolder) {
  const fs::path dir = TestFolder("device-id");
  std::string first;
  {
    // The first engine is gone before the second one starts. The equal identifier can then only
    // come from the data folder, not from memory the two share.
    Engine engine(ConfigWithData(dir));
    Platform& platform = engine.Service<Platform>();
    EXPECT_EQ(platform.userDataDir(), dir);
    EXPECT_EQ(platform.assetsDir(), engine.config().assetsDir);
    first = platform.deviceIdentifier();
    // 32 lower-case hex digits, which is 128 bits.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  }
  {
    Engine engine(ConfigWithData(dir));
    EXPECT_EQ(engine.Service<Platform>().deviceIdentifier(), first);
  }
  Engine a, b;  // no data folder: each run makes its own
  EXPECT_NE(a.Service<Platform>().deviceIdentifier(), first);
  // Without a folder the identifier still has to stay the same within one run.
  EXPECT_EQ(a.Service<Platform>().deviceIdentifier(), a.Service<Platform>().deviceIdentifier());
}

class AppListener : public Component {
  QM_COMPONENT(AppListener, Component)
 public:
  std::vector<std::string> heard;
  void OnAppPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
  void OnAppFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
  void OnAppQuit() override { heard.push_back("quit"); }
};

TEST(PlatformTest, QuitIsARequestAndApplicationEventsReachComponents) {
  Engine engine;
  AppListener& listener = engine.CreateObject("Listener").Add<AppListener>();
  Platform& platform = engine.Service<Platform>();
  EXPECT_FALSE(platform.quitRequested());
  platform.Quit();
  EXPECT_TRUE(platform.quitRequested());
  engine.NotifyAppPause(true);
  engine.NotifyAppPause(false);
  engine.NotifyAppFocus(false);
  engine.NotifyAppQuit();
  // "quit" is heard once although Quit() was called earlier: the request only sets the flag, and
  // NotifyAppQuit delivers the event.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"pause", "resume", "blur", "quit"}));
}

}  // namespace
}  // namespace qm::engine::testing

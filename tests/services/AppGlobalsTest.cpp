// The in-house library: preference defaults, store links, screen shapes, Base64 and MD5, and
// the publisher file the ids come from.
#include "services/AppGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "services/AdConf.h"
#include "services/Md5Digest.h"
#include "services/PublisherConfig.h"

namespace qm::game::testing {
namespace {

namespace fs = std::filesystem;

// A folder of its own under the build tree, emptied first.
fs::path ScratchDir(const std::string& name) {
  const fs::path dir = fs::path(QM_BINARY_DIR) / "test-scratch" / name;
  // A missing folder is no error here, so a first run works too. Each caller needs a name of its
  // own, since reusing one wipes what the earlier call wrote.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// An engine whose assets folder holds only the given publisher file; the shared values are
// read from it and dropped again at the end.
class PublisherFileTest : public ::testing::Test {
 protected:
  // Can be called several times in one test: each call makes a new engine with its own log, so log
  // counts start again from zero.
  void UseFile(const std::string& name, const std::string& text) {
    engine::EngineConfig config;
    config.assetsDir = ScratchDir(name);
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before any engine looks for it.
    std::ofstream(config.assetsDir / PublisherConfig::FILE_NAME) << text;
    engine.reset();  // one engine at a time: the current one is the last made
    // Both classes keep what they read for the whole process. Without dropping it, the next lookup
    // would answer from the previous file.
    PublisherConfig::ForgetShared();
    AdConf::Forget();
    engine = std::make_unique<engine::Engine>(config);
  }
  ~PublisherFileTest() override {
    // Members are destroyed only after this body, so the engine is ended by hand first and the
    // shared values are dropped when nothing runs any more. Left in place, they would reach the
    // tests that follow in the same process.
    engine.reset();
    PublisherConfig::ForgetShared();
    AdConf::Forget();
  }
  // Null until UseFile has been called.
  std::unique_ptr<engine::Engine> engine;
};

// The last argument of InitLine picks the stored type: 0 is a whole number, 1 a float, 2 a text.
// The reads pass -1 as the fallback, so a stored 0 can be told from a missing key.
TEST(AppGlobalsTest, InitLineWritesADefaultOnlyWhenTheKeyIsAbsent) {
  engine::Engine engine;
  engine::Preferences& prefs = engine.prefs();
  AppGlobals::InitLine("count", "5", 0);
  AppGlobals::InitLine("count", "7", 0);
  EXPECT_EQ(prefs.GetInt("count", -1), 5);
  AppGlobals::InitLine("volume", "0.5", 1);
  EXPECT_FLOAT_EQ(prefs.GetFloat("volume", -1), 0.5f);
  AppGlobals::InitLine("name", "Quell", 2);
  EXPECT_EQ(prefs.GetString("name", ""), "Quell");
  // A type outside 0 to 2 ignores the text and stores the whole number 0, so "12" is not kept.
  AppGlobals::InitLine("other", "12", 3);
  EXPECT_EQ(prefs.GetInt("other", -1), 0);
  // Text that is not entirely a number still creates the key, with 0 as its value: "5x" does not
  // become 5, nor "0.5.1" become 0.5.
  const std::pair<const char*, int> bad[] = {{"abc", 0}, {"5x", 0}, {"", 1}, {"0.5.1", 1}};
  for (const auto& [text, type] : bad) {
    const std::string key = std::string("bad ") + text + std::to_string(type);
    AppGlobals::InitLine(key, text, type);
    EXPECT_TRUE(prefs.Has(key)) << text;
    EXPECT_EQ(type == 0 ? prefs.GetInt(key, -1) : prefs.GetFloat(key, -1), 0) << text;
  }
  // One line for each of the four bad texts; the unknown type above adds none of this kind.
  EXPECT_EQ(engine.log().Count("is not a"), 4);
}

TEST(AppGlobalsTest, ScreenShapesFollowTheHeightOverWidthRatio) {
  struct Case {
    int width, height;
    bool veryWide, nearSquare;
  };
  // Height over width is 0.45, 0.5625, 0.75, about 0.463 and 1 in turn. So the very wide cut lies
  // between 0.45 and 0.463, and the near-square one between 0.5625 and 0.75.
  const Case cases[] = {{2400, 1080, true, false},
                        {1920, 1080, false, false},
                        {2048, 1536, false, true},
                        {2160, 1000, false, false},  // 0.46296: just under 2.16 : 1
                        {1000, 1000, false, true}};
  engine::Engine engine;
  for (const Case& c : cases) {
    // The size changes under a running engine, so the shape has to be worked out on each call; a
    // remembered answer would fail from the second case on.
    engine.Service<engine::Screen>().SetSize(c.width, c.height);
    // Despite the names, both functions go by the shape of the screen and not by the device.
    EXPECT_EQ(AppGlobals::isiPhone8(), c.veryWide) << c.width << "x" << c.height;
    EXPECT_EQ(AppGlobals::isIPad(), c.nearSquare) << c.width << "x" << c.height;
  }
}

TEST(AppGlobalsTest, StoreLinksOpenThisGamesPageAndTheDevelopersAndRatingIsRemembered) {
  engine::Engine engine;
  AppGlobals::RateGame();
  AppGlobals::MoreGame();
  EXPECT_EQ(engine.Service<engine::Platform>().openedUrls(),
            (std::vector<std::string>{"market://details?id=com.orvanta.quellmarkfen",
                                      "market://developer?id=brennoval"}));
  EXPECT_EQ(engine.prefs().GetInt("rate_us", 0), 1);
  EXPECT_EQ(AppGlobals::APP_URL(),
            "https://play.google.com/store/apps/details?id=com.orvanta.quellmarkfen");
  EXPECT_EQ(AppGlobals::AD_SERVER(), "https://ads.quellmark.invalid/");
}

TEST_F(PublisherFileTest, AStoreIdThatIsNotPlainOpensNothingAndCountsNoRating) {
  // Put into a link unchanged, the "&" would add a second query parameter and the slashes would
  // alter the address, so both ids are refused as a whole.
  UseFile("bad-store-ids", R"({"format": "quellmark-publisher", "bundleId": "com.x&y=1",
                                "developerId": "a/../b"})");
  AppGlobals::RateGame();
  AppGlobals::MoreGame();
  EXPECT_TRUE(engine->Service<engine::Platform>().openedUrls().empty());
  // The rating is stored only when a page was really opened, so the refused call leaves the key
  // absent, not 0.
  EXPECT_FALSE(engine->prefs().Has("rate_us"));
  EXPECT_EQ(engine->log().Count("no store page opened"), 2);
}

TEST_F(PublisherFileTest, ABrokenFileIsOneLineAndEveryDefault) {
  const std::pair<const char*, const char*> files[] = {
      {"not-json", "{ appId: "},
      {"wrong-format", R"({"format": "quellmark-scene"})"},
      {"not-a-text", R"({"format": "quellmark-publisher", "gameId": 42, "bundleId": "x.y"})"},
  };
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    UseFile(name, text);
    EXPECT_EQ(AdConf::Instance().gameId.RawValue(), "1234567");
    EXPECT_EQ(AppGlobals::BundleId(), "com.orvanta.quellmarkfen");
    // Two classes have asked for values by now, yet the file is reported once, because the result
    // of reading it is shared.
    ASSERT_EQ(engine->log().Count("publisher.json"), 1);
    EXPECT_TRUE(engine->log().Contains("the test ids are used"));
  }
}

TEST_F(PublisherFileTest, TheFilesValuesAreUsedAndNeverLogged) {
  // The gameId and appId are written in Base64 and come out decoded, while bundleId and
  // digestSuffix are taken as they stand.
  UseFile("own-ids", R"({"format": "quellmark-publisher", "version": 1,
                          "gameId": "OTg3NjU0Mw==", "appId": "c2VjcmV0LWFwcA==",
                          "bundleId": "com.example.game", "digestSuffix": "_abcdefghi"})");
  EXPECT_EQ(AdConf::Instance().gameId.RawValue(), "9876543");
  EXPECT_EQ(AdConf::Instance().appId.RawValue(), "secret-app");
  AppGlobals::RateGame();
  EXPECT_EQ(engine->Service<engine::Platform>().openedUrls().back(),
            "market://details?id=com.example.game");
  // MD5Encode digests the text, its reverse and the suffix joined together: "a" + "a" +
  // "_abcdefghi".
  EXPECT_EQ(Md5Digest::MD5Encode(std::string("a")), Md5Digest::MD5Sum("aa_abcdefghi"));
  for (const auto& line : engine->log().Lines()) {
    EXPECT_EQ(line.message.find("secret-app"), std::string::npos) << line.message;
    // The encoded form is searched for without its "==" padding, so a line that dropped the
    // padding would be caught as well.
    EXPECT_EQ(line.message.find("c2VjcmV0LWFwcA"), std::string::npos) << line.message;
  }
}

TEST(AppGlobalsTest, Base64RoundTripsUtf8AndRefusesWhatIsNotBase64) {
  engine::Engine engine;
  // One, two and three bytes cover the endings with two, one and no padding signs; the last text
  // has characters of two, three and four bytes.
  for (const std::string text : {"", "f", "fo", "foo", "Quellmark — Straße 漢字 🎯"}) {
    EXPECT_EQ(AppGlobals::Base64ToString(AppGlobals::StringToBase64(text)), text);
  }
  EXPECT_EQ(AppGlobals::StringToBase64("Straße"), "U3RyYcOfZQ==");
  EXPECT_EQ(AppGlobals::Base64ToString("U3RyYcOfZQ=="), "Straße");
  // In order: a length that is no multiple of four, padding before the end, too much padding,
  // signs outside the alphabet, a space inside, and bytes that are not text.
  for (const char* bad : {"abc", "ab=c", "a===", "@@@@", "U3Ry YQ==", "/w=="}) {
    EXPECT_EQ(AppGlobals::Base64ToString(bad), "") << bad;
  }
  // A refusal returns the same empty text as decoding "", so only the log tells them apart.
  // Exactly six lines also means that the valid texts logged nothing.
  EXPECT_EQ(engine.log().Count("Base64ToString"), 6);  // "/w==" is the byte FF: not UTF-8
}

TEST(AppGlobalsTest, TheLocalDataFolderIsMadeInThePlayersDataFolderOrThereIsNone) {
  {
    engine::Engine engine;  // no data folder
    EXPECT_EQ(AppGlobals::GetLocalDataPath(), "");
    EXPECT_TRUE(engine.log().Contains("keeps no data folder"));
  }
  engine::EngineConfig config;
  config.dataDir = ScratchDir("local-data");
  engine::Engine engine(config);
  const std::string path = AppGlobals::GetLocalDataPath();
  // The path ends in a slash, so a file name can be appended to it directly.
  EXPECT_EQ(path, (config.dataDir / "mirelune.data/").string());
  EXPECT_TRUE(fs::is_directory(path));
}

TEST(Md5DigestTest, DigestsAreThirtyTwoLowerCaseHexDigitsOfTheUtf8Bytes) {
  EXPECT_EQ(Md5Digest::MD5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Digest::MD5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Digest::MD5Sum("The quick brown fox jumps over the lazy dog"),
            "9e107d9d372bb6826bd81d3542a419d6");
  // 56 bytes: the length no longer fits the first block.
  EXPECT_EQ(Md5Digest::MD5Sum(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
  const std::vector<std::uint8_t> bytes = {'a', 'b', 'c'};
  EXPECT_EQ(Md5Digest::MD5Sum(bytes), Md5Digest::MD5Sum("abc"));
  EXPECT_EQ(Md5Digest::Reverse(""), "");
  EXPECT_EQ(Md5Digest::Reverse("abc"), "cba");
  // Reversal goes by whole characters. Turning the bytes round instead would tear these multi-byte
  // characters apart and leave invalid UTF-8.
  EXPECT_EQ(Md5Digest::Reverse("aé€🎯"), "🎯€éa");
  // No text gives no digest, which differs from the digest of an empty text.
  EXPECT_EQ(Md5Digest::MD5Encode(std::nullopt), std::nullopt);
  EXPECT_EQ(Md5Digest::MD5Encode(std::string("ab")), Md5Digest::MD5Sum("abba_quellmark"));
}

}  // namespace
}  // namespace qm::game::testing

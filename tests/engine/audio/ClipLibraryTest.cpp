/*
 * Writes small WAVE files and a clips.json to disk and checks which clip lengths and errors come
 * back. In the fixture tests the files go down first, then an Engine is built on that assets
 * directory, and clips are looked up by their path under sounds without the extension. The last
 * test needs no engine and hands broken files straight to WavHeader::Read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/audio/WavHeader.h"
#include "engine/core/Engine.h"

namespace qm::engine {
namespace {

namespace fs = std::filesystem;

// Low byte first, as RIFF stores its numbers: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// A PCM WAVE file with an odd-sized chunk before the data, as some tools write them.
std::string Wav(int channels, int sampleRate, int bits, std::uint32_t dataBytes) {
  // The body is built first because the size in the RIFF header counts everything after itself,
  // from WAVE to the last data byte.
  std::string body = "WAVE";
  body += "fmt ";
  PutU32(body, 16);
  PutU16(body, 1);
  PutU16(body, static_cast<std::uint16_t>(channels));
  PutU32(body, static_cast<std::uint32_t>(sampleRate));
  PutU32(body, static_cast<std::uint32_t>(sampleRate * channels * bits / 8));
  PutU16(body, static_cast<std::uint16_t>(channels * bits / 8));
  PutU16(body, static_cast<std::uint16_t>(bits));
  body += "LIST";
  // The size says 3 and leaves out the pad byte, so a reader has to step over 4 bytes to land on
  // the data chunk.
  PutU32(body, 3);
  body += "abc";
  body.push_back('\0');  // pad byte
  body += "data";
  PutU32(body, dataBytes);
  body.append(dataBytes, '\0');
  std::string file = "RIFF";
  PutU32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets = fs::path(QM_BINARY_DIR) / "test-media-assets" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Leftovers of an earlier run could turn up as extra clips, so the test starts from an empty
    // directory named after itself.
    fs::remove_all(assets);
    fs::create_directories(assets / "sounds" / "weapons");
  }
  void Write(const fs::path& relative, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // an Engine reads them.
    std::ofstream(assets / "sounds" / relative, std::ios::binary) << bytes;
  }
  EngineConfig Config() const {
    EngineConfig config;
    config.assetsDir = assets;
    return config;
  }
  fs::path assets;
};

TEST_F(ClipLibraryTest, LengthComesFromTheWavHeaderThenFromTheDataFile) {
  // 44100 frames of 4 bytes make 176400 bytes a second, so 264600 bytes last 1.5 s.
  Write("weapons/rifle.wav", Wav(2, 44100, 16, 44100 * 4 * 3 / 2));  // 1.5 s
  Write("click.wav", Wav(1, 22000, 8, 22000 / 4));                   // 0.25 s
  // Only music depends on its entry here: click has a file as well, and bad has a string where a
  // number belongs.
  Write("clips.json", R"({"music": 120.5, "click": 9, "bad": "long"})");
  Engine engine(Config());
  ClipLibrary& clips = engine.Service<VoiceMixer>().clips();

  const SoundClip* rifle = clips.Find("weapons/rifle");
  ASSERT_NE(rifle, nullptr);
  EXPECT_DOUBLE_EQ(rifle->lengthSeconds, 1.5);
  EXPECT_EQ(rifle->sampleRate, 44100);
  EXPECT_EQ(rifle->channels, 2);
  ASSERT_NE(clips.Find("click"), nullptr);
  EXPECT_DOUBLE_EQ(clips.Find("click")->lengthSeconds, 0.25);  // the file wins over the data
  ASSERT_NE(clips.Find("music"), nullptr);
  EXPECT_DOUBLE_EQ(clips.Find("music")->lengthSeconds, 120.5);
  EXPECT_EQ(clips.Find("bad"), nullptr);
  EXPECT_TRUE(engine.log().Contains("clips.json: clip \"bad\": the length must be"));
}

TEST_F(ClipLibraryTest, BrokenWavFileIsOneLineNamingItAndFallsBackToTheData) {
  // The first twelve bytes pass as RIFF/WAVE, so reading gets as far as looking for chunks and
  // finds no format chunk.
  Write("broken.wav", "RIFF....WAVEjunk");
  Write("clips.json", R"({"broken": 2})");
  Engine engine(Config());
  ClipLibrary& clips = engine.Service<VoiceMixer>().clips();
  ASSERT_NE(clips.Find("broken"), nullptr);
  EXPECT_DOUBLE_EQ(clips.Find("broken")->lengthSeconds, 2.0);
  EXPECT_EQ(engine.log().Count("broken.wav: there is no format chunk", "audio"), 1);
}

TEST_F(ClipLibraryTest, UnreadableDataFileIsOneLineAndNoClips) {
  Write("clips.json", "[1, 2");
  Engine engine(Config());
  EXPECT_EQ(engine.Service<VoiceMixer>().clips().Find("anything"), nullptr);
  EXPECT_TRUE(engine.log().Contains("clips.json: expected a JSON object"));
}

struct BadWavCase {
  std::string bytes;
  std::string expected;
};

TEST(WavHeaderTest, RejectsFilesThatAreNotReadableWaveFiles) {
  const fs::path dir = fs::path(QM_BINARY_DIR) / "test-media-assets" / "wav";
  fs::create_directories(dir);
  std::string dataFirst = "RIFF";
  PutU32(dataFirst, 12);
  dataFirst += "WAVEdata";
  PutU32(dataFirst, 0);
  // Wav() puts 12 bytes of RIFF header and 24 of format chunk in front, so cutting at 36 leaves a
  // valid format and nothing after it.
  const BadWavCase cases[] = {
      {"", "not a RIFF/WAVE file"},
      {"RIFF\x04\0\0\0AVI ", "not a RIFF/WAVE file"},
      {dataFirst, "the data chunk comes before the format chunk"},
      {Wav(0, 44100, 16, 4), "the format chunk is invalid"},
      {Wav(1, 8000, 16, 16000).substr(0, 36), "there is no data chunk"},
  };
  for (const BadWavCase& c : cases) {
    SCOPED_TRACE(c.expected);
    std::ofstream(dir / "bad.wav", std::ios::binary) << c.bytes;
    WavHeader header;
    std::string error;
    EXPECT_FALSE(WavHeader::Read(dir / "bad.wav", header, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  WavHeader header;
  std::string error;
  EXPECT_FALSE(WavHeader::Read(dir / "missing.wav", header, error));
  EXPECT_EQ(error, "cannot open the file");
}

}  // namespace
}  // namespace qm::engine

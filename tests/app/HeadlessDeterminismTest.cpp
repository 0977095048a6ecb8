// A headless campaign run is a pure function of its command line: the same level, length and
// seed give the same state dump, byte for byte, whatever the data folder is called.
#include <gtest/gtest.h>

#include <string>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;

TEST(HeadlessDeterminismTest, TwentySecondsOfLevelOneWithSeedSevenDumpTheSameBytesTwice) {
  TempFolder folder;
  std::string dumps[2];
  std::string summaries[2];
  for (int run = 0; run < 2; ++run) {
    const auto dump = folder / ("dump" + std::to_string(run) + ".json");
    const ProcessResult result = RunQuellmark(
        {"--headless", "--level", "1", "--seconds", "20", "--seed", "7", "--data-dir",
         (folder / ("data" + std::to_string(run))).string(), "--dump-state", dump.string()},
        folder.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    dumps[run] = ReadFile(dump);
    summaries[run] = result.out;
  }
  ASSERT_FALSE(dumps[0].empty());
  EXPECT_NE(dumps[0].find("\"GamePlay\""), std::string::npos);
  EXPECT_TRUE(dumps[0] == dumps[1]) << "the two dumps differ";
  EXPECT_EQ(summaries[0], summaries[1]);
  EXPECT_NE(summaries[0].find("result=running level=1"), std::string::npos) << summaries[0];
}

}  // namespace
}  // namespace qm::app::testing

// The cache file is written beside its place and renamed in. Test programs run side by side
// share one build tree's cache, so another process's half-written file must never be taken
// for ours, nor ours left behind.
#include "engine/nav/NavMeshCache.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qm::engine::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr std::uint64_t KEY = 0x5eedu;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class NavMeshCacheTest : public ::testing::Test {
 protected:
  fs::path directory;
  fs::path file;
  void SetUp() override {
    directory = fs::temp_directory_path() / ("qm-nav-cache-" + std::to_string(::getpid()));
    fs::remove_all(directory);
    file = NavMeshCache::FileFor(directory, KEY);
  }
  void TearDown() override { fs::remove_all(directory); }

  // Files in the folder other than the cache file itself.
  std::vector<fs::path> Others() const {
    std::vector<fs::path> others;
    for (const auto& entry : fs::directory_iterator(directory))
      if (entry.path() != file) others.push_back(entry.path());
    return others;
  }
};

TEST_F(NavMeshCacheTest, AWrittenTileReadsBackAndLeavesNoTemporaryFile) {
  const Bytes tile = {1, 2, 3, 4, 5, 6, 7, 8};
  std::string error;
  ASSERT_TRUE(NavMeshCache::Write(file, KEY, tile, error)) << error;
  ASSERT_TRUE(NavMeshCache::Write(file, KEY, tile, error)) << error;
  Bytes read;
  ASSERT_TRUE(NavMeshCache::Read(file, KEY, read, error)) << error;
  EXPECT_EQ(read, tile);
  EXPECT_TRUE(Others().empty());
}

TEST_F(NavMeshCacheTest, AnotherWritersHalfWrittenFileDoesNotDisturbAWrite) {
  fs::create_directories(directory);
  // What another process might be writing at this moment, under the names a writer could use.
  fs::path plainPart = file, otherPart = file;
  plainPart += ".part";
  otherPart += ".0-0.part";
  for (const fs::path& part : {plainPart, otherPart})
    std::ofstream(part) << "half a file";

  const Bytes tile = {9, 8, 7, 6, 5};
  std::string error;
  ASSERT_TRUE(NavMeshCache::Write(file, KEY, tile, error)) << error;
  Bytes read;
  ASSERT_TRUE(NavMeshCache::Read(file, KEY, read, error)) << error;
  EXPECT_EQ(read, tile);
  EXPECT_EQ(ReadText(plainPart), "half a file") << "another writer's file was written over";
  EXPECT_EQ(ReadText(otherPart), "half a file") << "another writer's file was written over";
  EXPECT_EQ(Others().size(), 2u);
}

}  // namespace
}  // namespace qm::engine::testing

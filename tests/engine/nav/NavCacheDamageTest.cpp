// A damaged navigation cache costs one bake and one warning, never a crash: the bytes Detour
// would trust are checked first (a checksum over the tile, then every count and index).
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

#include "NavFixture.h"

namespace qm::engine::testing {
namespace {

using Bytes = std::vector<unsigned char>;

// The cache file: a 40-byte header (magic, format, layout, key, size, checksum), then the tile.
constexpr std::size_t HEADER_BYTES = 40;
constexpr std::size_t SIZE_AT = 24;
constexpr std::size_t CHECKSUM_AT = 32;

Bytes ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}
// Seals a changed tile with a fresh checksum, as a modder's tool would: only the tile check
// stands between these bytes and Detour.
void Reseal(Bytes& file) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = HEADER_BYTES; i < file.size(); ++i)
    hash = (hash ^ file[i]) * 0x100000001b3ull;
  std::memcpy(file.data() + CHECKSUM_AT, &hash, sizeof hash);
}
void PutInt(Bytes& file, std::size_t tileOffset, std::int32_t value) {
  std::memcpy(file.data() + HEADER_BYTES + tileOffset, &value, sizeof value);
}

void PutFloat(Bytes& file, std::size_t tileOffset, float value) {
  std::memcpy(file.data() + HEADER_BYTES + tileOffset, &value, sizeof value);
}
float GetFloat(const Bytes& file, std::size_t tileOffset) {
  float value;
  std::memcpy(&value, file.data() + HEADER_BYTES + tileOffset, sizeof value);
  return value;
}
// Where the tile header keeps its bounds: bmin x, y, z, then bmax x, y, z.
constexpr std::size_t BMIN_AT = 72, BMAX_AT = 84;

class NavCacheDamageTest : public NavTest {
 protected:
  NavSurface* surface = nullptr;
  Bytes good;
  void SetUp() override {
    SceneObject& level = MakeLevel("Level");
    AddBox(level, {3, 0.5f, 0}, {1, 1, 6});
    surface = level.Get<NavSurface>();
    ASSERT_TRUE(surface->EnsureBuilt());
    good = ReadBytes(surface->cacheFile());
    ASSERT_GT(good.size(), HEADER_BYTES + 100);
  }
  // The damaged file is refused, deleted and baked again, with one warning naming it.
  void ExpectRebakedFrom(const Bytes& damaged) {
    WriteBytes(surface->cacheFile(), damaged);
    engine.log().Clear();
    ASSERT_TRUE(surface->Rebuild());
    EXPECT_FALSE(surface->loadedFromCache());
    EXPECT_EQ(engine.log().Count(surface->cacheFile().string(), "nav"), 1);
    EXPECT_EQ(ReadBytes(surface->cacheFile()), good) << "the bake wrote a good file again";
    EXPECT_TRUE(surface->FindPath({0, 0, -4}, {0, 0, 4}).status == NavStatus::Complete);
  }
};

TEST_F(NavCacheDamageTest, EachKindOfDamageIsRefusedDeletedAndBakedAgain) {
  struct Case {
    const char* name;
    void (*damage)(Bytes&);
  };
  const Case cases[] = {
      {"a flipped byte in the tile", [](Bytes& f) { f[HEADER_BYTES + 200] ^= 0x5a; }},
      {"an older cache layout", [](Bytes& f) { f[12] = 1; }},
      {"a polygon count that overruns the tile, resealed",
       [](Bytes& f) {
         PutInt(f, 24, 0x10000);
         Reseal(f);
       }},
      {"no room for links, resealed",
       [](Bytes& f) {
         PutInt(f, 32, 0);
         Reseal(f);
       }},
      {"a cut tile", [](Bytes& f) { f.resize(f.size() - 50); }},
      // Found by fuzzing: a query on a tile a micrometre wide walked billions of grid cells.
      {"a tile a micrometre across, resealed",
       [](Bytes& f) {
         PutFloat(f, BMAX_AT, GetFloat(f, BMIN_AT) + 1e-6f);
         Reseal(f);
       }},
      {"bounds that are not a number, resealed",
       [](Bytes& f) {
         PutFloat(f, BMIN_AT + 4, std::nanf(""));
         Reseal(f);
       }},
      {"a vertex that is not a number, resealed",
       [](Bytes& f) {
         PutFloat(f, 100, std::numeric_limits<float>::infinity());
         Reseal(f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes damaged = good;
    c.damage(damaged);
    ExpectRebakedFrom(damaged);
  }
}

// Found by fuzzing: a tile whose off-mesh link sits on ground polygons that have no detail
// meshes crashed inside Detour's init. A tile must be laid out as Detour's builder lays it out.
TEST_F(NavCacheDamageTest, ATileLaidOutOtherwiseThanDetoursBuilderDoesIsRefused) {
  const Bytes tile = ReadBytes(std::filesystem::path(QM_TEST_DATA_DIR) /
                               "nav/off-mesh-link-on-polygons-without-detail.tile");
  ASSERT_FALSE(tile.empty());
  Bytes damaged(good.begin(), good.begin() + HEADER_BYTES);
  damaged.insert(damaged.end(), tile.begin(), tile.end());
  const std::uint64_t size = tile.size();
  std::memcpy(damaged.data() + SIZE_AT, &size, sizeof size);
  Reseal(damaged);
  ExpectRebakedFrom(damaged);
}

TEST_F(NavCacheDamageTest, HundredsOfResealedRandomCorruptionsNeverReachDetourUnchecked) {
  // Each run changes one to four bytes of the tile and reseals it; under the sanitizers any
  // write or read outside the tile would stop the test.
  std::mt19937 random(29);
  for (int run = 0; run < 300; ++run) {
    Bytes damaged = good;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
      const std::size_t at = HEADER_BYTES + random() % (good.size() - HEADER_BYTES);
      damaged[at] = static_cast<unsigned char>(random());
    }
    Reseal(damaged);
    WriteBytes(surface->cacheFile(), damaged);
    ASSERT_TRUE(surface->Rebuild()) << "run " << run;
    surface->FindPath({0, 0, -4}, {0, 0, 4});
    surface->NearestPoint({1, 0, 1}, 2);
  }
}

}  // namespace
}  // namespace qm::engine::testing

namespace qm::engine::testing {
namespace {

// The system's temp folder is shared by every user of the machine: the last-resort cache there
// is the user's own folder, so no other user's meshes are read and none of ours are shared.
TEST(NavCacheFolderTest, TheTempFolderCacheIsOneFolderPerUser) {
  const std::filesystem::path folder = Navigation::TempCacheDirectory("quellmark");
  EXPECT_EQ(folder.parent_path(), std::filesystem::temp_directory_path());
  EXPECT_EQ(folder.filename().string(), "quellmark-nav-cache-" + std::to_string(getuid()));
}

}  // namespace
}  // namespace qm::engine::testing

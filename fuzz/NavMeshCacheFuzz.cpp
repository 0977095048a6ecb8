// Baked navigation meshes read back from the cache folder. An input that starts like a cache
// file is the whole file; any other input is taken as the tile, written with a true header and
// checksum, so the fuzzer reaches the tile check and Detour behind it.
#include <cstring>

#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavSurfaceImpl.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr std::uint64_t KEY = 0x5155454c4c4d524bull;
constexpr char MAGIC[8] = {'Q', 'M', 'N', 'A', 'V', 'M', 'S', 'H'};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using qm::engine::NavMeshCache;
  qm::fuzz::SilenceLog();
  const auto file = qm::fuzz::WorkFolder() / "navcache" / NavMeshCache::FileFor({}, KEY);
  std::string error;
  if (size >= sizeof(MAGIC) && std::memcmp(data, MAGIC, sizeof(MAGIC)) == 0) {
    qm::fuzz::WriteInput(file.lexically_relative(qm::fuzz::WorkFolder()), data, size);
  } else if (!NavMeshCache::Write(file, KEY, {data, data + size}, error)) {
    return 0;
  }
  std::vector<unsigned char> tile;
  if (!NavMeshCache::Read(file, KEY, tile, error)) return 0;
  qm::engine::nav_detail::SurfaceImpl mesh;
  if (!mesh.Load(tile, error)) return 0;
  mesh.Snap({0, 0, 0}, {2, 4, 2});
  mesh.Crowd(8, 0.6f);
  return 0;
}

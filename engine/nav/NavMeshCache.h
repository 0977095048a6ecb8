#pragma once
// Baked navigation meshes on disk, one file per cache key ("nav-<key>.bin"), so a level whose
// geometry and settings have not changed loads its mesh instead of baking it again. The file
// is a small header (magic, format, key, size) and the tile bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::engine {

class NavMeshCache {
 public:
  static std::filesystem::path FileFor(const std::filesystem::path& directory, std::uint64_t key);
  // False when the file is missing (silently) or unusable (error says why).
  static bool Read(const std::filesystem::path& file, std::uint64_t key,
                   std::vector<unsigned char>& tileData, std::string& error);
  static bool Write(const std::filesystem::path& file, std::uint64_t key,
                    const std::vector<unsigned char>& tileData, std::string& error);
};

}  // namespace qm::engine

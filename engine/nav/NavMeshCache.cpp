/*
 * Stores a baked tile as a fixed header followed by the raw tile bytes, and hands it back only
 * when header, length and checksum all agree. Write fills the header from the same constants Read
 * compares against, so the two must change together. Error texts are phrased to follow a file
 * name, as in "nav-….bin is cut short". The only state kept between calls is a counter that keeps
 * temporary names apart.
 */
#include "engine/nav/NavMeshCache.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/core.h>

#include "engine/nav/NavMeshBuilder.h"

namespace qm::engine {

namespace {

// Eight characters with no terminating zero, so it must be compared by size and not as a string.
constexpr char MAGIC[8] = {'Q', 'M', 'N', 'A', 'V', 'M', 'S', 'H'};
// Larger tiles than this are taken for a damaged file.
constexpr std::uint64_t MAX_TILE_BYTES = 512ull * 1024 * 1024;

// The layout of the file around the tile; version 2 added the checksum.
constexpr std::uint32_t CACHE_LAYOUT = 2;

// Written and read as raw memory, so field order, sizes and the machine's byte order are part of
// the file format. Any change here needs a new CACHE_LAYOUT, and layout itself should keep its
// offset so that Read can still recognise other layouts.
struct FileHeader {
  char magic[8];
  std::uint32_t version;  // NavMeshBuilder::FORMAT_VERSION
  std::uint32_t layout;   // CACHE_LAYOUT
  std::uint64_t key;
  std::uint64_t size;
  std::uint64_t checksum;  // of the tile bytes
};

// FNV-1a, 64 bits: any flipped or changed byte of the tile shows.
std::uint64_t Checksum(const std::vector<unsigned char>& bytes) {
  // An empty input returns this starting value unchanged.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char byte : bytes)
    hash = (hash ^ byte) * 0x100000001b3ull;
  return hash;
}

}  // namespace

// The key is padded to 16 hex digits, so names have equal length: key 0x2a gives
// nav-000000000000002a.bin.
std::filesystem::path NavMeshCache::FileFor(const std::filesystem::path& directory,
                                            std::uint64_t key) {
  return directory / fmt::format("nav-{:016x}.bin", key);
}

// A false result with an empty error means there is simply no file; NavSurface::Rebuild relies on
// that to tell a plain miss from a file it should delete.
bool NavMeshCache::Read(const std::filesystem::path& file, std::uint64_t key,
                        std::vector<unsigned char>& tileData, std::string& error) {
  error.clear();
  std::error_code ec;
  // With an error code passed in, exists does not throw; a lookup that fails counts as a missing
  // file.
  if (!std::filesystem::exists(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  FileHeader header{};
  in.read(reinterpret_cast<char*>(&header), sizeof(header));
  // A file shorter than the header fails the read and ends up here too.
  if (!in || std::memcmp(header.magic, MAGIC, sizeof(MAGIC)) != 0) {
    error = "is not a navigation mesh cache file";
    return false;
  }
  // Tested before the other fields, since their meaning depends on the layout.
  if (header.layout != CACHE_LAYOUT) {
    error = fmt::format("has cache layout {}, expected {}", header.layout, CACHE_LAYOUT);
    return false;
  }
  if (header.version != NavMeshBuilder::FORMAT_VERSION || header.key != key) {
    error = fmt::format("has format {} and key {:016x}, expected {} and {:016x}", header.version,
                        header.key, NavMeshBuilder::FORMAT_VERSION, key);
    return false;
  }
  // The size is bounded before the resize below, so a damaged header cannot ask for an enormous
  // allocation.
  if (header.size == 0 || header.size > MAX_TILE_BYTES) {
    error = fmt::format("claims a tile of {} bytes", header.size);
    return false;
  }
  tileData.resize(header.size);
  in.read(reinterpret_cast<char*>(tileData.data()), static_cast<std::streamsize>(header.size));
  // gcount gives the bytes that really arrived; anything in the file after the tile is not looked
  // at.
  if (in.gcount() != static_cast<std::streamsize>(header.size)) {
    error = fmt::format("is cut short ({} of {} bytes)", in.gcount(), header.size);
    tileData.clear();
    return false;
  }
  if (Checksum(tileData) != header.checksum) {
    error = "does not match its checksum";
    tileData.clear();
    return false;
  }
  return true;
}

bool NavMeshCache::Write(const std::filesystem::path& file, std::uint64_t key,
                         const std::vector<unsigned char>& tileData, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // The code is tested and not the return value, because create_directories also returns false
  // when the folder already exists.
  if (ec) {
    error = fmt::format("cannot create the folder: {}", ec.message());
    return false;
  }
  // Written beside, then renamed: a reader never sees half a file. Test programs run side by
  // side share one build tree's cache, so each process and call writes its own temporary file
  // and the last rename wins whole.
  static std::atomic<unsigned> writes{0};
  // Keeping the temporary file in the target's own folder keeps the rename within one file system,
  // where it replaces the target in a single step.
  std::filesystem::path temporary = file;
  temporary += fmt::format(".{}-{}.part", static_cast<long>(::getpid()), writes++);
  {
    // The enclosing block ends the stream's life, so the file is closed before it is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot be written";
      return false;
    }
    FileHeader header{};
    std::memcpy(header.magic, MAGIC, sizeof(MAGIC));
    header.version = NavMeshBuilder::FORMAT_VERSION;
    header.layout = CACHE_LAYOUT;
    header.key = key;
    header.size = tileData.size();
    header.checksum = Checksum(tileData);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(tileData.data()),
              static_cast<std::streamsize>(tileData.size()));
    if (!out) {
      error = "could not be written in full";
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = fmt::format("cannot be renamed into place: {}", ec.message());
    // The message was formatted above, so reusing ec for the clean-up does not lose the reason.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace qm::engine

#pragma once
// What the fuzz targets share. Each target is one LLVMFuzzerTestOneInput over one loader of the
// game's outside files; the bytes it is given are a file's whole content. The loaders read from
// paths, so the input is written to a file in a folder of this process's own, made in memory
// (/dev/shm, else the temp folder) at start and removed when the process ends.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace qm::fuzz {

// This process's own folder (qm-fuzz-XXXXXX), made on first use.
const std::filesystem::path& WorkFolder();
// Writes the input to this path under the work folder (folders made as needed) and returns it.
std::filesystem::path WriteInput(const std::filesystem::path& relative, const std::uint8_t* data,
                                 std::size_t size);
// The game's data as it ships: $QUELLMARK_ASSETS, else the source tree's assets/.
std::filesystem::path ShippedAssets();
// A copy of the shipped assets folder under the work folder whose subfolders link to the real
// ones, except `ownFolder` (e.g. "templates"), which is a real copy the target may write into.
// Made once per process.
const std::filesystem::path& AssetsWithOwn(const std::filesystem::path& ownFolder);
// Silences the engine's console: a refusal a line, millions of times, would be most of the run.
void SilenceLog();

}  // namespace qm::fuzz

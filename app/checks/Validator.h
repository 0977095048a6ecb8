#pragma once
// `quellmark --validate`: reads every data file of the game (the scene list and its scenes,
// every template, animation controller, clip and sprite list, the input settings) and runs
// the registered checks (DataCheck.h) over what was read. Nothing is written: preferences stay
// in memory and navigation meshes are baked without the cache.
#include <filesystem>

namespace qm::app {

// Prints one line per problem on stderr and a closing line on stdout; returns 0 when the data
// is clean, 2 otherwise.
int RunValidation(const std::filesystem::path& assetsDir = {});

}  // namespace qm::app

#pragma once
// Detour trusts the bytes of a tile it is given: a count or an index that does not fit the data
// makes it write and read outside the buffer. Every tile read back from disk is checked here
// first, against the layout Detour reads.
#include <cstddef>
#include <string>

namespace qm::engine::nav_detail {

// True when the bytes are a single-tile mesh of this Detour version whose every count fits the
// data and every index points inside its array; else false with `error` saying what is wrong.
bool CheckTileData(const unsigned char* data, std::size_t size, std::string& error);

}  // namespace qm::engine::nav_detail

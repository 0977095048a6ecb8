#pragma once
// Reading one of the game's JSON data files: the whole text parsed without exceptions and its
// "format" checked, so every loader fails the same way, with one line naming the file.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qm::engine {

// The most a data file (scene, template, script, tuning) may hold: far above any the game ships,
// far below what would exhaust memory.
inline constexpr std::uintmax_t MAX_DATA_FILE_BYTES = 64u << 20;

// The whole text of a data file. False with `error` set ("<file>: what is wrong") when it is
// not a regular file (a folder, a device such as /dev/zero, a pipe), is larger than maxBytes, or
// cannot be read to its end: a read error is never taken for a short file.
bool ReadDataFileText(const std::filesystem::path& file, std::string& text, std::string& error,
                      std::uintmax_t maxBytes = MAX_DATA_FILE_BYTES);

// False with `error` set ("<file>: what is wrong") when the file cannot be read, is not a JSON
// object, or (when `format` is given) its "format" is not that text.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                  std::string_view format = {});

// A whole number from min to max. False for a fraction, a text or a number outside the range:
// the library's get<int>() would wrap 4294967297 to 1.
bool ReadWholeNumber(const nlohmann::json& value, std::int64_t min, std::int64_t max,
                     std::int64_t& out);
bool ReadWholeNumber(const nlohmann::json& value, int min, int max, int& out);
// A finite number a float can hold. False for anything else: a double beyond float's range
// would become infinite by an undefined conversion.
bool ReadFloatNumber(const nlohmann::json& value, float& out);
// A finite number.
bool ReadFiniteNumber(const nlohmann::json& value, double& out);

}  // namespace qm::engine

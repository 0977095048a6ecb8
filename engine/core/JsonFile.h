#pragma once
// Reading one of the game's JSON data files: the whole text parsed without exceptions and its
// "format" checked, so every loader fails the same way, with one line naming the file.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace qm::engine {

// False with `error` set ("<file>: what is wrong") when the file cannot be read, is not a JSON
// object, or (when `format` is given) its "format" is not that text.
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                  std::string_view format = {});

}  // namespace qm::engine

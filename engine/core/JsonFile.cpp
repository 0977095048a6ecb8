#include "engine/core/JsonFile.h"

#include <fmt/core.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace qm::engine {

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                  std::string_view format) {
  const auto fail = [&](const std::string& why) {
    error = fmt::format("{}: {}", file.string(), why);
    return false;
  };
  std::ifstream in(file);
  if (!in) return fail("cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  out = nlohmann::json::parse(text.str(), nullptr, false);
  if (out.is_discarded() || !out.is_object()) return fail("not valid JSON");
  if (!format.empty()) {
    const auto it = out.find("format");
    if (it == out.end() || !it->is_string() || it->get<std::string>() != format)
      return fail(fmt::format("\"format\" is not \"{}\"", format));
  }
  return true;
}

}  // namespace qm::engine

#include "engine/core/JsonFile.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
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

bool ReadWholeNumber(const nlohmann::json& value, std::int64_t min, std::int64_t max,
                     std::int64_t& out) {
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned()) {
    const std::uint64_t number = value.get<std::uint64_t>();
    if (max < 0 || number > static_cast<std::uint64_t>(max)) return false;
    if (number < static_cast<std::uint64_t>(std::max<std::int64_t>(min, 0))) return false;
    out = static_cast<std::int64_t>(number);
    return true;
  }
  const std::int64_t number = value.get<std::int64_t>();
  if (number < min || number > max) return false;
  out = number;
  return true;
}

bool ReadWholeNumber(const nlohmann::json& value, int min, int max, int& out) {
  std::int64_t number = 0;
  if (!ReadWholeNumber(value, std::int64_t{min}, std::int64_t{max}, number)) return false;
  out = static_cast<int>(number);
  return true;
}

bool ReadFiniteNumber(const nlohmann::json& value, double& out) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  if (!std::isfinite(number)) return false;
  out = number;
  return true;
}

bool ReadFloatNumber(const nlohmann::json& value, float& out) {
  double number = 0;
  if (!ReadFiniteNumber(value, number)) return false;
  if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(number);
  return true;
}

}  // namespace qm::engine

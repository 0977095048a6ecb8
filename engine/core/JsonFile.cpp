/*
 * Reads data files and JSON numbers, refusing bad input with false instead of throwing or
 * wrapping. ReadJsonFile gets its text from ReadDataFileText, parses it, and then checks that it
 * is an object of the expected format. The number readers build on one another and leave out
 * unchanged when they refuse a value.
 */
#include "engine/core/JsonFile.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

namespace qm::engine {

bool ReadDataFileText(const std::filesystem::path& file, std::string& text, std::string& error,
                      std::uintmax_t maxBytes) {
  const auto fail = [&](const std::string& why) {
    error = fmt::format("{}: {}", file.string(), why);
    return false;
  };
  // Opened without waiting, so a pipe with no writer does not hang the open; the checks below
  // refuse it anyway.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) return fail("cannot open the file");
  if (fd < 0) return fail(fmt::format("cannot open the file: {}", std::strerror(errno)));
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat info {};
  // Asks about the open descriptor, not the path, so the answer is about the very file that is
  // read.
  if (fstat(fd, &info) != 0) return fail(fmt::format("cannot be read: {}", std::strerror(errno)));
  if (S_ISDIR(info.st_mode)) return fail("is a folder, not a file");
  if (!S_ISREG(info.st_mode)) return fail("is not a regular file (a device or a pipe)");
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > maxBytes)
    return fail(
        fmt::format("holds {} bytes, more than the {} a data file may hold", size, maxBytes));
  text.assign(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  // One read may return fewer bytes than asked, so the loop goes on from got. Bytes added to the
  // file after its size was taken are not read.
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(fmt::format("cannot be read: {}", std::strerror(errno)));
    if (n == 0) break;  // shortened while being read: take what is there
    got += static_cast<std::size_t>(n);
  }
  // Cuts off the zeros left over when the file turned out shorter.
  text.resize(got);
  return true;
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                  std::string_view format) {
  const auto fail = [&](const std::string& why) {
    error = fmt::format("{}: {}", file.string(), why);
    return false;
  };
  std::string text;
  if (!ReadDataFileText(file, text, error)) return false;
  // With exceptions turned off, a syntax error yields a discarded value, tested next. out is
  // overwritten even when the call fails.
  out = nlohmann::json::parse(text, nullptr, false);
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
  // Unsigned values are compared as unsigned: with a range of -5 to 10, 18446744073709551615 would
  // turn into -1 as a signed number and pass. A negative min is raised to 0 first, since casting
  // it would make it huge.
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
  // The value already lies between two ints, so the cast loses nothing.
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
  // Checked before the cast, because converting a double beyond the float range is undefined
  // behaviour. Values within it are rounded to a float.
  if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(number);
  return true;
}

}  // namespace qm::engine

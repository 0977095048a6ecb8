/*
 * Builds a one-line text report of key=value pairs. Providers register under unique names in a
 * table shared by the whole program; Collect calls them in name order, and they append fields
 * through Add. Line then joins the fields in the order they were added, quoting values where
 * needed.
 */
#include "engine/core/RunSummary.h"

#include <fmt/core.h>

#include <exception>
#include <map>

#include "engine/base/Log.h"

namespace qm::engine {
namespace {

constexpr std::string_view LOG_CATEGORY = "summary";

// Built on first use, so registrations from other files' static initialisers find it ready.
std::map<std::string, RunSummary::Provider, std::less<>>& Providers() {
  static std::map<std::string, RunSummary::Provider, std::less<>> providers;
  return providers;
}

bool NeedsQuotes(std::string_view value) {
  if (value.empty()) return true;
  for (char c : value) {
    if (c == ' ' || c == '"' || c == '=' || c == '\t' || c == '\n' || c == '\\') return true;
  }
  return false;
}

// Turns a "b" into "a \"b\"". A line break becomes a space, which keeps the report on one line.
std::string Quoted(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"' || c == '\\') out += '\\';
    out += c == '\n' ? ' ' : c;
  }
  return out + "\"";
}

}  // namespace

bool RunSummary::RegisterProvider(std::string name, Provider provider) {
  if (name.empty() || !provider) {
    Log::Error(LOG_CATEGORY, "summary provider '{}' needs a name and a function", name);
    return false;
  }
  // The first registration wins. The name is copied, not moved, because the error message still
  // needs it.
  if (!Providers().emplace(name, std::move(provider)).second) {
    Log::Error(LOG_CATEGORY, "summary provider '{}' is registered twice", name);
    return false;
  }
  return true;
}

void RunSummary::Add(std::string key, std::string value) {
  fields_.emplace_back(std::move(key), std::move(value));
}

void RunSummary::Add(std::string key, std::int64_t value) {
  Add(std::move(key), fmt::format("{}", value));
}

// Fixed at three decimals: 2 is written as 2.000 and 0.12345 as 0.123.
void RunSummary::Add(std::string key, double value) {
  Add(std::move(key), fmt::format("{:.3f}", value));
}

void RunSummary::Collect(Engine& engine) {
  for (const auto& [name, provider] : Providers()) {
    try {
      provider(engine, *this);
    } catch (const std::exception& e) {
      // Fields the provider added before it threw stay in the summary, and the remaining providers
      // still run.
      Log::Error(LOG_CATEGORY, "summary provider '{}' failed: {}", name, e.what());
    }
  }
}

// Keys are written as they are, so they should contain no spaces or equals signs. Without fields
// the result is just the word summary.
std::string RunSummary::Line() const {
  std::string line = "summary";
  for (const auto& [key, value] : fields_)
    line += fmt::format(" {}={}", key, NeedsQuotes(value) ? Quoted(value) : value);
  return line;
}

}  // namespace qm::engine

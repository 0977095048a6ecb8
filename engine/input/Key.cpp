/*
 * Maps keys to names and back through one table indexed by the enum value. KeyName indexes it
 * directly, KeyFromName searches it, and FieldEnumNames exposes it whole, so a new key needs its
 * name at the matching position.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace qm::engine {
namespace {

constexpr std::array<std::string_view, static_cast<int>(Key::Count)> KEY_NAMES = {
    "None",    "A",        "B",     "C",         "D",          "E",           "F",
    "G",       "H",        "I",     "J",         "K",          "L",           "M",
    "N",       "O",        "P",     "Q",         "R",          "S",           "T",
    "U",       "V",        "W",     "X",         "Y",          "Z",           "0",
    "1",       "2",        "3",     "4",         "5",          "6",           "7",
    "8",       "9",        "Space", "Enter",     "Escape",     "Tab",         "Backspace",
    "Delete",  "Insert",   "Home",  "End",       "PageUp",     "PageDown",    "Up",
    "Down",    "Left",     "Right", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "F1",    "F2",        "F3",         "F4",          "F5",
    "F6",      "F7",       "F8",    "F9",        "F10",        "F11",         "F12",
    "Minus",   "Equals",   "Comma", "Period",    "Slash",      "Backquote"};
// Every key has its name at its own index (a missing name would shift the ones after it).
static_assert(KEY_NAMES[static_cast<int>(Key::Num0)] == "0");
static_assert(KEY_NAMES[static_cast<int>(Key::F12)] == "F12");
// The array size is fixed by Key::Count, so a forgotten name leaves an empty last element and
// fails here.
static_assert(KEY_NAMES[static_cast<int>(Key::Count) - 1] == "Backquote");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char may hold, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::span<const std::string_view> FieldEnumNames(Key) {
  return KEY_NAMES;
}

std::string_view KeyName(Key key) {
  const int index = static_cast<int>(key);
  // Key::Count and values cast from outside the enum read as "None" instead of indexing past the
  // table.
  return index >= 0 && index < static_cast<int>(Key::Count) ? KEY_NAMES[index] : "None";
}

Key KeyFromName(std::string_view name) {
  // Starts after "None", so that name takes the same path as an unknown one. "space" matches at
  // index 37, which is Key::Space.
  for (std::size_t i = 1; i < KEY_NAMES.size(); ++i) {
    if (SameIgnoringCase(KEY_NAMES[i], name)) return static_cast<Key>(i);
  }
  return Key::None;
}

}  // namespace qm::engine

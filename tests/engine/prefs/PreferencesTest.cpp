// Behaviour every preference backend shares, run on each: the same table of cases on the memory
// store and on the SQLite store, where each case is checked again after closing and reopening.
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

namespace qm::engine {
namespace {

// The overloads pick the type from the default, and a double literal is not ambiguous.
template <class Default>
using GetResult = decltype(std::declval<const Preferences&>().Get("k", std::declval<Default>()));
// These checks run at compile time: an overload that became ambiguous or changed its result type
// would stop the build.
static_assert(std::is_same_v<GetResult<int>, int>);
// A bool default gives an int back, so a caller who stores a flag reads it as a number.
static_assert(std::is_same_v<GetResult<bool>, int>);
static_assert(std::is_same_v<GetResult<float>, float>);
// A double default is narrowed to float, so Get("digits", 1.5) returns 1.5f.
static_assert(std::is_same_v<GetResult<double>, float>);
static_assert(std::is_same_v<GetResult<const char*>, std::string>);
// A string literal is an array, not a pointer, so it gets a check of its own.
static_assert(std::is_same_v<GetResult<const char (&)[2]>, std::string>);
static_assert(std::is_same_v<GetResult<std::string>, std::string>);
static_assert(std::is_same_v<GetResult<std::string_view>, std::string>);

// Each backend offers the same two names, prefs and Reopen(), and the typed tests use nothing else
// of it.
struct MemoryBackend {
  std::unique_ptr<Preferences> prefs = std::make_unique<MemoryPreferences>();
  // The memory store has no file: its values last as long as the object.
  Preferences& Reopen() { return *prefs; }
};

struct SqliteBackend {
  // The folder is declared before the store on purpose. Members are built in this order, so the
  // path exists when Open runs, and they are destroyed in reverse, so the store closes its file
  // before the folder object goes.
  test::TempFolder folder;
  std::unique_ptr<Preferences> prefs = SqlitePreferences::Open(folder / "preferences.db");
  Preferences& Reopen() {
    // The old store is closed before the new one opens. A plain assignment would open the second
    // store while the first still held the file, and nothing would prove that the values survive a
    // close. References from before the call are stale afterwards.
    prefs.reset();
    prefs = SqlitePreferences::Open(folder / "preferences.db");
    return *prefs;
  }
};

class BackendNames {
 public:
  // GoogleTest passes the index of the type, which is not needed here; the returned name becomes
  // part of the test's name.
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
  }
};

template <class Backend>
class PreferencesTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for every test, so the tests do not see each other's stores.
  Backend backend;
};
using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PreferencesTest, Backends, BackendNames);

// The three builders fill the value field that belongs to the type and leave the others zero or
// empty. ExpectState compares only the field of the wanted type.
PreferenceEntry IntEntry(std::string key, int value) {
  return {std::move(key), PreferenceType::Int, value, 0, ""};
}
PreferenceEntry FloatEntry(std::string key, float value) {
  return {std::move(key), PreferenceType::Float, 0, value, ""};
}
PreferenceEntry StringEntry(std::string key, std::string value) {
  return {std::move(key), PreferenceType::String, 0, 0, std::move(value)};
}

// A case is a list of writes plus the full state they must leave. Because expected is the whole
// store, a stray extra key fails the case as surely as a missing one.
struct Case {
  const char* name;
  std::function<void(Preferences&)> act;
  std::vector<PreferenceEntry> expected;  // the whole store afterwards, sorted by key
  std::vector<std::string> absent;        // keys that must read as missing
};

// NaN is unequal even to itself, so this value can only be checked through Bits.
const float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();
const std::string SQL_KEY = "'; DROP TABLE preferences; --";
const std::string SQL_VALUE = "x'); DELETE FROM preferences WHERE ('1' = '1";
// The explicit length keeps the bytes after the NUL; the plain constructor would stop at it and
// leave the key "a". The case that uses this key lists "a" as absent for that reason.
const std::string BINARY_KEY("a\0b", 3);
const std::string BINARY_VALUE("line\nnul\0\xff end", 15);

std::vector<Case> Cases() {
  return {
      {"nothing stored reads every default", [](Preferences&) {}, {}, {"lives", ""}},
      {"an int reads back",
       [](Preferences& p) { p.SetInt("lives", 3); },
       {IntEntry("lives", 3)},
       {}},
      {"a float reads back exactly",
       [](Preferences& p) { p.SetFloat("volume", 0.35f); },
       {FloatEntry("volume", 0.35f)},
       {}},
      {"a string reads back",
       [](Preferences& p) { p.SetString("name", "Ada"); },
       {StringEntry("name", "Ada")},
       {}},
      {"an empty string is a stored value",
       [](Preferences& p) { p.SetString("name", ""); },
       {StringEntry("name", "")},
       {}},
      {"int limits are kept",
       [](Preferences& p) {
         p.SetInt("max", std::numeric_limits<int>::max());
         p.SetInt("min", std::numeric_limits<int>::min());
       },
       {IntEntry("max", std::numeric_limits<int>::max()),
        IntEntry("min", std::numeric_limits<int>::min())},
       {}},
      {"float extremes are kept bit for bit",
       [](Preferences& p) {
         // These values are the ones that ordinary comparison or rounding would blur: -0.0f equals
         // 0.0f under ==, and the smallest denormal turns into 0 if it is flushed.
         p.SetFloat("big", -std::numeric_limits<float>::max());
         p.SetFloat("inf", std::numeric_limits<float>::infinity());
         p.SetFloat("nan", NAN_VALUE);
         p.SetFloat("negzero", -0.0f);
         p.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
       },
       {FloatEntry("big", -std::numeric_limits<float>::max()),
        FloatEntry("inf", std::numeric_limits<float>::infinity()), FloatEntry("nan", NAN_VALUE),
        FloatEntry("negzero", -0.0f), FloatEntry("tiny", std::numeric_limits<float>::denorm_min())},
       {}},
      {"a later set replaces the value",
       [](Preferences& p) {
         p.SetInt("lives", 3);
         p.SetInt("lives", 5);
       },
       {IntEntry("lives", 5)},
       {}},
      {"a set of another type replaces the type",
       [](Preferences& p) {
         // One key holds one value whatever its type, so the int must be gone: after this case
         // GetInt("lives") has to return the caller's default.
         p.SetInt("lives", 3);
         p.SetString("lives", "three");
       },
       {StringEntry("lives", "three")},
       {}},
      {"erase removes only its key",
       [](Preferences& p) {
         p.SetInt("a", 1);
         p.SetFloat("b", 2);
         p.Erase("a");
       },
       {FloatEntry("b", 2)},
       {"a"}},
      {"erasing a missing key changes nothing",
       [](Preferences& p) {
         p.SetInt("a", 1);
         p.Erase("missing");
       },
       {IntEntry("a", 1)},
       {"missing"}},
      {"erase all removes every key",
       [](Preferences& p) {
         p.SetInt("a", 1);
         p.SetFloat("b", 2);
         p.SetString("c", "3");
         p.EraseAll();
       },
       {},
       {"a", "b", "c"}},
      {"a set after erase all is kept",
       [](Preferences& p) {
         // Guards the order of operations: an erase that took effect late would also remove "b".
         p.SetInt("a", 1);
         p.EraseAll();
         p.SetInt("b", 2);
       },
       {IntEntry("b", 2)},
       {"a"}},
      {"keys are exact about case and spaces",
       [](Preferences& p) {
         // The expected order is the byte order: space (0x20), then 'K' (0x4B), then 'k' (0x6B).
         p.SetInt("Key", 1);
         p.SetInt("key", 2);
         p.SetInt(" key", 3);
       },
       {IntEntry(" key", 3), IntEntry("Key", 1), IntEntry("key", 2)},
       {"KEY", "key "}},
      {"entries come sorted by key",
       [](Preferences& p) {
         // Upper case sorts before lower case, and a key sorts before a longer key that starts
         // with it: "C", "a", "a.b", "b".
         p.SetInt("b", 1);
         p.SetInt("a.b", 2);
         p.SetInt("C", 3);
         p.SetInt("a", 4);
       },
       {IntEntry("C", 3), IntEntry("a", 4), IntEntry("a.b", 2), IntEntry("b", 1)},
       {}},
      {"an empty key is a key", [](Preferences& p) { p.SetInt("", 7); }, {IntEntry("", 7)}, {}},
      {"keys and values with SQL text are stored literally",
       [](Preferences& p) {
         // The keys hold quotes, a comment mark and "?1", which SQL reads as a parameter. The
         // table's own name must not turn up as a key.
         p.SetString(SQL_KEY, SQL_VALUE);
         p.SetInt("?1", 1);
         p.SetString("it's", "\"quoted\" 'text' %s {}");
       },
       {StringEntry(SQL_KEY, SQL_VALUE), IntEntry("?1", 1),
        StringEntry("it's", "\"quoted\" 'text' %s {}")},
       {"preferences"}},
      {"unicode and raw bytes are stored literally",
       [](Preferences& p) {
         // Bytes sort as unsigned values, so 'a' (0x61) comes before the first UTF-8 byte of the
         // other key, which is above 0x7F.
         p.SetString("名前", "Åsa ☃");
         p.SetString(BINARY_KEY, BINARY_VALUE);
       },
       {StringEntry(BINARY_KEY, BINARY_VALUE), StringEntry("名前", "Åsa ☃")},
       {"a"}},
      {"the short overloads read and write the typed values",
       [](Preferences& p) {
         p.Set("i", 4);
         // 0.25 has an exact float form, so narrowing the double loses nothing and the bit
         // comparison holds.
         p.Set("d", 0.25);
         p.Set("f", 1.5f);
         p.Set("s", "text");
         p.Set("t", std::string("more"));
         p.Set("v", std::string_view("view"));
       },
       {FloatEntry("d", 0.25f), FloatEntry("f", 1.5f), IntEntry("i", 4), StringEntry("s", "text"),
        StringEntry("t", "more"), StringEntry("v", "view")},
       {}},
      {"save keeps every value",
       [](Preferences& p) {
         p.SetInt("a", 1);
         p.Save();
         p.SetInt("b", 2);
         p.Save();
       },
       {IntEntry("a", 1), IntEntry("b", 2)},
       {}},
  };
}

// Comparing the bit patterns lets NaN match itself and tells -0.0f from 0.0f, which == can do for
// neither.
std::uint32_t Bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// Defaults that no case stores, so a read that falls back is told apart from a stored value.
constexpr int INT_DEFAULT = -12345;
// An exact binary fraction, compared by its bits like the stored floats.
constexpr float FLOAT_DEFAULT = -98.5f;
const std::string STRING_DEFAULT = "(default)";

// The store holds exactly `expected`, every typed read agrees, reads of another type than the
// stored one return the caller's default, and the absent keys read as missing.
void ExpectState(const Preferences& prefs, const Case& c) {
  const std::vector<PreferenceEntry> entries = prefs.Entries();
  // A wrong count leaves this function at once, which also keeps c.expected[i] below within its
  // range. The calling test goes on with its next check.
  ASSERT_EQ(entries.size(), c.expected.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PreferenceEntry& actual = entries[i];
    const PreferenceEntry& wanted = c.expected[i];
    SCOPED_TRACE("key '" + wanted.key + "'");
    EXPECT_EQ(actual.key, wanted.key);
    EXPECT_EQ(actual.type, wanted.type);
    EXPECT_TRUE(prefs.Has(wanted.key));
    // All three typed reads are made for every key, whatever its type: one must give the value and
    // the other two the default passed here.
    const int asInt = prefs.GetInt(wanted.key, INT_DEFAULT);
    const float asFloat = prefs.GetFloat(wanted.key, FLOAT_DEFAULT);
    const std::string asString = prefs.GetString(wanted.key, STRING_DEFAULT);
    switch (wanted.type) {
      case PreferenceType::Int:
        EXPECT_EQ(actual.intValue, wanted.intValue);
        EXPECT_EQ(asInt, wanted.intValue);
        EXPECT_EQ(Bits(asFloat), Bits(FLOAT_DEFAULT));
        EXPECT_EQ(asString, STRING_DEFAULT);
        break;
      case PreferenceType::Float:
        EXPECT_EQ(Bits(actual.floatValue), Bits(wanted.floatValue));
        EXPECT_EQ(Bits(asFloat), Bits(wanted.floatValue));
        EXPECT_EQ(asInt, INT_DEFAULT);
        EXPECT_EQ(asString, STRING_DEFAULT);
        break;
      case PreferenceType::String:
        EXPECT_EQ(actual.stringValue, wanted.stringValue);
        EXPECT_EQ(asString, wanted.stringValue);
        EXPECT_EQ(asInt, INT_DEFAULT);
        EXPECT_EQ(Bits(asFloat), Bits(FLOAT_DEFAULT));
        break;
    }
  }
  for (const std::string& key : c.absent) {
    SCOPED_TRACE("absent key '" + key + "'");
    EXPECT_FALSE(prefs.Has(key));
    // Without a default from the caller, a missing int reads as 0.
    EXPECT_EQ(prefs.GetInt(key), 0);
    EXPECT_EQ(prefs.GetInt(key, INT_DEFAULT), INT_DEFAULT);
    EXPECT_EQ(Bits(prefs.GetFloat(key, FLOAT_DEFAULT)), Bits(FLOAT_DEFAULT));
    EXPECT_EQ(prefs.GetString(key, STRING_DEFAULT), STRING_DEFAULT);
    EXPECT_EQ(prefs.Get(key, "fallback"), "fallback");
  }
}

TYPED_TEST(PreferencesTest, EveryCaseReadsBackTheSameBeforeAndAfterReopening) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The memory store keeps the previous case's values through Reopen, so EraseAll has to give
    // every case its empty start. The state is checked once on the live object and once after
    // reopening. For SQLite the second Reopen destroys the object behind prefs, so prefs must not
    // be used after it.
    Preferences& prefs = this->backend.Reopen();
    prefs.EraseAll();
    c.act(prefs);
    ExpectState(prefs, c);
    ExpectState(this->backend.Reopen(), c);
  }
}

TYPED_TEST(PreferencesTest, WrongTypeReadsReturnTheDefaultAndLeaveTheValue) {
  Preferences& prefs = *this->backend.prefs;
  prefs.SetString("digits", "5");
  prefs.SetInt("whole", 3);
  prefs.SetFloat("real", 2.0f);
  EXPECT_EQ(prefs.GetInt("digits", -1), -1);
  // The stored text "5" is not parsed as a number: the caller gets the default, narrowed to 1.5f.
  EXPECT_EQ(prefs.Get("digits", 1.5), 1.5f);
  // Numbers are not converted either: the int 3 does not read as 3.0f.
  EXPECT_EQ(prefs.GetFloat("whole", -1), -1);
  EXPECT_EQ(prefs.GetString("whole", "none"), "none");
  EXPECT_EQ(prefs.GetInt("real", -1), -1);
  EXPECT_EQ(prefs.Get("real", std::string("none")), "none");
  // The reads changed nothing.
  EXPECT_EQ(prefs.GetString("digits"), "5");
  EXPECT_EQ(prefs.Get("whole", 0), 3);
  EXPECT_EQ(prefs.Get("real", 0.0f), 2.0f);
}

}  // namespace
}  // namespace qm::engine

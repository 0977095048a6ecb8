// The include rules of the source tree, read from the #include lines of every source file:
// - the engine never includes the game (common, session, player, enemies, menus, services, app);
// - the player and the enemies never include each other;
// - of the session, the player and the enemies include only its interface (SessionEvents.h),
//   the preference keys (GamePrefs.h) and the shared game state (Globals.h);
// - no engine module reaches itself again through the modules it includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

struct Include {
  std::string file;    // relative to the source root, e.g. "player/WeaponBehaviour.cpp"
  std::string header;  // as written, e.g. "enemies/NpcAI.h"
};

const std::set<std::string> GAME_FOLDERS = {"common", "session",  "player", "enemies",
                                            "menus",  "services", "app"};
const std::set<std::string> SESSION_HEADERS_FOR_PLAYER_AND_ENEMIES = {
    "session/SessionEvents.h", "session/GamePrefs.h", "session/Globals.h"};

std::string FirstFolder(const std::string& path) {
  return path.substr(0, path.find('/'));
}

// "engine/core/Engine.h" -> "core"; "" for a path outside a module of the engine.
std::string EngineModule(const std::string& path) {
  if (FirstFolder(path) != "engine") return "";
  std::string rest = path.substr(path.find('/') + 1);
  std::size_t slash = rest.find('/');
  return slash == std::string::npos ? "" : rest.substr(0, slash);
}

// Every violation of the first three rules, one line each.
std::vector<std::string> FolderViolations(const std::vector<Include>& includes) {
  std::vector<std::string> out;
  for (const Include& inc : includes) {
    std::string from = FirstFolder(inc.file);
    std::string to = FirstFolder(inc.header);
    std::string line = inc.file + " includes " + inc.header;
    if (from == "engine" && GAME_FOLDERS.contains(to))
      out.push_back(line + ": the engine knows no game");
    if ((from == "player" && to == "enemies") || (from == "enemies" && to == "player"))
      out.push_back(line + ": the player and the enemies meet only in common/");
    if ((from == "player" || from == "enemies") && to == "session" &&
        !SESSION_HEADERS_FOR_PLAYER_AND_ENEMIES.contains(inc.header))
      out.push_back(line + ": only the session's interface, preferences and globals");
  }
  return out;
}

// The groups of engine modules that include each other round in a circle (strongly connected
// components of more than one module), each as its sorted names joined by spaces.
std::set<std::string> EngineCycles(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> uses;
  for (const Include& inc : includes) {
    std::string from = EngineModule(inc.file);
    std::string to = EngineModule(inc.header);
    if (from.empty()) continue;
    uses[from];
    if (!to.empty() && to != from) uses[from].insert(to), uses[to];
  }
  // Tarjan's algorithm.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::set<std::string> cycles;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& m) {
    index[m] = low[m] = next++;
    stack.push_back(m);
    onStack.insert(m);
    for (const std::string& n : uses[m]) {
      if (!index.contains(n)) {
        visit(n);
        low[m] = std::min(low[m], low[n]);
      } else if (onStack.contains(n)) {
        low[m] = std::min(low[m], index[n]);
      }
    }
    if (low[m] != index[m]) return;
    std::vector<std::string> group;
    std::string n;
    do {
      n = stack.back();
      stack.pop_back();
      onStack.erase(n);
      group.push_back(n);
    } while (n != m);
    if (group.size() < 2) return;
    std::sort(group.begin(), group.end());
    std::string name;
    for (const std::string& g : group)
      name += (name.empty() ? "" : " ") + g;
    cycles.insert(name);
  };
  for (const auto& [module, _] : uses)
    if (!index.contains(module)) visit(module);
  return cycles;
}

std::vector<Include> ReadIncludes(const fs::path& root) {
  static const std::regex INCLUDE(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> out;
  std::set<std::string> folders = GAME_FOLDERS;
  folders.insert("engine");
  for (const std::string& folder : folders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      std::smatch match;
      while (std::getline(in, line))
        if (std::regex_search(line, match, INCLUDE)) out.push_back({file, match[1]});
    }
  }
  return out;
}

std::string Lines(const auto& items) {
  std::string out;
  for (const std::string& item : items)
    out += "\n  " + item;
  return out;
}

TEST(IncludeRules, EachRuleCatchesTheIncludeItForbidsAndLetsTheOthersBe) {
  struct Case {
    Include include;
    bool breaksARule;
  };
  const Case cases[] = {
      {{"engine/core/Scene.h", "session/GameController.h"}, true},
      {{"engine/ui/UiText.cpp", "common/GameCommon.h"}, true},
      {{"engine/window/Window.cpp", "app/Options.h"}, true},
      {{"engine/ui/UiText.cpp", "engine/render/Camera.h"}, false},
      {{"player/WeaponBehaviour.cpp", "enemies/NpcAI.h"}, true},
      {{"enemies/NpcAI.h", "player/PlayerMotor.h"}, true},
      {{"enemies/NpcAI.cpp", "common/Damage.h"}, false},
      {{"player/PlayerCharacter.cpp", "session/GameController.h"}, true},
      {{"enemies/CharacterDamage.cpp", "session/LevelController.h"}, true},
      {{"player/PlayerCharacter.cpp", "session/SessionEvents.h"}, false},
      {{"enemies/CharacterDamage.cpp", "session/GamePrefs.h"}, false},
      {{"player/InputControl.cpp", "session/Globals.h"}, false},
      {{"session/GameController.cpp", "player/PlayerWeapons.h"}, false},
      {{"menus/Store.cpp", "session/GameController.h"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FolderViolations({c.include}).size(), c.breaksARule ? 1u : 0u)
        << c.include.file << " -> " << c.include.header;
}

TEST(IncludeRules, ACircleOfEngineModulesIsFoundWhateverItsLength) {
  EXPECT_EQ(EngineCycles({{"engine/core/A.h", "engine/math/B.h"},
                          {"engine/core/A.cpp", "engine/core/C.h"},
                          {"engine/ui/U.h", "engine/core/A.h"}}),
            std::set<std::string>{});
  EXPECT_EQ(EngineCycles({{"engine/core/A.h", "engine/prefs/P.h"},
                          {"engine/prefs/P.cpp", "engine/core/Log.h"},
                          {"engine/input/I.h", "engine/ui/U.h"},
                          {"engine/ui/U.cpp", "engine/render/R.h"},
                          {"engine/render/R.cpp", "engine/input/I.h"}}),
            (std::set<std::string>{"core prefs", "input render ui"}));
}

TEST(IncludeRules, TheSourceTreeKeepsEveryRule) {
  fs::path root = fs::path(QM_SOURCE_ASSETS_DIR).parent_path();
  std::vector<Include> includes = ReadIncludes(root);
  ASSERT_GT(includes.size(), 1000u) << "read too few includes under " << root;
  EXPECT_EQ(FolderViolations(includes), std::vector<std::string>{})
      << Lines(FolderViolations(includes));
  const std::set<std::string> cycles = EngineCycles(includes);
  EXPECT_TRUE(cycles.empty()) << "engine modules that include each other:" << Lines(cycles);
}

}  // namespace
}  // namespace qm::testing

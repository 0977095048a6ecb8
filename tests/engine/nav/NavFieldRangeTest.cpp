// Numbers handed to Recast and Detour are held to a range when a scene file is read: a level
// with an absurd radius or cell size is refused in one line instead of hanging in a search or
// a bake.
#include <fstream>

#include "NavFixture.h"
#include "engine/core/SceneSwitcher.h"

namespace qm::engine::testing {
namespace {

// One refused field per row. The name becomes both the scene file's name and the suffix of the
// test's name, so it must be unique and hold only letters, digits and underscores. The fields text
// is pasted into the scene as raw JSON.
struct BadNavField {
  const char* name;
  const char* component;
  const char* fields;
  const char* message;
};

class NavFieldRangeTest : public NavTest, public ::testing::WithParamInterface<BadNavField> {};

TEST_P(NavFieldRangeTest, AValueOutsideItsRangeIsOneLineNamingFileObjectComponentAndField) {
  const BadNavField& bad = GetParam();
  const std::filesystem::path file = cacheDir / (std::string(bad.name) + ".json");
  // The fixture has emptied this folder and nothing has been baked yet, so without this line the
  // stream could not open the file.
  std::filesystem::create_directories(cacheDir);
  // The stream is a temporary: it is flushed and closed at the end of this statement, before
  // LoadFile reads the file.
  std::ofstream(file) << R"({"format": "quellmark-scene", "version": 1, "objects": [
      {"name": "Level", "components": [{"type": ")"
                      << bad.component << R"(", "fields": )" << bad.fields << "}]}]}";
  engine.log().Clear();
  EXPECT_FALSE(engine.scenes().LoadFile(file));
  ASSERT_EQ(engine.log().Lines().size(), 1u);
  const std::string& line = engine.log().Lines()[0].message;
  EXPECT_NE(line.find(file.string() + ": object 'Level', component " + bad.component + ": "),
            std::string::npos)
      << line;
  EXPECT_NE(line.find(bad.message), std::string::npos) << line;
  // A refused file must leave no object behind, not even the level that carried the bad field.
  EXPECT_EQ(engine.FindByName("Level", true), nullptr);
}

// Messages are matched as substrings, so a row may leave out the "not ..." tail. 4294967297 is
// 2^32 + 1: cut to 32 bits it would become 1 and pass the range from 1 to 4096, so the full number
// must be checked. In the search box one bad component of three is enough.
INSTANTIATE_TEST_SUITE_P(
    Fields, NavFieldRangeTest,
    ::testing::Values(BadNavField{"agent_radius", "NavAgent", R"({"radius": 1e6})",
                                  "field 'radius': must be from 0 to 25, not 1000000.0"},
                      BadNavField{"agent_speed", "NavAgent", R"({"speed": -1})",
                                  "field 'speed': must be from 0 to 100, not -1"},
                      BadNavField{"surface_radius", "NavSurface", R"({"agentRadius": 1e6})",
                                  "field 'agentRadius': must be from 0 to 25"},
                      BadNavField{"surface_cell", "NavSurface", R"({"cellSize": 0.0001})",
                                  "field 'cellSize': must be from 0.01 to 10"},
                      BadNavField{"surface_agents", "NavSurface", R"({"maxAgents": 4294967297})",
                                  "field 'maxAgents': must be from 1 to 4096, not 4294967297"},
                      BadNavField{
                          "surface_search_box", "NavSurface", R"({"searchBox": [2, 1e9, 2]})",
                          "field 'searchBox': must be from 0.01 to 1000, not 1000000000.0"}),
    [](const ::testing::TestParamInfo<BadNavField>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::engine::testing

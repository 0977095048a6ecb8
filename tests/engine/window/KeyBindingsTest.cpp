// The bindings file: written with the defaults on first run, honoured when the player edits it,
// and replaced by the defaults (one line) when it is broken.
#include <fstream>

#include <iterator>
#include "WindowTestScene.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/window/KeyBindings.h"
#include "engine/window/WindowInput.h"

namespace qm::engine::testing {
namespace {

// Follows the bindings file from its creation with defaults, through an edited copy that drives a
// window, to broken copies that are refused. WriteFile plants a text in the test's data folder,
// replacing what was there, and LoadOrCreate or a newly opened window then reads it, so the file
// must be in place first. The broken texts run as one parameterised test, which expects a log line
// with the reason, working defaults and an unchanged file.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

TEST_F(WindowTest, FirstRunWritesTheDefaultBindingsWhichReadBackTheSame) {
  const std::filesystem::path file = dataDir_ / KeyBindings::FILE_NAME;
  // LoadOrCreate would read a file that is already there, so the test means nothing unless the
  // folder starts without one.
  ASSERT_FALSE(std::filesystem::exists(file));
  const KeyBindings made = KeyBindings::LoadOrCreate(dataDir_, "quellmark");
  ASSERT_TRUE(std::filesystem::exists(file));
  KeyBindings read;
  std::string error;
  // Load reports a failure through its result and the error text, whereas LoadOrCreate would cover
  // it by falling back to the defaults.
  ASSERT_TRUE(read.Load(file, "quellmark", error)) << error;
  EXPECT_EQ(read.moveUp, Key::W);
  EXPECT_EQ(read.fullscreen, Key::F11);
  ASSERT_NE(read.ForKey(Key::R), nullptr);
  EXPECT_EQ(read.ForKey(Key::R)->controls, std::vector<std::string>{"Reload"});
  ASSERT_NE(read.ForMouseButton(0), nullptr);
  // One button may drive several controls, and the vector comparison fixes their order as well.
  EXPECT_EQ(read.ForMouseButton(0)->controls, (std::vector<std::string>{"Fire", "Shoot"}));
  EXPECT_EQ(read.controls.size(), made.controls.size());
  ASSERT_NE(read.DebugFor(Key::F8), nullptr);
}

TEST_F(WindowTest, ChangedBindingInTheFileIsHonouredByTheWindow) {
  // The keys list replaces the default one instead of adding to it: R is not mentioned, so it no
  // longer reloads.
  WriteFile(dataDir_ / KeyBindings::FILE_NAME, R"({"format": "quellmark-bindings", "version": 1,
    "move": {"up": "Up", "down": "Down", "left": "Left", "right": "Right"},
    "keys": [{"key": "T", "control": "Reload"}]})");
  ASSERT_TRUE(OpenWindow(SmallWindow()));
  WeaponStub& weapon = engine_->CreateObject("Weapon").Add<WeaponStub>();
  SceneObject& hud = AddCanvas();
  SceneObject& reload = AddImage(hud, "ReloadButton", {0.5f, 0.5f}, {0, 0}, {200, 200}, "#808080");
  UiBinding binding;
  binding.component = &weapon;
  binding.method = "reloadWeapon";
  reload.Add<UiButton>().clickBindings.push_back(binding);

  PostKey(SDL_SCANCODE_R, true);  // no longer the reload key
  PostKey(SDL_SCANCODE_R, false);
  // A click arrives some frames after the key is released, so the extra frames give a wrong reload
  // time to show up.
  Frame(3);
  EXPECT_EQ(weapon.reloads, 0);
  PostKey(SDL_SCANCODE_T, true);
  // This frame lets the button see the press before the release is posted.
  Frame();
  PostKey(SDL_SCANCODE_T, false);
  Frame(2);
  EXPECT_EQ(weapon.reloads, 1);
  EXPECT_EQ(window_->input().bindings().moveUp, Key::Up);
}

struct BadFileCase {
  // Becomes the last part of the test's name, where GoogleTest accepts letters, digits and
  // underscores.
  const char* name;
  const char* text;
  const char* why;  // part of the one line
};

// WithParamInterface adds the parameter to a fixture that already has a base, so the cases keep
// WindowTest's engine and data folder.
class BadBindingsTest : public WindowTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadBindingsTest, BrokenFileGivesOneLineAndTheDefaults) {
  const std::filesystem::path file = dataDir_ / KeyBindings::FILE_NAME;
  WriteFile(file, GetParam().text);
  const KeyBindings bindings = KeyBindings::LoadOrCreate(dataDir_, "quellmark");
  // LoadOrCreate is passed no engine, yet its line must reach this engine's log.
  EXPECT_EQ(engine_->log().Count("using the default bindings"), 1);
  EXPECT_TRUE(engine_->log().Contains(file.string()));
  EXPECT_TRUE(engine_->log().Contains(GetParam().why)) << GetParam().why;
  ASSERT_NE(bindings.ForKey(Key::R), nullptr);
  EXPECT_EQ(bindings.moveUp, Key::W);
  // The player's file is left for them to fix.
  std::ifstream in(file);
  // The extra parentheses round the first iterator stop the line from being parsed as a function
  // declaration. Stream buffer iterators keep whitespace, so the comparison covers the text
  // character by character.
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, GetParam().text);
}

// The large numbers check that ranges are tested before a value is narrowed. 4294967297 is 2^32 +
// 1, which cut to 32 bits becomes 1: a valid version and a valid mouse button. 1e39 is above the
// largest float, about 3.4e38, and would turn into infinity. The messages must quote the number as
// written, not the wrapped one.
INSTANTIATE_TEST_SUITE_P(
    Files, BadBindingsTest,
    ::testing::Values(
        BadFileCase{"NotJson", "{\"format\": ", "not valid JSON"},
        BadFileCase{"WrongFormat", R"({"format": "quellmark-input"})", "\"format\""},
        BadFileCase{"FormatNotText", R"({"format": 5})", "\"format\""},
        BadFileCase{
            "UnknownKey",
            R"({"format": "quellmark-bindings", "keys": [{"key": "Banana", "control": "Reload"}]})",
            "is not a key name"},
        BadFileCase{"UnknownField", R"({"format": "quellmark-bindings", "jump": "Space"})",
                    "unknown field 'jump'"},
        BadFileCase{
            "DebugOnAPlayKey",
            R"({"format": "quellmark-bindings", "debug": [{"key": "A", "action": "SquadAlert"}]})",
            "debug action 'SquadAlert' is on the play key A"},
        BadFileCase{"NewerVersion", R"({"format": "quellmark-bindings", "version": 2})",
                    "\"version\" 2 is not 1"},
        BadFileCase{"VersionWrapsToOne",
                    R"({"format": "quellmark-bindings", "version": 4294967297})",
                    "\"version\" 4294967297 is not 1"},
        BadFileCase{"InfiniteLookScale", R"({"format": "quellmark-bindings", "lookScale": 1e39})",
                    "\"lookScale\" must be a number from -100 to 100"},
        BadFileCase{
            "MouseButtonWraps",
            R"({"format": "quellmark-bindings", "mouse": [{"button": 4294967297, "control": "Fire"}]})",
            "\"button\" must be a mouse button 0..4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, NoDataFolderMeansDefaultBindingsAndNoFile) {
  // An empty path stands for having no data folder: the defaults still come back, and nothing is
  // written.
  const KeyBindings bindings = KeyBindings::LoadOrCreate({}, "quellmark");
  EXPECT_NE(bindings.ForKey(Key::Escape), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dataDir_ / KeyBindings::FILE_NAME));
}

}  // namespace
}  // namespace qm::engine::testing

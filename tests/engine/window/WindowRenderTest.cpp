// The renderer draws what the scene holds into the right pixels, on every GL path the window
// can get, and the HUD keeps its canvas rectangle when the window changes size.
#include <gmock/gmock.h>

#include <fstream>

#include "WindowTestScene.h"
#include "engine/platform/AdUnitSdk.h"
#include "engine/render/MeshView.h"
#include "engine/render/RenderState.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace qm::engine::testing {
namespace {

MATCHER_P2(NearColor, expected, tolerance, "") {
  for (int i = 0; i < 3; ++i)
    if (std::abs(arg[i] - expected[i]) > tolerance) return false;
  return true;
}

enum class GlPath { Core, Forced21, FallbackFromUnavailable };

struct GlCase {
  const char* name;
  GlPath path;
  bool legacyExpected;
};

class GlPathTest : public WindowTest, public ::testing::WithParamInterface<GlCase> {};

// A red box one metre wide, five metres in front of the camera, lit head-on by the sun: the
// centre of the screen is red, the corners the camera's background.
TEST_P(GlPathTest, RedBoxFillsTheCentreOfTheScreenAndTheBackgroundTheCorners) {
  WindowOptions options = SmallWindow();
  if (GetParam().path == GlPath::Forced21) options.forceLegacyGl = true;
  if (GetParam().path == GlPath::FallbackFromUnavailable) options.coreMajor = 9;
  ASSERT_TRUE(OpenWindow(options));
  EXPECT_EQ(window_->legacyGl(), GetParam().legacyExpected) << window_->glVersion();
  if (GetParam().path == GlPath::FallbackFromUnavailable) {
    EXPECT_TRUE(engine_->log().Contains("falling back to OpenGL 2.1"));
  }

  AddCamera({0, 0, -5}, {0, 0, 0.2f, 1});
  AddBox({0, 0, 0}, Color::Red);
  AddSun({0, 0, 0});  // shines along +Z, onto the box's face towards the camera
  Frame();

  EXPECT_THAT(PixelAt(160, 120), NearColor(Rgba{255, 0, 0, 255}, 2));
  EXPECT_THAT(PixelAt(2, 2), NearColor(Rgba{0, 0, 51, 255}, 2));
  EXPECT_THAT(PixelAt(317, 237), NearColor(Rgba{0, 0, 51, 255}, 2));
  // Its near face, 4.5 m away, reaches 0.5 / (4.5 · tan 30°) = 0.19 of the half height: ±23 px.
  EXPECT_THAT(PixelAt(160, 120 + 18), NearColor(Rgba{255, 0, 0, 255}, 2));
  EXPECT_THAT(PixelAt(160, 120 + 30), NearColor(Rgba{0, 0, 51, 255}, 2));
}

INSTANTIATE_TEST_SUITE_P(EveryContext, GlPathTest,
                         ::testing::Values(GlCase{"Core33", GlPath::Core, false},
                                           GlCase{"Forced21", GlPath::Forced21, true},
                                           GlCase{"FallbackWhenCoreCannotBeHad",
                                                  GlPath::FallbackFromUnavailable, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, DimmerSunAndAmbientLightShadeTheBoxProportionally) {
  ASSERT_TRUE(OpenWindow(SmallWindow()));
  AddCamera({0, 0, -5}, Color::Black);
  AddBox({0, 0, 0}, Color::White);
  AddSun({0, 0, 0}, 0.3f);  // 0.3 of the sun plus the default ambient 0.2
  Frame();
  EXPECT_THAT(PixelAt(160, 120), NearColor(Rgba{128, 128, 128, 255}, 3));
}

TEST_F(WindowTest, HudImageStaysOnItsCanvasRectangleAfterTheWindowIsResized) {
  ASSERT_TRUE(OpenWindow(SmallWindow()));
  SceneObject& hud = AddCanvas();
  // 200×100 canvas units, its centre 300 units right of and 200 above the bottom-left corner.
  SceneObject& image = AddImage(hud, "Health", {0, 0}, {300, 200}, {200, 100}, "#00ff00");
  SDL_SetWindowSize(window_->sdlWindow(), 640, 360);
  PostWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360);
  Frame();

  ASSERT_EQ(window_->width(), 640);
  ASSERT_EQ(engine_->Service<Screen>().width(), 640);
  // 640 / 1920: a third of a pixel per canvas unit.
  const PixelRect rect = image.Get<UiRect>()->ScreenRect();
  EXPECT_NEAR(rect.min.x, (300 - 100) / 3.0f, 0.01f);
  EXPECT_NEAR(rect.max.y, (200 + 50) / 3.0f, 0.01f);
  const Rgba green{0, 255, 0, 255}, black{0, 0, 0, 255};
  EXPECT_THAT(PixelAt(int(rect.center().x), int(rect.center().y)), NearColor(green, 1));
  EXPECT_THAT(PixelAt(int(rect.min.x) + 2, int(rect.min.y) + 2), NearColor(green, 1));
  EXPECT_THAT(PixelAt(int(rect.max.x) - 2, int(rect.max.y) - 2), NearColor(green, 1));
  EXPECT_THAT(PixelAt(int(rect.max.x) + 3, int(rect.center().y)), NearColor(black, 1));
  EXPECT_THAT(PixelAt(int(rect.center().x), int(rect.max.y) + 3), NearColor(black, 1));
}

TEST_F(WindowTest, UiDrawsOverTheSceneInHierarchyOrder) {
  ASSERT_TRUE(OpenWindow(SmallWindow()));
  AddCamera({0, 0, -5}, Color::Black);
  AddBox({0, 0, 0}, Color::Red);
  SceneObject& hud = AddCanvas();
  // Two images over the screen's centre (50 and 17 px wide at 320 / 1920 px per unit): the later
  // sibling is on top.
  AddImage(hud, "Under", {0.5f, 0.5f}, {0, 0}, {300, 300}, "#0000ff");
  AddImage(hud, "Over", {0.5f, 0.5f}, {0, 0}, {100, 100}, "#ffff00");
  Frame();
  EXPECT_THAT(PixelAt(160, 120), NearColor(Rgba{255, 255, 0, 255}, 1));
  EXPECT_THAT(PixelAt(160 + 18, 120), NearColor(Rgba{0, 0, 255, 255}, 1));
}

TEST_F(WindowTest, ScreenshotIsAPngOfTheWindowsSize) {
  ASSERT_TRUE(OpenWindow(SmallWindow()));
  AddCamera({0, 0, -5}, Color::Black);
  Frame();
  const std::filesystem::path file = dataDir_ / "shot.png";
  std::string error;
  ASSERT_TRUE(window_->WriteScreenshot(file, error)) << error;
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ((header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19]), 320);
  EXPECT_EQ((header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23]), 240);
}

// A shown ad covers the game and the HUD for as long as it plays, then the game shows again.
TEST_F(WindowTest, AnAdOnTheScreenCoversEverythingUntilItEnds) {
  ASSERT_TRUE(OpenWindow(SmallWindow()));
  AddCamera({0, 0, -5}, {0, 0, 0.2f, 1});
  SceneObject& hud = AddCanvas();
  AddImage(hud, "Health", {0.25f, 0.25f}, {0, 0}, {300, 300}, "#00ff00");  // around (80, 60)
  AdUnitSdk& ads = engine_->Service<AdUnitSdk>();
  ads.Initialize("app");
  const AdHandle ad = ads.CreateInterstitial("unit", {});
  ads.Load(ad);
  Frame();
  ASSERT_TRUE(ads.IsLoaded(ad));
  ads.Show(ad);
  Frame();
  const Color panel = Renderer::AD_PANEL_COLOR;
  const Rgba dark{static_cast<int>(panel.r * 255 + 0.5f), static_cast<int>(panel.g * 255 + 0.5f),
                  static_cast<int>(panel.b * 255 + 0.5f), 255};
  EXPECT_THAT(PixelAt(2, 2), NearColor(dark, 2));
  EXPECT_THAT(PixelAt(80, 60), NearColor(dark, 2)) << "the HUD shows through";
  Frame(static_cast<int>(AdUnitSdk::DEFAULT_VIDEO_SECONDS * 60));
  EXPECT_THAT(PixelAt(2, 2), NearColor(Rgba{0, 0, 51, 255}, 2));
  EXPECT_THAT(PixelAt(80, 60), NearColor(Rgba{0, 255, 0, 255}, 2));
}

}  // namespace
}  // namespace qm::engine::testing

namespace qm::engine::testing {
namespace {

// A screen capture holds the frame the window drew, and a material that names it shows it: a
// white box textured with the capture of the red box still shows red at its centre once the red
// box is gone, and the background at its edges.
TEST_F(WindowTest, AScreenCaptureHoldsTheDrawnFrameAndAMaterialCanShowIt) {
  ASSERT_TRUE(OpenWindow(SmallWindow()));
  AddCamera({0, 0, -5}, {0, 0, 0.2f, 1});
  SceneObject& red = AddBox({0, 0, 0}, Color::Red);
  AddSun({0, 0, 0});
  RenderState& state = engine_->Service<RenderState>();
  const std::shared_ptr<ScreenCapture> capture = state.CaptureScreen();
  Frame();
  ASSERT_TRUE(capture->ready);
  ASSERT_EQ(capture->texture.rgba.size(), std::size_t{320} * 240 * 4);
  EXPECT_EQ(capture->texture.version, 1u);
  const std::size_t centre = (std::size_t{120} * 320 + 160) * 4;
  EXPECT_THAT((Rgba{capture->texture.rgba[centre], capture->texture.rgba[centre + 1],
                    capture->texture.rgba[centre + 2], 255}),
              NearColor(Rgba{255, 0, 0, 255}, 2));

  red.SetShown(false);
  state.ShareTexture("BlurCapture", std::shared_ptr<const Texture>(capture, &capture->texture));
  SceneObject& quad = AddBox({0, 0, 0}, Color::White);
  quad.transform().SetLocalScale({3, 3, 1});
  quad.Get<MeshView>()->material().mainTexture = "BlurCapture";
  Frame();
  EXPECT_THAT(PixelAt(160, 120), NearColor(Rgba{255, 0, 0, 255}, 8));
  EXPECT_THAT(PixelAt(2, 2), NearColor(Rgba{0, 0, 51, 255}, 2)) << "outside the quad";
  state.ShareTexture("BlurCapture", nullptr);
}

}  // namespace
}  // namespace qm::engine::testing

namespace qm::engine::testing {
namespace {

// The ink of a frame: the pixels brighter than the black background, and where they sit.
struct Ink {
  int pixels = 0;
  glm::vec2 centre{0, 0};
  float meanXTop = 0, meanXBottom = 0;  // over the upper and lower third of the ink's rows
};

Ink InkOf(const std::vector<std::uint8_t>& rgba, int width, int height) {
  Ink ink;
  int top = -1, bottom = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
      if (rgba[at] + rgba[at + 1] + rgba[at + 2] < 200) continue;
      ++ink.pixels;
      ink.centre += glm::vec2(x, y);
      top = std::max(top, y);
      bottom = std::min(bottom, y);
    }
  if (ink.pixels == 0) return ink;
  ink.centre /= static_cast<float>(ink.pixels);
  const int third = std::max(1, (top - bottom + 1) / 3);
  float sumTop = 0, sumBottom = 0;
  int countTop = 0, countBottom = 0;
  for (int y = bottom; y <= top; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
      if (rgba[at] + rgba[at + 1] + rgba[at + 2] < 200) continue;
      if (y > top - third) sumTop += x, ++countTop;
      if (y < bottom + third) sumBottom += x, ++countBottom;
    }
  ink.meanXTop = countTop ? sumTop / countTop : 0;
  ink.meanXBottom = countBottom ? sumBottom / countBottom : 0;
  return ink;
}

class WorldTextTest : public WindowTest {
 protected:
  // A label over a head, as the zombies carry theirs: a hidden parent shown when it pays, and a
  // text child placed in the world, 48 canvas units high at a centimetre per unit.
  UiText& AddLabel(glm::vec3 position, std::string text) {
    SceneObject& label = engine_->CreateObject("CashLabel");
    label.transform().SetPosition(position);
    SceneObject& amount = engine_->CreateObject("Amount", &label);
    UiText& ui = amount.Add<UiText>();
    ui.inWorld = true;
    ui.fontSize = 48;
    ui.worldScale = 0.01f;
    ui.text = std::move(text);
    return ui;
  }
  Ink Drawn() { return InkOf(window_->ReadPixels(), window_->width(), window_->height()); }
};

TEST_F(WorldTextTest, ATextInTheWorldIsDrawnAtItsObject) {
  ASSERT_TRUE(OpenWindow(SmallWindow()));
  AddCamera({0, 0, -5}, Color::Black);
  UiText& label = AddLabel({1, 0.5f, 0}, "+15");
  Frame();
  EXPECT_EQ(window_->renderer().stats().worldTexts, 1);
  const Ink ink = Drawn();
  ASSERT_GT(ink.pixels, 20);
  // 1 m right and 0.5 m up at 5 m: 120 / (5 tan 30°) = 41.6 px per metre from the centre.
  EXPECT_NEAR(ink.centre.x, 160 + 41.6f, 6);
  EXPECT_NEAR(ink.centre.y, 120 + 20.8f, 6);

  label.transform().parent()->object().SetShown(false);
  Frame();
  EXPECT_EQ(Drawn().pixels, 0) << "a hidden label is not drawn";
}

// Upright and not mirrored: an L's stem is on the left at the top, its foot spans the bottom.
TEST_F(WorldTextTest, ATextInTheWorldFacesTheCameraUpright) {
  ASSERT_TRUE(OpenWindow(SmallWindow()));
  AddCamera({0, 0, -5}, Color::Black);
  AddLabel({0, 0, 0}, "L").worldScale = 0.03f;  // about 60 px high
  Frame();
  const Ink ink = Drawn();
  ASSERT_GT(ink.pixels, 100);
  EXPECT_LT(ink.meanXTop + 5, ink.meanXBottom);
}

TEST_F(WorldTextTest, ATextBehindAWallIsHiddenByIt) {
  ASSERT_TRUE(OpenWindow(SmallWindow()));
  AddCamera({0, 0, -5}, Color::Black);
  AddLabel({0, 0, 2}, "+15").color = Color::Red;
  Frame();
  ASSERT_GT(Drawn().pixels, 20);
  SceneObject& wall = AddBox({0, 0, 0}, {0, 0, 0.1f, 1});
  wall.transform().SetLocalScale({4, 4, 0.2f});
  Frame();
  EXPECT_EQ(Drawn().pixels, 0);
}

}  // namespace
}  // namespace qm::engine::testing

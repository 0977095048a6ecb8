// Rect layout, canvas scaling, meshes and the scene files' field checks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGradient.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSprites.h"

namespace qm::engine::testing {
namespace {

// Checks how rects, canvases, images and scene files turn into pixels or errors. The fixture gives
// each of its tests a fresh engine, a screen of known size and one canvas. A test hangs rects and
// images below that canvas, sets their fields directly, then reads corners or a built mesh back in
// screen pixels, where y grows upwards. Results are recomputed from the current fields, so a test
// can change a field and ask again without running a frame. The scene file test stands outside the
// fixture and makes its own engine for each file.
class UiLayoutTest : public ::testing::Test {
 protected:
  // A canvas laid out for half the 1920x1080 screen: two pixels per canvas unit.
  void SetUp() override {
    engine.Service<Screen>().SetSize(1920, 1080);
    canvasObject = &engine.CreateObject("Canvas");
    canvas = &canvasObject->Add<UiCanvas>();
    // 1920 / 960 and 1080 / 540 are both 2, so the scale is 2 whichever side the canvas is told to
    // fit.
    canvas->referenceSize = {960, 540};
  }
  UiRect& AddRect(std::string name, SceneObject* parent) {
    SceneObject& object = engine.CreateObject(std::move(name), parent);
    return object.Add<UiRect>();
  }
  Engine engine;
  // The engine creates the objects and these pointers merely refer to them, so they must not be
  // used once the engine is gone.
  SceneObject* canvasObject = nullptr;
  UiCanvas* canvas = nullptr;
};

TEST_F(UiLayoutTest, CornersFollowAnchorsPivotOffsetSizeAndScale) {
  ASSERT_FLOAT_EQ(canvas->ScaleFactor(), 2);
  UiRect& panel = AddRect("Panel", canvasObject);
  panel.anchorMin = {1, 0};
  panel.anchorMax = {1, 0};
  panel.pivot = {1, 0};
  panel.offset = {-10, 10};
  panel.size = {100, 50};
  // Both anchors and the pivot sit at the bottom-right corner, so that corner lands at the offset
  // times the scale: (1920 - 20, 20). The size of 100 x 50 units becomes 200 x 100 pixels, giving
  // (1700, 20) for corner 0 at the bottom left and (1900, 120) for corner 2 at the top right.
  auto corners = panel.WorldCorners();
  EXPECT_EQ(corners[0], glm::vec2(1920 - 20 - 200, 20));
  EXPECT_EQ(corners[2], glm::vec2(1900, 120));

  // A stretched child: 10 units in from each side of the panel.
  UiRect& inner = AddRect("Inner", &panel.object());
  inner.anchorMin = {0, 0};
  inner.anchorMax = {1, 1};
  // Between spread anchors the size is added to the parent's own: 100 - 20 = 80 by 50 - 20 = 30
  // units, or 160 x 60 pixels centred in the panel.
  inner.size = {-20, -20};
  EXPECT_EQ(inner.ScreenRect().min, glm::vec2(1720, 40));
  EXPECT_EQ(inner.ScreenRect().max, glm::vec2(1880, 100));

  // Scaling the panel by half about its pivot (bottom-right) scales its children with it.
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  // The panel shrinks from 200 x 100 to 100 x 50 pixels while its pivot stays at (1900, 20). A
  // unit inside it is now 2 * 0.5 = 1 pixel, so the child's inset of 10 units is 10 pixels.
  EXPECT_EQ(panel.ScreenRect().min, glm::vec2(1800, 20));
  EXPECT_EQ(inner.ScreenRect().min, glm::vec2(1810, 30));
  EXPECT_EQ(inner.PixelsPerUnit(), glm::vec2(1, 1));

  // Scaled to nothing (a popup about to grow in), the branch collapses onto the pivot.
  panel.transform().SetLocalScale({0, 0, 1});
  EXPECT_EQ(inner.ScreenRect().min, glm::vec2(1900, 20));
  EXPECT_EQ(inner.ScreenRect().max, glm::vec2(1900, 20));
}

TEST_F(UiLayoutTest, ScalerMatchesWidthHeightOrABlend) {
  struct Case {
    UiScaling mode;
    glm::vec2 reference;
    float match;
    float expected;
  };
  const Case cases[] = {
      {UiScaling::FitReference, {960, 1080}, 0, 2},
      {UiScaling::FitReference, {960, 1080}, 1, 2},
      {UiScaling::FitReference, {1920, 1080}, 0, 1},
      {UiScaling::FitReference, {1920, 1080}, 1, 2},
      {UiScaling::FitReference, {1920, 1080}, 0.5f, 1.5f},
      {UiScaling::Pixels, {960, 1080}, 0, 1},
  };
  // The doubled height sets the two ratios apart. For a 1920x1080 reference the width gives 1 and
  // the height 2, and a match of 0.5 gives 1.5, a plain average. For 960x1080 both ratios are 2,
  // so the match makes no difference.
  engine.Service<Screen>().SetSize(1920, 2160);
  for (const Case& c : cases) {
    canvas->scaling = c.mode;
    canvas->referenceSize = c.reference;
    canvas->fitHeight = c.match;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.expected);
  }
  // The canvas fills the screen whatever the scale: a stretched rect follows the screen.
  UiRect& full = AddRect("Full", canvasObject);
  // The last case leaves the canvas in Pixels mode, so this rect is laid out at a scale of 1.
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  full.size = {0, 0};
  EXPECT_EQ(full.ScreenRect().max, glm::vec2(1920, 2160));
}

TEST_F(UiLayoutTest, GradientModifierTintsTheImageMeshBottomToTop) {
  UiRect& rect = AddRect("Bar", canvasObject);
  UiImage& image = rect.object().Add<UiImage>();
  // A white sprite leaves the gradient's colours as they are, so the vertices can be compared with
  // pure red and blue.
  image.sprite = "#ffffff";
  image.fill = UiFill::Width;
  image.fillAmount = 0.25f;
  // Nothing links the gradient to the image except sharing an object; BuildMesh has to find it
  // there.
  UiGradient& gradient = rect.object().Add<UiGradient>();
  gradient.from = Color::Red;
  gradient.to = Color::Blue;
  const UiMesh mesh = image.BuildMesh();
  // A partial width fill is still one quad: its right edge moves in and no vertices are added.
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[0].color, Color::Red);   // bottom-left
  EXPECT_EQ(mesh.vertices[1].color, Color::Blue);  // top-left
  // A quarter filled from the left: 200 px wide rect, 50 px shown.
  EXPECT_FLOAT_EQ(mesh.vertices[2].position.x - mesh.vertices[0].position.x, 50);
}

// The area of a mesh's triangles, in square pixels.
float MeshArea(const UiMesh& mesh) {
  float area = 0;
  // Adding 2 to i, not taking 2 from the unsigned size, keeps an empty mesh from wrapping round to
  // a huge limit.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::vec2 a = mesh.vertices[mesh.indices[i]].position;
    const glm::vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
    const glm::vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
    // Half the cross product of two edges is the triangle's area. The absolute value makes winding
    // irrelevant, and overlapping triangles count twice, so a mesh that covers a part twice shows
    // up as too large a share.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

TEST_F(UiLayoutTest, RingFillSweepsClockwiseFromTheTopOverTheShownPart) {
  UiRect& rect = AddRect("Ring", canvasObject);
  rect.size = {200, 200};
  UiImage& image = rect.object().Add<UiImage>();
  image.sprite = "#ffffff";
  image.fill = UiFill::Ring;
  const glm::vec2 centre = rect.ScreenRect().center();
  const glm::vec2 pixels = rect.ScreenRect().size();
  // In a square, the swept share of the area equals the share of the turn at multiples of an
  // eighth. An eighth runs from the top middle to the corner: a triangle of 200 * 200 / 2 = 20000
  // of the 160000 square pixels, or 0.125.
  struct Case {
    float amount;
    bool fromEnd;
    float share;  // of the square's area
    float sideX;  // where the swept part lies: +1 right of the centre, -1 left, 0 both
  } cases[] = {
      {0, false, 0, 0},         {0.125f, false, 0.125f, 1}, {0.25f, false, 0.25f, 1},
      {0.5f, false, 0.5f, 1},   {0.75f, false, 0.75f, 0},   {1, false, 1, 0},
      {0.25f, true, 0.25f, -1}, {0.5f, true, 0.5f, -1},
  };
  for (const Case& c : cases) {
    image.fillFromEnd = c.fromEnd;
    image.SetFillAmount(c.amount);
    const UiMesh mesh = image.BuildMesh();
    EXPECT_NEAR(MeshArea(mesh) / (pixels.x * pixels.y), c.share, 1e-4f)
        << c.amount << (c.fromEnd ? " from the end" : "");
    for (const UiVertex& v : mesh.vertices) {
      if (c.sideX > 0) {
        EXPECT_GE(v.position.x, centre.x - 1e-3f) << c.amount;
      } else if (c.sideX < 0) {
        EXPECT_LE(v.position.x, centre.x + 1e-3f) << c.amount;
      }
      // There is no tolerance here, so vertices on the very edge, such as the corners of a full
      // ring, must count as inside.
      EXPECT_TRUE(rect.ScreenRect().Contains(v.position)) << c.amount;
    }
  }
}

TEST_F(UiLayoutTest, SpritesResolveByNameAndSizeTheImageOnRequest) {
  UiSprites& sprites = engine.Service<UiSprites>();
  sprites.Register({.name = "bar", .file = "bar.png", .size = {256, 32}, .color = Color::White});
  UiRect& rect = AddRect("Bar", canvasObject);
  UiImage& image = rect.object().Add<UiImage>();
  // This has to be set before SetSprite, which is the call that resizes the rect. The sprite's 256
  // x 32 goes into the size as canvas units, not divided by the scale of 2.
  image.sizeToSprite = true;
  image.SetSprite("bar");
  EXPECT_EQ(rect.size, glm::vec2(256, 32));

  // A colour name needs no Register call. The last two digits are alpha: hex 80 is 128, and 128 /
  // 255 is about 0.502.
  const Sprite* flat = sprites.Find("#ff000080");
  ASSERT_NE(flat, nullptr);
  EXPECT_TRUE(flat->flat());
  EXPECT_FLOAT_EQ(flat->color.r, 1);
  EXPECT_NEAR(flat->color.a, 128 / 255.0f, 1e-6f);
  image.SetSprite("#ff000080");
  EXPECT_EQ(image.BuildMesh().vertices[0].color.g, 0);

  // Asking twice and counting one line shows that a missing name is reported once, not at each
  // lookup.
  EXPECT_EQ(sprites.Find("no_such_sprite"), nullptr);
  EXPECT_EQ(sprites.Find("no_such_sprite"), nullptr);
  EXPECT_EQ(engine.log().Count("no sprite named 'no_such_sprite'"), 1);
}

TEST(UiSceneFileTest, UnknownFieldOrEnumNameIsRejectedWithOneLine) {
  struct Case {
    const char* file;
    const char* mention;
  };
  const Case cases[] = {{"bad_field.json", "interactible"}, {"bad_enum.json", "alignment"}};
  for (const Case& c : cases) {
    // A new engine per file keeps the previous case's log lines and objects out of the checks.
    Engine engine;
    EXPECT_FALSE(engine.scenes().LoadFile(std::string(QM_TEST_DATA_DIR "/ui/") + c.file));
    int lines = 0;
    for (const auto& line : engine.log().Lines()) {
      if (line.message.find(c.file) != std::string::npos) {
        ++lines;
        EXPECT_NE(line.message.find(c.mention), std::string::npos) << line.message;
      }
    }
    EXPECT_EQ(lines, 1) << c.file;
    // A refused file must leave nothing half built behind, so not even its canvas may exist.
    EXPECT_EQ(engine.FindByName("Canvas"), nullptr);
  }
}

}  // namespace
}  // namespace qm::engine::testing

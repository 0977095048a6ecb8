/*
 * Shares one texture under a name built from the object's path and points the quad's material at
 * that name, so later captures only change the texture's contents. blurScreen starts a request;
 * OnFrame waits for it, copies the picture and shows the quad.
 */
#include "menus/ScreenBlurCapture.h"

#include <fmt/format.h>

#include "engine/render/MeshView.h"
#include "engine/render/RenderState.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace qm::game {

void ScreenBlurCapture::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("quadObj", quadObj);
  v.Field("quadMat", quadMat);
}

void ScreenBlurCapture::DescribeMethods(MethodTable& m) {
  m.Method("blurScreen", &ScreenBlurCapture::blurScreen);
  m.Method("disableBlur", &ScreenBlurCapture::disableBlur);
}

void ScreenBlurCapture::OnCreate() {
  const engine::Screen& screen = engine().Service<engine::Screen>();
  outputTexture = std::make_shared<engine::Texture>();
  textureName_ = fmt::format("ScreenBlurCapture:{}", object().Path());
  outputTexture->name = textureName_;
  outputTexture->width = screen.width();
  outputTexture->height = screen.height();
  // Sharing comes before the quad check, so the texture is available by name even when no quad is
  // set.
  engine().Service<engine::RenderState>().ShareTexture(textureName_, outputTexture);
  QM_FAIL_IF(!quadMat, "menus", "screen blur '{}' has no quad to show the capture on",
             object().Path());
  quadMat->material().mainTexture = textureName_;
}

void ScreenBlurCapture::OnDestroyed() {
  // The render state may be absent by now, hence the test. The name is the one stored in OnCreate,
  // so the entry set to null is the one shared there.
  if (auto* state = engine().FindService<engine::RenderState>())
    state->ShareTexture(textureName_, nullptr);
}

void ScreenBlurCapture::blurScreen() {
  updateTexture = true;
  // A second call before the copy replaces the pending request, so only the newer picture is
  // copied.
  capture_ = engine().Service<engine::RenderState>().CaptureScreen();
}

void ScreenBlurCapture::OnFrame() {
  // The picture is filled after the frame that took it was drawn: copy it a frame later.
  if (!updateTexture || !capture_ || !capture_->ready) return;
  outputTexture->width = capture_->texture.width;
  outputTexture->height = capture_->texture.height;
  outputTexture->rgba = capture_->texture.rgba;
  // The texture object stays the same while its pixels change; the raised version marks the new
  // contents.
  ++outputTexture->version;
  capture_.reset();
  updateTexture = false;
  // Comes after the copy, so a hidden quad first appears with the new picture.
  if (quadObj) quadObj->SetShown(true);
}

void ScreenBlurCapture::disableBlur() {
  if (quadObj) quadObj->SetShown(false);
}

QM_REGISTER_COMPONENT(ScreenBlurCapture)

}  // namespace qm::game

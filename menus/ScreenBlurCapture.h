#pragma once
// Freezes the screen behind a menu: blurScreen asks for a picture of the next drawn frame, which
// is copied into outputTexture once the frame has been drawn, and the quad that shows it
// (quadMat's material names the texture) is switched on. disableBlur switches it off again.
// Headless the picture has the screen's size and no pixels.
#include <memory>
#include <string>

#include "common/GameCommon.h"

namespace qm::engine {
class MeshView;
struct ScreenCapture;
struct Texture;
}  // namespace qm::engine

namespace qm::game {

class ScreenBlurCapture : public Component {
  QM_COMPONENT(ScreenBlurCapture, Component)
 public:
  bool updateTexture = false;
  std::shared_ptr<engine::Texture> outputTexture;
  Ref<SceneObject> quadObj;
  Ref<engine::MeshView> quadMat;
  float avgR = 0, avgG = 0, avgB = 0, avgA = 0, blurPixelCount = 0;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void blurScreen();
  void disableBlur();
  // The name materials use for outputTexture.
  const std::string& textureName() const { return textureName_; }

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  std::shared_ptr<engine::ScreenCapture> capture_;
  std::string textureName_;
};

}  // namespace qm::game

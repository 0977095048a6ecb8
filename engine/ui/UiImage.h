#pragma once
// A sprite on the UI, tinted by its colour. fillAmount (0..1) shows part of it, cut the way
// fillMethod says (health bars, cooldown rings); sizeToSprite makes the rect the sprite's
// pixel size whenever the sprite is set.
#include <span>
#include <string>
#include <string_view>

#include "engine/ui/UiGraphic.h"

namespace qm::engine {

struct Sprite;

enum class UiFillMethod { None, Horizontal, Vertical, Radial };
std::span<const std::string_view> FieldEnumNames(UiFillMethod);

class UiImage : public UiGraphic {
  QM_COMPONENT(UiImage, UiGraphic)
 public:
  std::string sprite;  // a name UiSprites resolves
  UiFillMethod fillMethod = UiFillMethod::None;
  float fillAmount = 1;
  bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top
  bool sizeToSprite = false;

  void VisitFields(FieldVisitor& v) override;
  void SetSprite(std::string name);
  void SetFillAmount(float amount);
  // The resolved sprite, or null.
  const Sprite* FindSprite() const;

 protected:
  void OnCreate() override;
  void BuildOwnMesh(UiMesh& mesh) const override;

 private:
  void ApplySpriteSize();
};

}  // namespace qm::engine

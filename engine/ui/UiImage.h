#pragma once
// A sprite on the UI, tinted by its colour. fillAmount (0..1) shows part of it, cut the way
// `fill` says (health bars, cooldown rings); sizeToSprite makes the rect the sprite's
// pixel size whenever the sprite is set.
#include <span>
#include <string>
#include <string_view>

#include "engine/ui/UiGraphic.h"

namespace qm::engine {

struct Sprite;

// How fillAmount cuts the sprite: not at all, along its width (from the left), along its
// height (from the bottom), or round its centre like a clock hand from the top, clockwise
// (counter-clockwise with fillFromEnd): cooldown rings.
enum class UiFill { Whole, Width, Height, Ring };
std::span<const std::string_view> FieldEnumNames(UiFill);

class UiImage : public UiGraphic {
  QM_COMPONENT(UiImage, UiGraphic)
 public:
  std::string sprite;  // a name UiSprites resolves
  UiFill fill = UiFill::Whole;
  float fillAmount = 1;
  bool fillFromEnd = false;  // Width: from the right; Height: from the top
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

/*
 * Finds the lock icon at creation, then at start compares the level number with the stored count
 * of cleared levels to pick one of three looks. A locked button returns before its number is
 * written. The next level also becomes the shared current level, and a cleared one keeps its
 * sprite and gets its number.
 */
#include "menus/LevelButton.h"

#include <string>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "session/GamePrefs.h"
#include "session/Globals.h"

namespace qm::game {

void LevelButton::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("levelNumber", levelNumber);
  v.Field("unlockedLevel", unlockedLevel);
  v.Field("lockedLevel", lockedLevel);
  v.Field("btn_sprite", btn_sprite);
  v.Field("lockimg", lockimg);
}

void LevelButton::DescribeMethods(MethodTable& m) {
  m.Method("HightLight", &LevelButton::HightLight);
}

SceneObject* LevelButton::FindChild(std::string_view path) const {
  Transform* child = transform().FindChild(path);
  return child ? &child->object() : nullptr;
}

void LevelButton::OnCreate() {
  // OnStart uses this result and copes with a missing icon.
  lockimg = FindChild(lockPath);
  if (!lockimg) Log::Debug("menus", "level button '{}' has no {}", object().Path(), lockPath);
}

void LevelButton::OnStart() {
  if (lockimg) lockimg->SetShown(false);
  HightLight(NORMAL_SCALE);
  const int cleared = GamePrefs::GetIntegerGameKeyValue("LevelsCleared");
  // With 3 levels cleared, 1 to 3 count as cleared, 4 is next, and 5 upwards are locked.
  if (cleared + 1 < levelNumber) {
    InitLevelBtn(lockedLevel, false);
    if (lockimg) lockimg->SetShown(true);
    return;
  }
  if (levelNumber == cleared + 1) {
    InitLevelBtn(unlockedLevel, true);
    Globals::currentLevelNumber = levelNumber;
  }
  if (btn_sprite)
    if (auto* label = btn_sprite->object().GetInChildren<engine::UiText>(true))
      label->SetText(std::to_string(levelNumber));
}

void LevelButton::HightLight(float v) {
  transform().SetLocalScale({v, v, v});
}

void LevelButton::InitLevelBtn(std::string spr, bool status) {
  if (btn_sprite) btn_sprite->SetSprite(std::move(spr));
  if (auto* button = Get<engine::UiButton>()) button->SetInteractable(status);
  // Only a locked button goes on to hide the label under its first child.
  if (status) return;
  const auto& children = transform().children();
  if (children.empty()) return;
  if (auto* label = children.front()->object().GetInChildren<engine::UiText>(true))
    label->object().SetShown(false);
}

QM_REGISTER_COMPONENT(LevelButton)

}  // namespace qm::game

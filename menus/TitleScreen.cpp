/*
 * Joins one tap to a direct scene load, with an optional cover.
 */
#include "menus/TitleScreen.h"

#include "engine/core/SceneSwitcher.h"
#include "menus/MenuScenes.h"

namespace qm::game {

void TitleScreen::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("loadingScreen", loadingScreen);
}

void TitleScreen::DescribeMethods(MethodTable& m) {
  m.Method("startGameOnClick", &TitleScreen::startGameOnClick);
}

void TitleScreen::startGameOnClick() {
  // The cover is switched on before the load is requested; without one the load still goes ahead.
  if (loadingScreen) loadingScreen->SetShown(true);
  engine().scenes().Load(MAIN_MENU_SCENE);
}

QM_REGISTER_COMPONENT(TitleScreen)

}  // namespace qm::game

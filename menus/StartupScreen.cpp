/*
 * Leads from a tap to a scene load in two steps. Play refuses repeats, seeds the preferences and
 * schedules OnClickOk by name; OnClickOk copies the loading template and hands the level name to
 * the copy's SceneLoader.
 */
#include "menus/StartupScreen.h"

#include "engine/prefs/Preferences.h"
#include "menus/SceneLoader.h"

namespace qm::game {

void StartupScreen::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("CanvasObj", CanvasObj);
  v.Field("LoadingPrefab", LoadingPrefab);
  v.Field("YourFirstGameLevelName", YourFirstGameLevelName);
}

void StartupScreen::DescribeMethods(MethodTable& m) {
  m.Method("Play", &StartupScreen::Play);
  m.Method("OnClickOk", &StartupScreen::OnClickOk);
  m.Method("OnPrivacyPolicy", &StartupScreen::OnPrivacyPolicy);
  m.Method("SettingOn", &StartupScreen::SettingOn);
}

void StartupScreen::Play() {
  QM_FAIL_IF(playing_, "menus", "play tapped again while the main menu is coming up");
  // Set before the delay starts, so taps during the wait are refused.
  playing_ = true;
  engine::Preferences& prefs = engine().prefs();
  // A missing key reads as the default 0 and counts as a first run; once 1 is stored, the block is
  // skipped.
  if (prefs.GetInt(firstTimeKey, 0) == 0) {
    prefs.SetInt(firstTimeKey, 1);
    prefs.SetString(manualShootKey, "YES");
    prefs.Save();
  }
  CallLater("OnClickOk", LOADING_DELAY);
}

void StartupScreen::OnClickOk() {
  QM_FAIL_IF(!LoadingPrefab, "menus", "StartupScreen on '{}' has no loading template",
             object().Path());
  SceneObject* parent = CanvasObj.get();
  // A missing canvas is only logged and the copy is made with a null parent, while a missing
  // template or loader ends the method.
  if (!parent) Log::Debug("menus", "StartupScreen: no canvas, the loading screen stands alone");
  SceneObject* loading = engine().CreateCopy(*LoadingPrefab, parent);
  QM_FAIL_IF(!loading, "menus", "the loading screen could not be made");
  auto* loader = loading->Get<SceneLoader>();
  QM_FAIL_IF(!loader, "menus", "the loading template '{}' has no SceneLoader", loading->name);
  loader->LoadScene(YourFirstGameLevelName);
}

QM_REGISTER_COMPONENT(StartupScreen)

}  // namespace qm::game

/*
 * Keeps one background load at a time. LoadScene stores the operation and sets its hold; OnFrame
 * polls it, and either drops a failed load or updates the bar and releases the hold. The index
 * overload turns its index into a name and joins the same path.
 */
#include "menus/SceneLoader.h"

#include "engine/core/SceneSwitcher.h"
#include "engine/ui/UiImage.h"

namespace qm::game {

void SceneLoader::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("LoadingFiller", LoadingFiller);
}

void SceneLoader::DescribeMethods(MethodTable& m) {
  // The casts pick between the two LoadScene overloads, and each gets its own name in the table.
  m.Method("LoadScene", static_cast<void (SceneLoader::*)(std::string)>(&SceneLoader::LoadScene));
  m.Method("LoadSceneAt", static_cast<void (SceneLoader::*)(int)>(&SceneLoader::LoadScene));
}

void SceneLoader::LoadScene(std::string SceneName) {
  // A finished operation stays stored, so done is tested as well; the pointer alone would block
  // the next load.
  QM_FAIL_IF(asynchOperation_ && !asynchOperation_->done, "menus",
             "a scene is already loading: {} not started", SceneName);
  asynchOperation_ = engine().scenes().LoadInBackground(SceneName);
  asynchOperation_->holdActivation = true;
  // A load refused at once is dropped here, so the next call does not find it pending.
  if (asynchOperation_->failed) {
    Log::Debug("menus", "the scene {} cannot be loaded", SceneName);
    asynchOperation_.reset();
  }
}

void SceneLoader::LoadScene(int SceneIndex) {
  const std::string name = engine().scenes().NameAt(SceneIndex);
  QM_FAIL_IF(name.empty(), "menus", "there is no scene at index {}", SceneIndex);
  LoadScene(name);
}

void SceneLoader::OnFrame() {
  if (!asynchOperation_) return;
  if (asynchOperation_->failed) {
    Log::Debug("menus", "loading {} failed", asynchOperation_->sceneName);
    asynchOperation_.reset();
    return;
  }
  if (LoadingFiller) LoadingFiller->SetFillAmount(asynchOperation_->progress);
  // At or past the holding point: compared as a threshold, never as an exact float.
  if (asynchOperation_->progress >= ACTIVATION_PROGRESS) asynchOperation_->holdActivation = false;
}

QM_REGISTER_COMPONENT(SceneLoader)

}  // namespace qm::game

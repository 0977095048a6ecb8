/*
 * Times a mark through full opacity, a fade and its return to the object pool, all measured from
 * startTime, which InitializeDecal sets and OnFrame compares with the clock.
 */
#include "player/DecalFader.h"

#include <algorithm>

#include "engine/render/MeshView.h"
#include "player/ObjectPool.h"

namespace qm::game {

void DecalFader::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("startTime", startTime);
  v.Field("markDuration", markDuration);
  v.Field("RendererComponent", RendererComponent);
  v.Field("parentObj", parentObj);
}

void DecalFader::DescribeMethods(MethodTable& m) {
  m.Method("InitializeDecal", &DecalFader::InitializeDecal);
  m.Method("ReturnToPool", &DecalFader::ReturnToPool);
}

void DecalFader::OnCreate() {
  myTransform = &object();
  if (!RendererComponent) RendererComponent = Get<engine::MeshView>();
  // The mark is the pooled object itself when it hangs straight under the pool.
  if (!parentObj) {
    Transform* parent = transform().parent();
    bool underPool = parent && parent->object().Get<ObjectPool>();
    parentObj = parent && !underPool ? &parent->object() : &object();
  }
}

void DecalFader::SetAlpha(float alpha) {
  engine::MeshView* renderer = RendererComponent.get();
  if (!renderer) return;
  // The colour is read back first so that only its alpha changes.
  tempColor = renderer->material().color;
  tempColor.a = alpha;
  renderer->material().color = tempColor;
}

void DecalFader::InitializeDecal() {
  // startTime is when the fade begins, not when the mark appears. Reuse needs this call again,
  // since it also restores the alpha that the last fade took away.
  startTime = clock().time() + markDuration;
  SetAlpha(1);
}

void DecalFader::ReturnToPool() {
  SceneObject* decal = parentObj.get();
  if (!decal) return;
  if (ObjectPool* pool = ObjectPool::instance.get()) {
    decal->transform().Reparent(&pool->transform(), true);
  } else {
    Log::Debug("decal", "{}: no object pool to take the mark back; it is hidden where it is",
               decal->Path());
  }
  decal->SetShown(false);
}

void DecalFader::OnFrame() {
  const double now = clock().time();
  if (now <= startTime) return;
  // Alpha falls by one per second and stops at 0. With markDuration 10 and a mark set at 5 s, it
  // is opaque until 15 s, clear at about 16 s and handed back after 25 s.
  if (engine::MeshView* renderer = RendererComponent.get())
    SetAlpha(std::max(renderer->material().color.a - clock().frameTime(), 0.0f));
  if (now > startTime + markDuration) ReturnToPool();
}

QM_REGISTER_COMPONENT(DecalFader)

}  // namespace qm::game

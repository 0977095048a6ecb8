/*
 * Registers the component and, on creation, offers its values to RenderState, which keeps the
 * first declaration.
 */
#include "engine/render/SceneAtmosphere.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderState.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(SceneAtmosphere)

void SceneAtmosphere::OnCreate() {
  engine().Service<RenderState>().DeclareEnvironment(*this);
}

}  // namespace qm::engine

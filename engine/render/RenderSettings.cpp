/*
 * Registers the component and, on creation, passes it to RenderState as the scene's environment
 * declaration.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderState.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(RenderSettings)

void RenderSettings::OnCreate() {
  engine().Service<RenderState>().DeclareEnvironment(*this);
}

}  // namespace qm::engine

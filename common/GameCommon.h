#pragma once
// The engine names the game's code uses everywhere, brought into the game namespace once so
// that headers read as game code rather than as a list of qualifications.
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace qm::game {

using engine::Arg;
using engine::Component;
using engine::Engine;
using engine::FieldVisitor;
using engine::MethodTable;
using engine::NextFrame;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;
using engine::Seconds;
using engine::Transform;
namespace Log = engine::Log;

}  // namespace qm::game

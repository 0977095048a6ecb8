/*
 * Defines one function pointer per entry in the header's macro lists and fills them through SDL,
 * so an added entry is defined and loaded without edits here.
 */
#include "engine/gfx/GlApi.h"

#include <SDL.h>

namespace qm::engine::gl {

#define QM_GL_DEFINE(type, name) type name = nullptr;
QM_GL_FUNCTIONS(QM_GL_DEFINE)
QM_GL_FUNCTIONS_3(QM_GL_DEFINE)
#undef QM_GL_DEFINE

bool Load(bool withVertexArrays, std::string& missing) {
  bool ok = true;
#define QM_GL_LOAD(type, name)                                      \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name && ok) {                                                \
    missing = "gl" #name;                                           \
    ok = false;                                                     \
  }
  QM_GL_FUNCTIONS(QM_GL_LOAD)
  if (withVertexArrays) {
    // When skipped, these pointers stay null and must not be called.
    QM_GL_FUNCTIONS_3(QM_GL_LOAD)
  }
#undef QM_GL_LOAD
  return ok;
}

}  // namespace qm::engine::gl

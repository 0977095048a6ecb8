/*
 * Keeps a material's named float and colour properties in two vectors that are searched from the
 * front. All getters, setters and Has checks share one lookup, so a name that was never set reads
 * as the caller's fallback.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace qm::engine {

namespace {
// The pointer follows the constness of List: getters receive a read-only entry, setters one they
// can write through. It points into the vector, so a later push_back can invalidate it.
template <class List>
auto* FindProperty(List& list, std::string_view property) {
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.name == property; });
  return it == list.end() ? nullptr : &*it;
}
}  // namespace

bool Material::HasFloat(std::string_view property) const {
  return FindProperty(floats, property) != nullptr;
}

float Material::GetFloat(std::string_view property, float fallback) const {
  const MaterialFloat* found = FindProperty(floats, property);
  return found ? found->value : fallback;
}

// Overwrites the first entry of that name or appends a new one, so setting never adds a duplicate.
void Material::SetFloat(std::string_view property, float value) {
  if (MaterialFloat* found = FindProperty(floats, property)) {
    found->value = value;
  } else {
    floats.push_back({std::string(property), value});
  }
}

bool Material::HasColor(std::string_view property) const {
  return FindProperty(colors, property) != nullptr;
}

Color Material::GetColor(std::string_view property, Color fallback) const {
  const MaterialColor* found = FindProperty(colors, property);
  return found ? found->value : fallback;
}

void Material::SetColor(std::string_view property, Color value) {
  if (MaterialColor* found = FindProperty(colors, property)) {
    found->value = value;
  } else {
    colors.push_back({std::string(property), value});
  }
}

void Material::VisitFields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("color", color);
  v.Field("mainTexture", mainTexture);
  v.Field("mainTextureOffset", mainTextureOffset);
  v.Field("mainTextureScale", mainTextureScale);
  v.Field("floats", floats);
  v.Field("colors", colors);
}

}  // namespace qm::engine

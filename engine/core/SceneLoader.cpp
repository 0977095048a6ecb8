/*
 * Turns a parsed scene or template file into a tree of silent objects in three passes. The first
 * makes the objects and components and notes their ids and paths, the second reads the component
 * fields, and the third points each reference at its target. A reference can therefore name
 * something further down the file. An error in a pass is thrown as one message and caught in
 * Build, which removes what was made and hands back an empty root list. No callback is run here;
 * activating the roots is left to the caller.
 */
#include "engine/core/SceneLoader.h"

#include <fmt/core.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/FieldJson.h"
#include "engine/core/JsonFile.h"
#include "engine/core/ObjectCopier.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/math/Rotation.h"

namespace qm::engine {

using json = nlohmann::json;

namespace {
struct LoadError {
  std::string message;
};

// Reads into a local first, so `out` keeps its old value when the list has the wrong length or one
// of its entries is not a number.
bool ReadVec3(const json& value, glm::vec3& out) {
  if (!value.is_array() || value.size() != 3) return false;
  glm::vec3 read;
  for (int i = 0; i < 3; ++i)
    if (!ReadFloatNumber(value[i], read[i])) return false;
  out = read;
  return true;
}

}  // namespace

// Holds the state of one load: what was made, the names that references can use, and the work put
// off to later passes. It lives only inside SceneLoader::Build.
class SceneLoader::Builder {
 public:
  Builder(Engine& engine, const std::filesystem::path& file) : engine_(engine), file_(file) {}

  // Root pointers are added to `roots` as they are built, so after a throw the list may be partly
  // filled; Build clears it. ApplyFields has to run before ResolveReferences because reading the
  // fields is what fills `refs_`.
  void Run(const json& document, std::vector<SceneObject*>& roots) {
    if (!document.is_object()) Fail("", "the file is not a JSON object");
    CheckKeys(document, {"format", "version", "objects", "name"}, "");
    if (!document.contains("format") || document["format"] != "quellmark-scene")
      Fail("", "\"format\" must be \"quellmark-scene\"");
    if (!document.contains("version") || !document["version"].is_number_integer())
      Fail("", "\"version\" must be a whole number");
    // Compared as written: a version beyond any integer type is newer too, not wrapped.
    const json& version = document["version"];
    // The JSON parser stores whole numbers from 0 up as unsigned and negative ones as signed, so
    // -1 fails the first test and 0 the second. Only then is the value read as unsigned for the
    // comparison below, where 2 is refused as newer than 1.
    if (!version.is_number_unsigned() || version.get<std::uint64_t>() < 1)
      Fail("", fmt::format("\"version\" must be 1 or more, not {}", version.dump()));
    if (version.get<std::uint64_t>() > SceneLoader::FORMAT_VERSION)
      Fail("", fmt::format("version {} is newer than this game reads ({})", version.dump(),
                           SceneLoader::FORMAT_VERSION));
    if (!document.contains("objects") || !document["objects"].is_array())
      Fail("", "\"objects\" must be a list");
    for (const json& entry : document["objects"])
      roots.push_back(BuildObject(entry, nullptr, 0));
    ApplyFields();
    ResolveReferences();
  }

  // Every object of this load, children and template copies included, a parent before its
  // children. Build uses it to remove everything after a failure, so a new object must be entered
  // here before anything else can throw.
  std::vector<SceneObject*> made;

 private:
  struct PendingFields {
    Component* component;
    // Points into the parsed document, which Build keeps alive until Run has returned.
    const json* fields;
    std::string where;
  };

  // Ends the load from any depth of the recursion. The message reads "file: where: what", or
  // "file: what" when `where` is empty.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw LoadError{where.empty() ? fmt::format("{}: {}", file_.string(), what)
                                  : fmt::format("{}: {}: {}", file_.string(), where, what)};
  }

  // Makes a misspelt key an error: with "postion" the load fails, where otherwise the object would
  // quietly stay at its default place.
  void CheckKeys(const json& entry, std::initializer_list<const char*> allowed,
                 const std::string& where) {
    for (const auto& [key, value] : entry.items()) {
      bool known = false;
      for (const char* name : allowed)
        known = known || key == name;
      if (!known) Fail(where, fmt::format("unknown key \"{}\"", key));
    }
  }

  std::string ObjectWhere(const std::string& path) { return fmt::format("object '{}'", path); }

  // `depth` counts the parents above: a file nested deeper than MAX_NESTING is refused before
  // the recursion can exhaust the stack.
  SceneObject* BuildObject(const json& entry, SceneObject* parent, int depth) {
    // The parent's path is needed before the name is known to be readable: an entry with a bad
    // name under "Root" is reported as object 'Root/?'.
    const std::string parentPath = parent ? parent->Path() + "/" : "";
    if (!entry.is_object()) Fail(ObjectWhere(parentPath + "?"), "an object must be a JSON object");
    if (entry.contains("name") && !entry["name"].is_string())
      Fail(ObjectWhere(parentPath + "?"), "\"name\" must be a text");
    const std::string name = entry.contains("name") ? entry["name"].get<std::string>() : "Object";
    const std::string where = ObjectWhere(parentPath + name);
    CheckKeys(entry,
              {"name", "id", "tag", "layer", "shown", "position", "rotation", "scale", "components",
               "children", "template"},
              where);

    SceneObject* object = nullptr;
    const bool fromTemplate = entry.contains("template");
    if (fromTemplate) {
      if (!entry["template"].is_string()) Fail(where, "\"template\" must be a template name");
      std::string error;
      SceneObject* source = engine_.templates().Load(entry["template"].get<std::string>(), error);
      if (!source) Fail(where, error);
      object = ObjectCopier(engine_).Copy(*source);
      // The copy's whole tree is entered in `made` at once, so a later error removes its children
      // as well as its root.
      CollectTree(*object);
      // An instance without a name of its own takes the template's, not the default "Object".
      object->name = entry.contains("name") ? name : source->name;
    } else {
      object = &engine_.AdoptObject(std::make_unique<SceneObject>(engine_, name));
      object->building_ = true;
      made.push_back(object);
    }
    // Has to come before Path() below, which climbs the parents to put the path together.
    if (parent) {
      object->transform_.AttachTo(parent->transform_);
    }
    ReadObjectFields(entry, *object, where);
    const std::string path = object->Path();
    // Objects and components share one set of ids, so a component cannot reuse the id of an
    // object.
    if (entry.contains("id")) {
      if (!entry["id"].is_string()) Fail(where, "\"id\" must be a text");
      if (!ids_.emplace(entry["id"].get<std::string>(), object->handle()).second)
        Fail(where, fmt::format("the id \"{}\" is used twice", entry["id"].get<std::string>()));
    }
    // The first entry stays when a path repeats: with two roots named "Lamp", the reference "Lamp"
    // means the earlier one. Objects that came along inside a template copy are not entered, only
    // those with an entry in this file.
    paths_.emplace(path, object->handle());

    if (entry.contains("components")) {
      if (!entry["components"].is_array()) Fail(where, "\"components\" must be a list");
      for (const json& c : entry["components"])
        BuildComponent(c, *object, where, fromTemplate);
    }
    if (entry.contains("children")) {
      if (!entry["children"].is_array()) Fail(where, "\"children\" must be a list");
      // A root has depth 0 and is level 1. An object at depth 254 may have children, which are
      // level 256; at depth 255 the test is 256 >= 256 and the load fails. An empty list is
      // accepted at any level.
      if (!entry["children"].empty() && depth + 1 >= SceneLoader::MAX_NESTING)
        Fail(where,
             fmt::format("\"children\" nest deeper than {} levels", SceneLoader::MAX_NESTING));
      for (const json& child : entry["children"])
        BuildObject(child, object, depth + 1);
    }
    return object;
  }

  // Walks with its own stack instead of recursing. A parent is entered before its children.
  void CollectTree(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
      SceneObject* object = stack.back();
      stack.pop_back();
      made.push_back(object);
      for (Transform* child : object->transform().children())
        stack.push_back(&child->object());
    }
  }

  // A missing key leaves the object as it is, so a template instance keeps the copied value for
  // whatever its entry doesn't mention.
  void ReadObjectFields(const json& entry, SceneObject& object, const std::string& where) {
    if (entry.contains("tag")) {
      if (!entry["tag"].is_string()) Fail(where, "\"tag\" must be a text");
      object.tag = entry["tag"].get<std::string>();
    }
    if (entry.contains("layer")) {
      int layer = 0;
      if (!ReadWholeNumber(entry["layer"], 0, 31, layer))
        Fail(where, "\"layer\" must be a whole number from 0 to 31");
      // Layer and shown state are written to the members directly, because SetLayer and SetShown
      // would notify components and the engine about an object still being built. A layer outside
      // 0 to 31 is an error here, where SetLayer clamps it.
      object.layer_ = layer;
    }
    if (entry.contains("shown")) {
      if (!entry["shown"].is_boolean()) Fail(where, "\"shown\" must be true or false");
      object.selfShown_ = entry["shown"].get<bool>();
    }
    glm::vec3 v;
    if (entry.contains("position")) {
      if (!ReadVec3(entry["position"], v)) Fail(where, "\"position\" must be [x, y, z]");
      object.transform_.SetLocalPosition(v);
    }
    if (entry.contains("rotation")) {
      if (!ReadVec3(entry["rotation"], v))
        Fail(where, "\"rotation\" must be Euler angles [x, y, z] in degrees");
      object.transform_.SetLocalRotation(EulerToQuat(v));
    }
    if (entry.contains("scale")) {
      if (!ReadVec3(entry["scale"], v)) Fail(where, "\"scale\" must be [x, y, z]");
      object.transform_.SetLocalScale(v);
    }
  }

  void BuildComponent(const json& entry, SceneObject& object, const std::string& objectWhere,
                      bool fromTemplate) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      Fail(objectWhere, "each component needs a \"type\"");
    const std::string typeName = entry["type"].get<std::string>();
    const std::string where = fmt::format("{}, component {}", objectWhere, typeName);
    CheckKeys(entry, {"type", "id", "enabled", "fields"}, where);
    const ComponentType* type = FindComponentType(typeName);
    if (!type) Fail(objectWhere, fmt::format("unknown component type \"{}\"", typeName));
    // An abstract type is registered without a create function, so it can be found by name but not
    // made.
    if (!type->create)
      Fail(objectWhere, fmt::format("component type \"{}\" is abstract", typeName));
    // An instance of a template may name a component the template already has: its
    // fields are then overrides of the copy's.
    Component* component = nullptr;
    if (fromTemplate) {
      for (const auto& existing : object.components_) {
        // The type must be exactly the same, a derived one doesn't count, and the first match is
        // taken. Two entries of one type in an instance therefore write to the same component.
        if (&existing->Type() == type) {
          component = existing.get();
          break;
        }
      }
    }
    if (!component) {
      std::unique_ptr<Component> made = type->create();
      component = made.get();
      component->sequence_ = engine_.NextSequence();
      // Uses the object's own AttachComponent, which only sets pointers and stores the component,
      // rather than the engine's, which SceneObject::Add goes through.
      object.AttachComponent(std::move(made));
    }
    if (entry.contains("enabled")) {
      if (!entry["enabled"].is_boolean()) Fail(where, "\"enabled\" must be true or false");
      component->enabled_ = entry["enabled"].get<bool>();
    }
    if (entry.contains("id")) {
      if (!entry["id"].is_string()) Fail(where, "\"id\" must be a text");
      if (!ids_.emplace(entry["id"].get<std::string>(), component->handle()).second)
        Fail(where, fmt::format("the id \"{}\" is used twice", entry["id"].get<std::string>()));
    }
    if (entry.contains("fields")) {
      if (!entry["fields"].is_object()) Fail(where, "\"fields\" must be a JSON object");
      // Reading waits until all objects exist. The raw component pointer stays good, since the
      // object owns the component through a unique_ptr that can move without moving the component.
      pendingFields_.push_back({component, &entry["fields"], where});
    }
  }

  void ApplyFields() {
    for (const PendingFields& pending : pendingFields_) {
      FieldList fields;
      pending.component->VisitFields(fields);
      FieldJsonReader reader(engine_, refs_);
      std::string error;
      // Marks where this component's references begin, so each gets its prefix once. If `refs_`
      // held 3 entries and the reader added 2, only entries 3 and 4 are changed, for example from
      // "target" to "object 'Root', component Lamp, target".
      const std::size_t firstRef = refs_.size();
      if (!reader.ReadObject(fields, *pending.fields, error)) Fail(pending.where, error);
      for (std::size_t i = firstRef; i < refs_.size(); ++i)
        refs_[i].where = pending.where + ", " + refs_[i].where;
    }
  }

  // A reference with a template name points at the loaded template itself, not at a copy. Any
  // other is looked up among the ids first and then the paths, so an id hides a path spelt the
  // same. The chosen target's handle goes into the field's slot.
  void ResolveReferences() {
    for (const PendingRef& ref : refs_) {
      Tracked* target = nullptr;
      if (!ref.templateName.empty()) {
        std::string error;
        SceneObject* root = engine_.templates().Load(ref.templateName, error);
        if (!root) Fail(ref.where, error);
        target = root;
      } else {
        auto it = ids_.find(ref.target);
        if (it == ids_.end()) it = paths_.find(ref.target);
        if (it == paths_.end() || !detail::Resolve(it->second))
          Fail(ref.where,
               fmt::format("the reference \"{}\" names nothing in this file", ref.target));
        target = detail::Resolve(it->second);
      }
      target = PickTarget(*target, ref);
      if (!target)
        Fail(ref.where, fmt::format("\"{}\" has no {}",
                                    ref.templateName.empty() ? ref.target : ref.templateName,
                                    ref.component.empty() ? ref.traits->typeName : ref.component));
      *ref.traits->slot(ref.field) = target->handle();
    }
  }

  // Fits what the reference names to what the field can hold. A target that fits is used as it is;
  // a component named for an object field gives its owner; an object named for a component field
  // gives its first component that fits, narrowed to an exact type name if the reference has one.
  // Null means nothing fits.
  Tracked* PickTarget(Tracked& target, const PendingRef& ref) {
    if (ref.traits->accepts(&target) && ref.component.empty()) return &target;
    auto* object = dynamic_cast<SceneObject*>(&target);
    if (!object) {
      auto* component = dynamic_cast<Component*>(&target);
      if (component && ref.traits->toObject) return &component->object();
      return nullptr;
    }
    for (const auto& component : object->components_) {
      if (!ref.component.empty() && component->Type().name != ref.component) continue;
      if (ref.traits->accepts(component.get())) return component.get();
    }
    return nullptr;
  }

  Engine& engine_;
  const std::filesystem::path& file_;
  std::map<std::string, Handle> ids_;
  std::map<std::string, Handle> paths_;
  std::vector<PendingFields> pendingFields_;
  std::vector<PendingRef> refs_;
};

SceneLoader::SceneLoader(Engine& engine, std::filesystem::path file)
    : engine_(engine), file_(std::move(file)) {}

// On false, `error` holds the reason and no object of this load is left. On true, the caller has
// to activate the roots or destroy them.
bool SceneLoader::Build(std::vector<SceneObject*>& roots, std::string& error) {
  std::string text;
  if (!ReadDataFileText(file_, text, error)) return false;
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    error = fmt::format("{}: not valid JSON", file_.string());
    return false;
  }
  Builder builder(engine_, file_);
  // From here on a non-empty `error` is what marks the load as failed, so it must start empty.
  error.clear();
  try {
    builder.Run(document, roots);
  } catch (const LoadError& failure) {
    error = failure.message;
  } catch (const nlohmann::json::exception& failure) {
    // A value of a type the checks above did not expect: still one line, never a crash.
    error = fmt::format("{}: {}", file_.string(), failure.what());
  }
  if (!error.empty()) {
    // Nothing half-built stays: the objects never ran a callback, so they go silently.
    for (auto it = builder.made.rbegin(); it != builder.made.rend(); ++it) {
      (*it)->transform().children_.clear();
      (*it)->transform().parent_ = nullptr;
    }
    // The links between parents and children were all cut above, so no removal can follow one to
    // an object that is already gone.
    for (SceneObject* object : builder.made)
      engine_.RemoveObjectSilently(*object);
    roots.clear();
    return false;
  }
  return true;
}

}  // namespace qm::engine

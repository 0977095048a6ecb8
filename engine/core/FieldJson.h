#pragma once
// Declared fields to and from JSON: the scene loader reads them, the state dump writes them.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace qm::engine {

class Engine;
class Component;

// A reference read from a file, resolved once every object of the file exists.
struct PendingRef {
  const RefTraits* traits;
  void* field;
  std::string target;        // an id or a path in the same file
  std::string component;     // optional: the component class to pick on that object
  std::string templateName;  // or a template
  std::string where;         // for the error message
};

class FieldJsonReader {
 public:
  FieldJsonReader(Engine& engine, std::vector<PendingRef>& refs) : engine_(engine), refs_(refs) {}
  // Writes each key of the JSON object into the field of that name; an unknown key or a
  // value of the wrong type fails with error naming the field.
  bool ReadObject(const FieldList& fields, const nlohmann::json& object, std::string& error);
  bool ReadValue(const FieldInfo& field, const nlohmann::json& value, const std::string& path,
                 std::string& error);

 private:
  Engine& engine_;
  std::vector<PendingRef>& refs_;
};

nlohmann::json FieldToJson(const FieldInfo& field);
nlohmann::json ComponentFieldsToJson(Component& component);

}  // namespace qm::engine

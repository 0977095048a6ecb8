#pragma once
// Reading a --dump-state file in the app tests: an object by its path and a component's fields
// by type, with a test failure naming what is missing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace qm::app::testing {

inline const nlohmann::json& ObjectAt(const nlohmann::json& dump, const std::string& path) {
  static const nlohmann::json none;
  for (const nlohmann::json& object : dump["objects"])
    if (object["path"] == path) return object;
  ADD_FAILURE() << "no object " << path;
  return none;
}

inline const nlohmann::json& FieldsOf(const nlohmann::json& dump, const std::string& path,
                                      const std::string& type) {
  static const nlohmann::json none;
  for (const nlohmann::json& component : ObjectAt(dump, path)["components"])
    if (component["type"] == type) return component["fields"];
  ADD_FAILURE() << "no " << type << " on " << path;
  return none;
}

}  // namespace qm::app::testing

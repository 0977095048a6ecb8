#include "app/checks/Validator.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "app/Product.h"
#include "app/checks/DataCheck.h"
#include "engine/anim/AnimGraph.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/input/InputSettings.h"

namespace qm::app {
namespace {

namespace fs = std::filesystem;

// The files of a folder (and its subfolders) with that extension, sorted so the report is in
// the same order on every machine.
std::vector<fs::path> FilesIn(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == extension) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

void ReadScenes(DataCheckContext& context) {
  const fs::path folder = context.assetsDir() / "scenes";
  const fs::path listFile = folder / "scenes.json";
  nlohmann::json list;
  std::string error;
  if (!engine::ReadJsonFile(listFile, list, error)) {
    context.Report(fs::path(), error);
    return;
  }
  if (!list.contains("scenes") || !list["scenes"].is_array()) {
    context.Report(listFile, "\"scenes\" must be a list");
    return;
  }
  for (const nlohmann::json& entry : list["scenes"]) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        !entry.contains("file") || !entry["file"].is_string()) {
      context.Report(listFile, "each scene needs a \"name\" and a \"file\"");
      continue;
    }
    CheckedFile file;
    file.kind = CheckedFile::Kind::Scene;
    file.name = entry["name"].get<std::string>();
    file.path = folder / entry["file"].get<std::string>();
    engine::SceneLoader loader(context.engine(), file.path);
    if (!loader.Build(file.roots, error)) {
      context.Report(fs::path(), error);
      continue;
    }
    context.mutableFiles().push_back(std::move(file));
  }
  if (list.contains("start") &&
      (!list["start"].is_string() || !context.FindScene(list["start"].get<std::string>())))
    context.Report(listFile, "\"start\" names no scene of the list");
}

// The templates that the object entries of a template file start from ("template": name).
void CollectCopiedTemplates(const nlohmann::json& entries, std::vector<std::string>& names) {
  if (!entries.is_array()) return;
  for (const nlohmann::json& entry : entries) {
    if (!entry.is_object()) continue;
    if (auto it = entry.find("template"); it != entry.end() && it->is_string())
      names.push_back(it->get<std::string>());
    if (auto it = entry.find("children"); it != entry.end()) CollectCopiedTemplates(*it, names);
  }
}

// The template files in an order where each comes after the templates it copies, so that a
// problem of a copied template is told on that template's file, not on the first file that
// copies it. Otherwise sorted by path; a file that does not read keeps its place.
std::vector<fs::path> TemplatesInCopyOrder(const fs::path& folder) {
  const std::vector<fs::path> files = FilesIn(folder, ".json");
  std::map<std::string, fs::path> byName;
  for (const fs::path& path : files)
    byName.emplace(path.lexically_relative(folder).replace_extension().generic_string(), path);
  std::vector<fs::path> ordered;
  std::set<std::string> placed;
  std::function<void(const std::string&)> place = [&](const std::string& name) {
    const auto file = byName.find(name);
    if (file == byName.end() || !placed.insert(name).second) return;
    nlohmann::json text;
    std::string ignored;
    std::vector<std::string> copied;
    if (engine::ReadJsonFile(file->second, text, ignored) && text.is_object())
      CollectCopiedTemplates(text.value("objects", nlohmann::json()), copied);
    for (const std::string& inner : copied)
      place(inner);
    ordered.push_back(file->second);
  };
  for (const auto& [name, path] : byName)
    place(name);
  return ordered;
}

void ReadTemplates(DataCheckContext& context) {
  const fs::path folder = context.assetsDir() / "templates";
  for (const fs::path& path : TemplatesInCopyOrder(folder)) {
    std::string name = path.lexically_relative(folder).replace_extension().generic_string();
    std::string error;
    engine::SceneObject* root = context.engine().templates().Load(name, error);
    if (!root) {
      context.Report(fs::path(), error);
      continue;
    }
    CheckedFile file;
    file.kind = CheckedFile::Kind::Template;
    file.name = std::move(name);
    file.path = path;
    file.roots.push_back(root);
    context.mutableFiles().push_back(std::move(file));
  }
}

// The data files that are not object trees: each must read as its loader reads it.
void ReadOtherFiles(DataCheckContext& context) {
  const fs::path assets = context.assetsDir();
  for (const fs::path& path : FilesIn(assets / "animation", ".json")) {
    std::string error;
    if (!engine::AnimGraph::LoadFile(path, error)) context.Report(fs::path(), error);
  }
  std::error_code ignored;
  if (const fs::path input = assets / "input.json"; fs::exists(input, ignored)) {
    engine::InputSettings settings;
    std::string error;
    if (!settings.Load(input, context.engine().config().productName, error))
      context.Report(fs::path(), error);
  }
  if (const fs::path clips = assets / "sounds" / engine::ClipLibrary::DATA_FILE_NAME;
      fs::exists(clips, ignored)) {
    nlohmann::json lengths;
    std::string error;
    if (!engine::ReadJsonFile(clips, lengths, error)) {
      context.Report(fs::path(), error);
    } else {
      for (const auto& [name, value] : lengths.items())
        if (!value.is_number() || value.get<double>() < 0)
          context.Report(clips, fmt::format("clip \"{}\": the length must be a number of "
                                            "seconds >= 0",
                                            name));
    }
  }
  if (const fs::path sprites = assets / "ui" / "sprites.json"; fs::exists(sprites, ignored)) {
    nlohmann::json list;
    std::string error;
    if (!engine::ReadJsonFile(sprites, list, error)) {
      context.Report(fs::path(), error);
    } else if (!list.contains("sprites") || !list["sprites"].is_object()) {
      context.Report(sprites, "needs a \"sprites\" object");
    } else {
      for (const auto& [name, entry] : list["sprites"].items())
        if (entry.contains("file") &&
            (!entry["file"].is_string() ||
             !fs::is_regular_file(sprites.parent_path() / entry["file"].get<std::string>(),
                                  ignored)))
          context.Report(sprites, fmt::format("sprite \"{}\": its file does not exist", name));
    }
  }
}

// A report line whose file is empty came whole from a loader ("<file>: ...").
std::string Printable(const std::string& line) {
  return line.starts_with(": ") ? line.substr(2) : line;
}

}  // namespace

int RunValidation(const fs::path& assetsDir) {
  engine::EngineConfig config;  // no data folder: preferences in memory, nothing written
  config.productName = PRODUCT_NAME;
  if (!assetsDir.empty()) config.assetsDir = assetsDir;
  engine::Engine engine(config);
  DataCheckContext context(engine);
  // Templates first: a problem inside a template is reported on the template's own file, not
  // on the scene that copies it.
  ReadTemplates(context);
  ReadScenes(context);
  ReadOtherFiles(context);
  for (const auto& [name, check] : RegisteredDataChecks())
    check(context);

  for (const std::string& line : context.lines())
    std::fprintf(stderr, "%s\n", Printable(line).c_str());
  std::printf("validate files=%zu checks=%zu problems=%d\n", context.files().size(),
              RegisteredDataChecks().size(), context.problemCount());
  std::fflush(stdout);
  for (const CheckedFile& file : context.files())
    if (file.kind == CheckedFile::Kind::Scene)
      for (engine::SceneObject* root : file.roots)
        engine.DestroyNow(*root);
  return context.problemCount() == 0 ? 0 : 2;
}

}  // namespace qm::app

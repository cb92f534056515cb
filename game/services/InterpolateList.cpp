/*
 * Parses the promoted-apps table into rows and keeps one copy for the process. inst() loads it on
 * first use through FromText, which yields an empty list when the text can't be read as rows.
 */
#include "game/services/InterpolateList.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/ProcessState.h"
#include "game/services/TableLoader.h"

InterpolateList InterpolateList::FromText(const std::string& text, const std::string& path) {
  InterpolateList table;
  std::vector<Interpolate> rows;
  const bool ok = TableLoader::ForEachRow(text, path, [&](const nlohmann::json& r, int i) {
    Interpolate row;
    TableLoader::Field(r, "id", row.id, path, i);
    TableLoader::Field(r, "web", row.web, path, i);
    TableLoader::Field(r, "cn", row.cn, path, i);
    TableLoader::Field(r, "web_and", row.web_and, path, i);
    TableLoader::Field(r, "en", row.en, path, i);
    TableLoader::Field(r, "hant", row.hant, path, i);
    rows.push_back(std::move(row));
  });
  // Rows are collected aside, so a failed read leaves no partial list.
  if (ok) table.list = std::move(rows);
  return table;
}

InterpolateList& InterpolateList::inst() {
  static std::unique_ptr<InterpolateList> held;
  static const bool registered = [] {
    // Registered once; a process reset drops the table and the next inst() loads it again.
    eng::RegisterProcessReset([] { held.reset(); });
    return true;
  }();
  (void)registered;
  if (!held) held = std::make_unique<InterpolateList>(FromText(TableLoader::LoadText(Path), Path));
  return *held;
}

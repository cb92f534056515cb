/*
 * Parses the level names from JSON rows and keeps one process-wide table, built on the first call
 * of inst and dropped by the process reset hook, so that the next call loads it again.
 */
#include "game/puzzle/LvlNamesList.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/ProcessState.h"
#include "game/services/TableLoader.h"

LvlNamesList LvlNamesList::FromText(const std::string& text, const std::string& path) {
  LvlNamesList table;
  std::vector<LvlNames> rows;
  const bool ok = TableLoader::ForEachRow(text, path, [&](const nlohmann::json& r, int i) {
    LvlNames row;
    TableLoader::Field(r, "id", row.id, path, i);
    TableLoader::Field(r, "cn", row.cn, path, i);
    TableLoader::Field(r, "hant", row.hant, path, i);
    TableLoader::Field(r, "en", row.en, path, i);
    rows.push_back(std::move(row));
  });
  // Rows are kept only when ForEachRow reports success, so a failed read gives an empty table and
  // not a partial one.
  if (ok) table.list = std::move(rows);
  return table;
}

LvlNamesList& LvlNamesList::inst() {
  static std::unique_ptr<LvlNamesList> held;
  // The static initialiser runs once, so the reset hook is registered a single time however often
  // the table is rebuilt.
  static const bool registered = [] {
    eng::RegisterProcessReset([] { held.reset(); });
    return true;
  }();
  (void)registered;
  if (!held) held = std::make_unique<LvlNamesList>(FromText(TableLoader::LoadText(Path), Path));
  return *held;
}

const LvlNames* LvlNamesList::Get(int index) const {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

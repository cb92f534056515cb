/*
 * Turns the language table's text into rows and holds one copy for the process, loaded when inst()
 * is first called.
 */
#include "game/services/LanguageList.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/ProcessState.h"
#include "game/services/TableLoader.h"

LanguageList LanguageList::FromText(const std::string& text, const std::string& path) {
  LanguageList table;
  std::vector<Language> rows;
  const bool ok = TableLoader::ForEachRow(text, path, [&](const nlohmann::json& r, int i) {
    Language row;
    TableLoader::Field(r, "key", row.key, path, i);
    TableLoader::Field(r, "en", row.en, path, i);
    TableLoader::Field(r, "hant", row.hant, path, i);
    rows.push_back(std::move(row));
  });
  // Rows move in once the whole read succeeds; otherwise the list stays empty.
  if (ok) table.list = std::move(rows);
  return table;
}

LanguageList& LanguageList::inst() {
  static std::unique_ptr<LanguageList> held;
  static const bool registered = [] {
    // A process reset frees the table, so references from inst() must not be kept across it.
    eng::RegisterProcessReset([] { held.reset(); });
    return true;
  }();
  (void)registered;
  if (!held) held = std::make_unique<LanguageList>(FromText(TableLoader::LoadText(Path), Path));
  return *held;
}

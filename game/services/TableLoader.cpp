/*
 * Fetches a table's text, parses it as JSON and hands each row object to a callback, which can use
 * the Field overloads to copy members into its own variables. Errors are logged with the table's
 * path, and with the row index where there is one, and reading goes on with the next row or
 * member.
 */
#include "game/services/TableLoader.h"

#include <climits>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "game/services/AssetsManager.h"

std::string TableLoader::LoadText(const std::string& path, Source source) {
  if (source == Source::AssetsManager) return AssetsManager::inst().LoadText(path, "");
  auto asset = eng::Resources::Load<eng::TextAsset>(path);
  return asset ? asset->text() : std::string();
}

bool TableLoader::ForEachRow(const std::string& text, const std::string& path,
                             const std::function<void(const nlohmann::json&, int)>& row) {
  if (text.empty()) return true;
  // The false argument turns parse exceptions off; invalid text comes back as a discarded value,
  // tested next.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    eng::Log::Error("table " + path + ": not valid JSON");
    return false;
  }
  if (!root.is_object()) {
    eng::Log::Error("table " + path + ": not a JSON object");
    return false;
  }
  auto list = root.find("list");
  // An absent or null "list" is a valid table without rows, whereas a "list" of another type is a
  // failure.
  if (list == root.end() || list->is_null()) return true;
  if (!list->is_array()) {
    eng::Log::Error("table " + path + ": \"list\" is not an array");
    return false;
  }
  int index = 0;
  for (const auto& r : *list) {
    if (!r.is_object()) eng::Log::Error("table " + path + ": row " + std::to_string(index) + " is not an object");
    else row(r, index);
    // Skipped elements are counted too, so the index is the position in the array: if element 1 is
    // not an object, the next row still gets 2.
    ++index;
  }
  return true;
}

void TableLoader::Field(const nlohmann::json& row, const char* name, std::string& out, const std::string& path,
                        int index) {
  auto it = row.find(name);
  // An absent or null member is no error and leaves out as the caller set it, which makes that
  // value the default.
  if (it == row.end() || it->is_null()) return;
  if (it->is_string()) out = it->get<std::string>();
  else
    eng::Log::Error("table " + path + ": row " + std::to_string(index) + " field \"" + name + "\" is not a string");
}

void TableLoader::Field(const nlohmann::json& row, const char* name, int& out, const std::string& path, int index) {
  auto it = row.find(name);
  if (it == row.end() || it->is_null()) return;
  // The range is tested as long long before narrowing, so 3000000000 is logged and out keeps its
  // value. A number written as 3.0 is refused too, since the parser holds it as floating point.
  if (it->is_number_integer() && it->get<long long>() >= INT_MIN && it->get<long long>() <= INT_MAX)
    out = it->get<int>();
  else
    eng::Log::Error("table " + path + ": row " + std::to_string(index) + " field \"" + name +
                    "\" is not a 32-bit integer");
}

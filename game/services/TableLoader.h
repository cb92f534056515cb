#pragma once
// The common loader of the JSON tables shipped as text resources: one object whose member "list" is
// an array of row objects. A missing or empty resource gives no rows; text that is not such an
// object gives no rows and one error line naming the table. A row member of the wrong type keeps the
// field's default and logs an error; members that match no field are ignored.
// Each table's root record holds its rows and loads once per process (see LanguageList).
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class TableLoader {
 public:
  enum class Source { Resources, AssetsManager };

  // The table's text, or the empty text when there is no such resource.
  static std::string LoadText(const std::string& path, Source source = Source::Resources);
  // Calls row for each row object in order; false when the text is not a table (an empty text is a
  // table without rows). Array elements that are not objects are skipped with an error line.
  static bool ForEachRow(const std::string& text, const std::string& path,
                         const std::function<void(const nlohmann::json& row, int index)>& row);
  static void Field(const nlohmann::json& row, const char* name, std::string& out, const std::string& path, int index);
  static void Field(const nlohmann::json& row, const char* name, int& out, const std::string& path, int index);
};

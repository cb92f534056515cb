#pragma once
// The language table "table/Language": one row per text, keyed by its Simplified Chinese wording.
#include <string>
#include <vector>

struct Language {
  std::string key;   // Simplified Chinese text, also the lookup key
  std::string en;    // English
  std::string hant;  // Traditional Chinese
};

class LanguageList {
 public:
  static constexpr const char* Path = "table/Language";
  std::vector<Language> list;

  // Loaded on first access and kept for the process; a failed load is not retried.
  static LanguageList& inst();
  // Rows from table text (the loader's rules); used by inst() and by tests.
  static LanguageList FromText(const std::string& text, const std::string& path);
};

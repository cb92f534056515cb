#pragma once
// The level names table "table/LvlNames": row i names level index i, in catalogue order.
#include <string>
#include <vector>

struct LvlNames {
  int id = 0;        // the row's number; not used for lookup
  std::string cn;    // Simplified Chinese
  std::string hant;  // Traditional Chinese
  std::string en;    // English
};

class LvlNamesList {
 public:
  static constexpr const char* Path = "table/LvlNames";
  std::vector<LvlNames> list;

  // Loaded on first access and kept for the process; a failed load is not retried.
  static LvlNamesList& inst();
  static LvlNamesList FromText(const std::string& text, const std::string& path);
  // The row of a level, or none.
  const LvlNames* Get(int index) const;
};

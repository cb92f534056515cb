// The JSON table loader and the tables built on it (language rows, the promoted-apps list): any
// text gives rows or an error line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "game/services/InterpolateList.h"
#include "game/services/LanguageList.h"
#include "game/services/TableLoader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string text(reinterpret_cast<const char*>(data), size);
  int rows = 0;
  const bool ok = TableLoader::ForEachRow(text, "fuzz", [&](const nlohmann::json& row, int index) {
    FUZZ_CHECK(row.is_object());
    FUZZ_CHECK(index >= 0);
    std::string s;
    int n = 0;
    TableLoader::Field(row, "key", s, "fuzz", index);
    TableLoader::Field(row, "id", n, "fuzz", index);
    ++rows;
  });
  if (!ok) FUZZ_CHECK(rows == 0);
  LanguageList::FromText(text, "fuzz");
  const InterpolateList apps = InterpolateList::FromText(text, "fuzz");
  FUZZ_CHECK(ok || apps.list.empty());
  return 0;
}

// The int-list and int,int-map texts kept in the store: any text reads, and what it reads writes
// back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/services/UtilsTableData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::vector<int> list = UtilsTableData::GetIntListFromString(text);
  const std::string listText = UtilsTableData::ListToString(list);
  FUZZ_CHECK(UtilsTableData::GetIntListFromString(listText) == list, listText);

  const IntIntMap map = UtilsTableData::GetIntIntDatasFromString(text);
  const std::string mapText = UtilsTableData::MapToString(map);
  FUZZ_CHECK(UtilsTableData::GetIntIntDatasFromString(mapText) == map, mapText);

  const int n = UtilsTableData::ParseInt(text);
  if (n != 0) FUZZ_CHECK(UtilsTableData::ParseInt(std::to_string(n)) == n);
  return 0;
}

// The level catalogue codec: any text reads without crashing, and what it reads writes back to a
// text that reads as the same catalogue (writing is stable after one pass).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/puzzle/model/LevelCodec.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CatalogueRead read = LevelCodec::Read(text);
  if (!read.error.empty()) {
    FUZZ_CHECK(read.models.cps.empty());
    return 0;
  }
  for (int i : read.rejected) FUZZ_CHECK(i >= 0 && static_cast<std::size_t>(i) < read.models.cps.size());
  FUZZ_CHECK(read.problems.size() == read.rejected.size());
  const std::string once = LevelCodec::Write(read.models);
  const CatalogueRead again = LevelCodec::Read(once);
  FUZZ_CHECK(again.error.empty(), again.error);
  FUZZ_CHECK(again.models.cps.size() == read.models.cps.size());
  FUZZ_CHECK(LevelCodec::Write(again.models) == once, once);
  return 0;
}

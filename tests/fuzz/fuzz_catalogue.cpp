// The level catalogue codec: any text reads without crashing, gives the answer of the plain tree
// reader, and what it reads writes back to a text that reads as the same catalogue (writing is
// stable after one pass).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/puzzle/model/LevelCodec.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CatalogueRead read = LevelCodec::Read(text);
  const CatalogueRead tree = LevelCodec::ReadAsTree(text);
  FUZZ_CHECK(read.error == tree.error, read.error + " / " + tree.error);
  FUZZ_CHECK(read.listed == tree.listed);
  FUZZ_CHECK(read.models == tree.models);
  FUZZ_CHECK(read.rejected == tree.rejected && read.malformed == tree.malformed && read.problems == tree.problems);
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

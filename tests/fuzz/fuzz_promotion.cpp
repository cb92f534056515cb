// The downloaded cross-promotion document: any text decodes to a list within its limits, or to
// nothing at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/outside/InterpolateNew.h"
#include "tests/fuzz/FuzzSupport.h"

using Kel::Extends::InterpolateNewList;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string text(reinterpret_cast<const char*>(data), size);
  InterpolateNewList out;
  const auto result = InterpolateNewList::Decode(text, out);
  if (result != InterpolateNewList::DecodeResult::Ok) {
    FUZZ_CHECK(out.list.empty());
    return 0;
  }
  FUZZ_CHECK(out.list.size() <= InterpolateNewList::kMaxEntries);
  for (const auto& e : out.list) FUZZ_CHECK(e.pos.listInt.size() <= InterpolateNewList::kMaxListInts);
  InterpolateNewList::DecodeTemp(text);
  return 0;
}

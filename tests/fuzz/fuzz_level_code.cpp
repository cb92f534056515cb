// The level share code reader: any text reads without crashing and is either refused with one line
// saying why, or gives a board whose code is the text itself (blanks around it dropped, letters in
// capitals) and which reads back to the same board.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/puzzle/model/LevelCheck.h"
#include "game/puzzle/model/LevelShareCode.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const ShareCodeRead read = LevelShareCode::Decode(text);
  if (!read.level) {
    FUZZ_CHECK(read.problem != ShareCodeRead::Problem::None);
    FUZZ_CHECK(!read.error.empty() && read.error.find('\n') == std::string::npos, read.error);
    return 0;
  }
  FUZZ_CHECK(read.problem == ShareCodeRead::Problem::None && read.error.empty(), read.error);
  FUZZ_CHECK(LevelCheck::StartProblem(*read.level).empty());
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  std::string canonical(text);
  for (char& ch : canonical) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  std::string error;
  const std::string code = LevelShareCode::Encode(*read.level, &error);
  FUZZ_CHECK(code == canonical, canonical + " encodes as " + code + " " + error);
  const ShareCodeRead again = LevelShareCode::Decode(code);
  FUZZ_CHECK(again.level && *again.level == *read.level, code);
  return 0;
}

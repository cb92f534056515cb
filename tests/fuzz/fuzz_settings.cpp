// settings.json: a text is accepted with the required names set, or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/shell/GameSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string text(reinterpret_cast<const char*>(data), size);
  GameSettingsValues values;
  std::string error;
  if (GameSettings::Parse(text, values, error)) {
    FUZZ_CHECK(!values.productName.empty());
    FUZZ_CHECK(!values.packageName.empty());
  } else {
    FUZZ_CHECK(!error.empty());
  }
  return 0;
}

// Downloaded image bytes as the icon download decodes them: an image or null, never a crash, and
// a decoded image has the pixels its size says.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/assets/Texture.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::vector<std::uint8_t> bytes(data, data + size);
  auto t = eng::Texture::Decode(bytes, "fuzz");
  if (t) {
    FUZZ_CHECK(t->width() > 0 && t->height() > 0);
    FUZZ_CHECK(t->pixels().size() == static_cast<std::size_t>(t->width()) * t->height() * 4);
  }
  return 0;
}

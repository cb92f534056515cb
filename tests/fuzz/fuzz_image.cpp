// Downloaded image bytes through the download decoder: the signature check, the header limits and
// the PNG and JPEG libraries. Any bytes give an image within the limits or a reason, never a
// crash, a hang or an allocation past the limits.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/net/ImageDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::vector<std::uint8_t> bytes(data, data + size);
  const eng::ImageLimits limits;  // the limits icons are downloaded with
  const eng::DecodedImage image = eng::DecodeImage(bytes, limits);
  if (!image.ok()) {
    FUZZ_CHECK(image.rgba.empty());
    return 0;
  }
  FUZZ_CHECK(image.kind == eng::SniffImage(bytes) && image.kind != eng::ImageKind::Unknown);
  FUZZ_CHECK(image.width > 0 && image.height > 0 && image.width <= limits.maxSide && image.height <= limits.maxSide);
  FUZZ_CHECK(image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4);
  FUZZ_CHECK(image.rgba.size() <= limits.maxBytes);
  return 0;
}

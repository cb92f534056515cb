#include "engine/assets/AudioClip.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

namespace {

std::uint64_t LittleEndian(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool Tag(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
  const std::size_t n = std::strlen(tag);
  return at + n <= b.size() && std::memcmp(&b[at], tag, n) == 0;
}

double Fail(std::string* problem, const char* why) {
  if (problem != nullptr) *problem = why;
  return 0;
}

// Page layout: "OggS", version, header type, granule position (8), serial (4), sequence (4),
// checksum (4), segment count, segment table, then the packet data.
constexpr std::size_t kOggPageHeader = 27;

double OggLength(const std::vector<std::uint8_t>& b, std::string* problem) {
  if (b.size() < kOggPageHeader || b[4] != 0) return Fail(problem, "not an Ogg page");
  const std::size_t packet = kOggPageHeader + b[26];
  // Vorbis identification packet: type 1, "vorbis", version (4), channels (1), sample rate (4).
  if (!Tag(b, packet, "\x01vorbis") || packet + 16 > b.size()) return Fail(problem, "no Vorbis identification header");
  const std::uint64_t rate = LittleEndian(&b[packet + 12], 4);
  if (rate == 0) return Fail(problem, "sample rate 0");
  const std::uint64_t serial = LittleEndian(&b[14], 4);
  // The last page of this stream that ends a packet carries the total sample count.
  for (std::size_t i = b.size() - kOggPageHeader + 1; i-- > 0;) {
    if (!Tag(b, i, "OggS") || b[i + 4] != 0 || LittleEndian(&b[i + 14], 4) != serial) continue;
    const std::uint64_t granule = LittleEndian(&b[i + 6], 8);
    if (granule == ~std::uint64_t{0}) continue;  // no packet ends on this page
    return static_cast<double>(granule) / static_cast<double>(rate);
  }
  return Fail(problem, "no page with a granule position");
}

double WavLength(const std::vector<std::uint8_t>& b, std::string* problem) {
  if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return Fail(problem, "neither Ogg Vorbis nor WAV");
  std::uint64_t byteRate = 0;
  bool haveData = false;
  std::uint64_t dataSize = 0;
  for (std::size_t i = 12; i + 8 <= b.size();) {
    const std::uint64_t size = LittleEndian(&b[i + 4], 4);
    if (Tag(b, i, "fmt ") && size >= 16 && i + 20 <= b.size()) byteRate = LittleEndian(&b[i + 16], 4);
    if (Tag(b, i, "data")) {
      haveData = true;
      // A truncated file (or one written by a streamer that never filled in the size) holds
      // only what is there.
      dataSize = std::min<std::uint64_t>(size, b.size() - (i + 8));
    }
    i += 8 + size + (size & 1);
  }
  if (byteRate == 0) return Fail(problem, "no format chunk with a byte rate");
  if (!haveData) return Fail(problem, "no data chunk");
  return static_cast<double>(dataSize) / static_cast<double>(byteRate);
}

}  // namespace

double AudioClip::MeasureLength(const std::vector<std::uint8_t>& bytes, std::string* problem) {
  if (bytes.empty()) return Fail(problem, "no bytes");
  std::string why;
  const double seconds = Tag(bytes, 0, "OggS") ? OggLength(bytes, &why) : WavLength(bytes, &why);
  if (why.empty() && seconds <= 0) why = "no sound in it";
  if (!why.empty()) return Fail(problem, why.c_str());
  return seconds;
}

double AudioClip::length() const {
  if (length_ < 0) {
    std::string problem;
    length_ = MeasureLength(bytes_, &problem);
    if (!problem.empty())
      Log::Error("Sound " + (path().empty() ? std::string("-") : path()) + " has no length: " + problem);
  }
  return length_;
}

}  // namespace eng

/*
 * Carries a window's position and size from one run to the next as four integers in a small text
 * file. Reading caps the file's size, then parses strictly, and whatever is refused becomes an
 * empty result instead of an error. Writing fills a second file and renames it into place. The
 * formatter and the parser must agree on the order x, y, width, height.
 */
#include "app/WindowPlace.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace {
// A window smaller than the smallest --size or larger than any display is no window of ours.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;
constexpr int kMaxCoordinate = 100000;
// Ample for one line: four ints of at most 11 characters, each with a separator, make 48 bytes.
constexpr std::uint64_t kMaxFileBytes = 256;
}  // namespace

// Spaces and newlines both separate numbers, in any amount. "-1200 40 720 1280" is a place with a
// negative x.
std::optional<eng::WindowPlace> ParseWindowPlace(const std::string& text) {
  std::vector<int> v;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\n')) ++p;
    if (p == end) break;
    int n = 0;
    const auto [next, ec] = std::from_chars(p, end, n);
    // A number must end at a separator or at the end of the text, so "12.5" or "12,5" refuses the
    // whole text.
    if (ec != std::errc() || (next < end && *next != ' ' && *next != '\n')) return std::nullopt;
    v.push_back(n);
    p = next;
  }
  if (v.size() != 4) return std::nullopt;
  const eng::WindowPlace place{v[0], v[1], v[2], v[3]};
  if (std::abs(place.x) > kMaxCoordinate || std::abs(place.y) > kMaxCoordinate) return std::nullopt;
  for (int side : {place.width, place.height})
    if (side < kMinSide || side > kMaxSide) return std::nullopt;
  return place;
}

std::string FormatWindowPlace(const eng::WindowPlace& place) {
  return std::to_string(place.x) + " " + std::to_string(place.y) + " " + std::to_string(place.width) + " " +
         std::to_string(place.height) + "\n";
}

std::optional<eng::WindowPlace> ReadWindowPlace(const std::filesystem::path& file) {
  std::error_code ec;
  // No file yet is the ordinary first run, so it gives no warning.
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::string text, error;
  if (!eng::ReadLocalFile(file, kMaxFileBytes, text, error)) {
    eng::Log::Warning("The window's place " + file.string() + " " + error + "; the window opens centred");
    return std::nullopt;
  }
  std::optional<eng::WindowPlace> place = ParseWindowPlace(text);
  if (!place) eng::Log::Warning("The window's place " + file.string() + " is not a place; the window opens centred");
  return place;
}

bool WriteWindowPlace(const std::filesystem::path& file, const eng::WindowPlace& place) {
  // In the same folder as the target, so the rename stays within one file system.
  const std::filesystem::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << FormatWindowPlace(place);
    // Pushes buffered text out, so that a write error shows in the test below.
    out.flush();
    if (!out) {
      eng::Log::Warning("Could not keep the window's place in " + part.string());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  if (ec) {
    eng::Log::Warning("Could not keep the window's place in " + file.string() + ": " + ec.message());
    // Reuses ec, which is why the message is logged first.
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

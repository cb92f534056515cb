#pragma once
// The one way the game reads a whole local file: resources, settings, a catalogue or an input script
// named on the command line. A file is read only when it is a plain file (or a pipe) no larger than
// the cap its kind gives; a folder, a device, a missing or unreadable file and one over the cap are
// refused with a reason, never with an exception.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

inline constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;

// Reads the whole file into out; false with out empty and error saying why ("is a folder, not a
// file", "is missing", "is 3072 MB, more than the 256 MB such a file may hold", ...), without the
// file's name, which the caller's line gives. The size is checked before anything is read, and
// again as the bytes come, so a pipe or a file that keeps growing stops at maxBytes.
bool ReadLocalFile(const std::filesystem::path& file, std::uint64_t maxBytes, std::string& out, std::string& error);
bool ReadLocalFile(const std::filesystem::path& file, std::uint64_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error);

}  // namespace eng

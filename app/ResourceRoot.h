#pragma once
// Where the game's resources are. In order: --resources when given; beside the program as
// installed (BIN/../share/zemlo/resources); the source tree's resources/ when the program runs from
// the build folder it was built in. A folder counts only when it holds the UI root prefab.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ResourceSearch {
  std::optional<std::filesystem::path> found;
  // Every folder tried, in order, with why it was not taken (for the error message).
  std::vector<std::string> looked;
};

// explicitRoot: --resources (empty: not given, and then never falls through when given).
// programDir: the folder of the running program; buildDir/sourceDir: where it was built from.
ResourceSearch FindResources(const std::filesystem::path& explicitRoot, const std::filesystem::path& programDir,
                             const std::filesystem::path& buildDir, const std::filesystem::path& sourceDir);

// The folder of the running program (from /proc/self/exe); empty when unknown.
std::filesystem::path ProgramDir();

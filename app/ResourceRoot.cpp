/*
 * Tries candidate folders in turn and settles on the first that holds the marker file. Each
 * refusal is recorded with its reason, so a failed search can explain itself. The program's folder
 * both locates the installed resources and decides whether the source tree may be used.
 */
#include "app/ResourceRoot.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// The one file every run loads first; a folder without it is not a resources folder.
constexpr const char* kMarker = "UI/UIEngine.prefab.json";

bool SameFolder(const fs::path& a, const fs::path& b) {
  // Compares the folders on disk, so a symlink or another spelling still matches; an error counts
  // as different.
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

bool Holds(const fs::path& root, std::vector<std::string>& looked, const std::string& what) {
  std::error_code ec;
  if (fs::is_regular_file(root / kMarker, ec)) return true;
  looked.push_back(root.string() + " (" + what + ": " +
                   (fs::is_directory(root, ec) ? std::string("no ") + kMarker : std::string("no such folder")) + ")");
  return false;
}

}  // namespace

ResourceSearch FindResources(const fs::path& explicitRoot, const fs::path& programDir, const fs::path& buildDir,
                             const fs::path& sourceDir) {
  ResourceSearch s;
  // A folder the player named is the only one tried: silently playing other data would hide a typo.
  if (!explicitRoot.empty()) {
    if (Holds(explicitRoot, s.looked, "--resources")) s.found = explicitRoot;
    return s;
  }
  if (!programDir.empty()) {
    // A program in /usr/bin gives /usr/share/zemlo/resources.
    const fs::path installed = (programDir / ".." / "share" / "zemlo" / "resources").lexically_normal();
    if (Holds(installed, s.looked, "installed beside the program")) {
      s.found = installed;
      return s;
    }
  }
  // An unknown program folder is empty and never matches, so the source tree is then refused.
  if (SameFolder(programDir, buildDir)) {
    const fs::path source = sourceDir / "resources";
    if (Holds(source, s.looked, "the source tree of this build")) s.found = source;
  } else if (!sourceDir.empty()) {
    s.looked.push_back((sourceDir / "resources").string() +
                       " (the source tree: not used, the program is not in its build folder " + buildDir.string() +
                       ")");
  }
  return s;
}

fs::path ProgramDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // The link names the executable itself, so its parent is the folder.
  return ec ? fs::path() : exe.parent_path();
}

// The game as a player gets it: installed into a prefix and started from elsewhere, packaged as a
// .deb, asked for its version. Runs the build's own CMake, CPack and programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

using test::RunResult;

// Runs the program with its arguments in the folder cwd.
RunResult RunIn(const fs::path& cwd, const std::vector<std::string>& argv) {
  return test::RunShell("cd " + test::Quote(cwd.string()) + " && " + test::CommandLine(argv) + " 2>&1");
}

using test::ReadText;

class ShippingTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("shipping"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Installs the build into dir_/prefix, once per test.
  fs::path Install() {
    const fs::path prefix = dir_ / "prefix";
    const RunResult r = RunIn(dir_, {ZEMLO_CMAKE_COMMAND, "--install", ZEMLO_BINARY_DIR, "--prefix", prefix.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return prefix;
  }

  // A folder that is neither the build folder, the source tree nor the prefix.
  fs::path Elsewhere() {
    const fs::path d = dir_ / "elsewhere";
    fs::create_directories(d);
    return d;
  }

  fs::path dir_;
};

TEST_F(ShippingTest, InstallLaysOutTheProgramsResourcesDesktopEntryAndIcons) {
  const fs::path p = Install();
  for (const char* file : {"bin/zemlo", "bin/zemlo-levels", "share/zemlo/resources/UI/UIEngine.prefab.json",
                           "share/zemlo/resources/Models/models.txt", "share/applications/zemlo.desktop"})
    EXPECT_TRUE(fs::is_regular_file(p / file)) << file;
  for (int size : {48, 128, 256}) {
    const std::string s = std::to_string(size);
    const fs::path icon = p / "share/icons/hicolor" / (s + "x" + s) / "apps/zemlo.png";
    ASSERT_TRUE(fs::is_regular_file(icon)) << icon;
    // A PNG of exactly that size: the width and height sit at bytes 16..23 of the header.
    const std::string head = ReadText(icon).substr(0, 24);
    ASSERT_EQ(head.size(), 24u);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    const auto be32 = [&](int at) {
      return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
             (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    EXPECT_EQ(be32(16), size);
    EXPECT_EQ(be32(20), size);
  }
  const std::string desktop = ReadText(p / "share/applications/zemlo.desktop");
  EXPECT_NE(desktop.find("[Desktop Entry]"), std::string::npos);
  EXPECT_NE(desktop.find("\nExec=zemlo\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=zemlo\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nType=Application\n"), std::string::npos) << desktop;
}

TEST_F(ShippingTest, InstalledGameStartsFromAnotherFolderWithItsOwnResources) {
  const fs::path p = Install();
  const fs::path dump = dir_ / "state.json";
  const RunResult r = RunIn(Elsewhere(), {(p / "bin/zemlo").string(), "--headless", "--frames", "60", "--data-dir",
                                          (dir_ / "data").string(), "--dump-state", dump.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const nlohmann::json j = test::ReadDump(dump);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["game"].value("window", ""), "Zemlo_MainWindow");
}

// Where the program looks, by what is there: the installed folder, a named one, none.
TEST_F(ShippingTest, ResourceLookupOrderAndItsErrors) {
  const fs::path p = Install();
  const fs::path installed = p / "share/zemlo/resources";
  const fs::path loose = dir_ / "loose";  // the program copied alone, nothing beside it
  fs::create_directories(loose / "bin");
  fs::copy_file(p / "bin/zemlo", loose / "bin/zemlo");
  const fs::path broken = dir_ / "broken-prefix";  // installed, but the resources lack the UI root
  fs::create_directories(broken / "bin");
  fs::copy_file(p / "bin/zemlo", broken / "bin/zemlo");
  fs::create_directories(broken / "share/zemlo");
  fs::copy(installed, broken / "share/zemlo/resources", fs::copy_options::recursive);
  fs::remove(broken / "share/zemlo/resources/UI/UIEngine.prefab.json");

  struct Case {
    const char* what;
    fs::path program;
    std::vector<std::string> extra;
    int exitCode;
    std::vector<std::string> said;  // each in the output
  };
  const std::vector<Case> cases = {
      {"a program alone finds nothing and says where it looked",
       loose / "bin/zemlo",
       {},
       1,
       {"no resources folder found", (loose / "share/zemlo/resources").string(), "--resources"}},
      {"installed resources without the UI root do not count",
       broken / "bin/zemlo",
       {},
       1,
       {(broken / "share/zemlo/resources").string(), "UIEngine.prefab.json"}},
      {"--resources rescues a program alone", loose / "bin/zemlo", {"--resources", installed.string()}, 0, {}},
      {"--resources wins over the installed folder, even when it is wrong",
       p / "bin/zemlo",
       {"--resources", (dir_ / "absent").string()},
       1,
       {(dir_ / "absent").string(), "no such folder"}},
      {"--resources wins over broken installed resources",
       broken / "bin/zemlo",
       {"--resources", installed.string()},
       0,
       {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {c.program.string(),      "--headless", "--frames", "5", "--data-dir",
                                     (dir_ / "data").string()};
    argv.insert(argv.end(), c.extra.begin(), c.extra.end());
    const RunResult r = RunIn(Elsewhere(), argv);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.output;
    for (const std::string& s : c.said)
      EXPECT_NE(r.output.find(s), std::string::npos) << c.what << ": no '" << s << "' in\n" << r.output;
    // Never the source tree for a program outside its build folder.
    if (c.exitCode != 0) {
      EXPECT_EQ(r.output.find("(the source tree of this build"), std::string::npos) << r.output;
    }
  }
}

TEST_F(ShippingTest, DebianPackageHoldsTheGameAndNamesItsRuntimePackages) {
  const RunResult pack =
      RunIn(dir_, {ZEMLO_CPACK_COMMAND, "-G", "DEB", "--config",
                   (fs::path(ZEMLO_BINARY_DIR) / "CPackConfig.cmake").string(), "-B", (dir_ / "pkg").string()});
  ASSERT_EQ(pack.exitCode, 0) << pack.output;
  const fs::path deb = dir_ / "pkg" / ("zemlo_" + std::string(ZEMLO_PROJECT_VERSION) + "_amd64.deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << pack.output;

  const RunResult list = RunIn(dir_, {"dpkg-deb", "-c", deb.string()});
  ASSERT_EQ(list.exitCode, 0) << list.output;
  for (const char* file :
       {" ./usr/bin/zemlo\n", " ./usr/bin/zemlo-levels\n", " ./usr/share/zemlo/resources/UI/UIEngine.prefab.json\n",
        " ./usr/share/zemlo/resources/Models/models.txt\n", " ./usr/share/applications/zemlo.desktop\n",
        " ./usr/share/icons/hicolor/256x256/apps/zemlo.png\n", " ./usr/share/icons/hicolor/48x48/apps/zemlo.png\n"})
    EXPECT_NE(list.output.find(file), std::string::npos) << "the package lacks" << file;

  const RunResult depends = RunIn(dir_, {"dpkg-deb", "-f", deb.string(), "Depends"});
  ASSERT_EQ(depends.exitCode, 0) << depends.output;
  for (const char* package :
       {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0", "libcurl4", "libsqlite3-0"})
    EXPECT_NE(depends.output.find(package), std::string::npos) << package << " missing from " << depends.output;
  // Every library the packaged programs load directly comes from a package the .deb depends on.
  for (const char* program : {"zemlo", "zemlo-levels"}) {
    const std::string binary = (fs::path(ZEMLO_BINARY_DIR) / program).string();
    const RunResult dyn = RunIn(dir_, {"readelf", "-d", binary});
    const RunResult loaded = RunIn(dir_, {"ldd", binary});
    ASSERT_EQ(dyn.exitCode, 0) << dyn.output;
    ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
    int libraries = 0;
    for (std::size_t at = 0; (at = dyn.output.find("Shared library: [", at)) != std::string::npos;) {
      at += 17;
      const std::string soname = dyn.output.substr(at, dyn.output.find(']', at) - at);
      ++libraries;
      // Where the loader finds it ("soname => /path (address)"), then who installed that file; with
      // a merged /usr, dpkg may know it under the other of /lib and /usr/lib.
      const std::size_t arrow = loaded.output.find(soname + " => ");
      ASSERT_NE(arrow, std::string::npos) << soname << " not in\n" << loaded.output;
      const std::size_t from = arrow + soname.size() + 4;
      const std::string path = loaded.output.substr(from, loaded.output.find(' ', from) - from);
      RunResult owner = RunIn(dir_, {"dpkg", "-S", path});
      if (owner.exitCode != 0)
        owner = RunIn(dir_, {"dpkg", "-S", path.rfind("/usr/", 0) == 0 ? path.substr(4) : "/usr" + path});
      ASSERT_EQ(owner.exitCode, 0) << soname << " at " << path << ": no Debian package owns it\n" << owner.output;
      const std::string package = owner.output.substr(0, owner.output.find(':'));
      EXPECT_NE(depends.output.find(package), std::string::npos)
          << program << " loads " << soname << " from " << package << ", which the package does not depend on";
    }
    EXPECT_GT(libraries, 2) << dyn.output;
  }
  // Each named package is one Debian really has installed here (the game runs on this machine).
  for (const char* package : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0",
                              "libcurl4", "libsqlite3-0"}) {
    const RunResult q = RunIn(dir_, {"dpkg-query", "-W", "-f=${Status}", package});
    EXPECT_NE(q.output.find("install ok installed"), std::string::npos) << package << ": " << q.output;
  }
}

TEST_F(ShippingTest, VersionNamesTheProjectVersionAndTheCommit) {
  const RunResult r = RunIn(dir_, {test::GameBinary().string(), "--version"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.rfind("zemlo " + std::string(ZEMLO_PROJECT_VERSION), 0), 0u) << r.output;
  const RunResult inGit = RunIn(ZEMLO_SOURCE_DIR, {"git", "rev-parse", "--is-inside-work-tree"});
  const std::size_t at = r.output.find("(commit ");
  if (inGit.exitCode != 0) {
    EXPECT_EQ(at, std::string::npos) << "no git checkout, yet " << r.output;
    return;
  }
  // The commit the build was made from (HEAD then, maybe not now): one this checkout knows.
  ASSERT_NE(at, std::string::npos) << r.output;
  const std::string hash = r.output.substr(at + 8, 12);
  ASSERT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << r.output;
  const RunResult known = RunIn(ZEMLO_SOURCE_DIR, {"git", "cat-file", "-e", hash + "^{commit}"});
  EXPECT_EQ(known.exitCode, 0) << hash << " is not a commit of " << ZEMLO_SOURCE_DIR;
}

}  // namespace

// Files named on the command line or found among the resources, through the real game binary: a
// folder, a device or an endless input where a file belongs ends in one clear line and the usual
// outcome (no levels, a refused script, a stopped start), never an abort; a file's name with a line
// break or an escape sequence in it stays inside its one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

class LocalFilesTest : public test::GameBinaryTest {
 protected:
  LocalFilesTest() : GameBinaryTest("local-files") {}
  std::string Data() const { return Path("data").string(); }
  // The lines of the output, each as it was written.
  static std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
      std::size_t end = output.find('\n', start);
      if (end == std::string::npos) end = output.size();
      lines.push_back(output.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
};

TEST_F(LocalFilesTest, ACatalogueThatIsNoFileLeavesTheGameWithoutLevelsAndOneLine) {
  fs::create_directories(Path("levels"));
  const fs::path sparse = Path("huge.txt");
  std::ofstream(sparse).close();
  fs::resize_file(sparse, std::uint64_t{3} << 30);
  std::ofstream(Path("none.txt")) << R"({"cps":[]})";
  struct Case {
    fs::path file;
    std::string line;
  };
  for (const Case& c : {Case{Path("levels"), ": cannot be read: it is a folder, not a file"},
                        Case{"/dev/zero", ": cannot be read: it is a device, not a file"},
                        Case{sparse, ": cannot be read: it is 3072 MB, more than the 256 MB such a file may hold"},
                        Case{Path("none.txt"), ": holds no levels"}}) {
    const test::RunResult r =
        test::RunGame({"--headless", "--frames", "30", "--data-dir", Data(), "--catalogue", c.file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[error] level catalogue " + c.file.string() + c.line), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
  }
}

TEST_F(LocalFilesTest, AScriptThatIsNoFileIsRefusedBeforeAnythingPlays) {
  fs::create_directories(Path("scripts"));
  struct Case {
    std::string before;  // what feeds the game, for a pipe
    std::string file;
    std::string line;
  };
  for (const Case& c : {Case{"", Path("scripts").string(), "cannot read the script: it is a folder, not a file"},
                        Case{"", "/dev/zero", "cannot read the script: it is a device, not a file"},
                        // A pipe that never ends stops at the cap.
                        Case{"cat /dev/zero | ", "/dev/stdin",
                             "cannot read the script: it holds more than the 64 MB such a file may hold"}}) {
    const test::RunResult r = test::RunShell(
        c.before +
        test::CommandLine({test::GameBinary().string(), "--headless", "--data-dir", Data(), "--script", c.file}) +
        " 2>&1");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("zemlo: " + c.file + ": " + c.line), std::string::npos) << r.output;
  }
}

TEST_F(LocalFilesTest, SettingsThatAreAFolderStopTheStartWithOneLine) {
  // The shipped resources, but for a folder where the settings file belongs.
  const fs::path res = Path("res");
  fs::create_directories(res / "settings.json");
  for (const auto& entry : fs::directory_iterator(test::SourceResources()))
    if (entry.path().filename() != "settings.json") fs::create_symlink(entry.path(), res / entry.path().filename());
  const test::RunResult r =
      test::RunGame({"--headless", "--frames", "10", "--data-dir", Data(), "--resources", res.string()});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("[error] settings " + (res / "settings.json").string() + ": is a folder, not a file"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
}

// A name is outside text: whatever it holds, every line written is one the game wrote.
TEST_F(LocalFilesTest, AFileNameCannotForgeALogLine) {
  const std::string forged = Path("x").string() + "\n[error] forged\x1b[2J";
  const test::RunResult r =
      test::RunGame({"--headless", "--frames", "10", "--data-dir", Data(), "--catalogue", forged});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("[error] level catalogue " + Path("x").string() +
                          "\\n[error] forged\\x1b[2J: cannot be read: it is missing"),
            std::string::npos)
      << r.output;
  for (const std::string& line : Lines(r.output)) {
    EXPECT_NE(line.rfind("[error] forged", 0), 0u) << r.output;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << r.output;
  }

  // A data folder that cannot be made, named before the log exists.
  std::ofstream(Path("plain")).close();
  const std::string data = (Path("plain") / "d\n[error] forged").string();
  const test::RunResult d = test::RunGame({"--headless", "--frames", "10", "--data-dir", data});
  EXPECT_EQ(d.exitCode, 1) << d.output;
  EXPECT_EQ(d.output.rfind(
                "zemlo: cannot create the data folder " + (Path("plain") / "d\\n[error] forged").string() + ": ", 0),
            0u)
      << d.output;
  EXPECT_EQ(d.output.find("\n[error] forged"), std::string::npos) << d.output;

  // A script's words and its name alike.
  const fs::path script = Path("play\x1b[2J.txt");
  std::ofstream(script, std::ios::binary) << "wait 0.1\n[error]\x1b[2J" << std::string(1u << 20, '9') << " 5\n";
  const test::RunResult s = test::RunGame({"--headless", "--data-dir", Data(), "--script", script.string()});
  EXPECT_EQ(s.exitCode, 2) << s.output.substr(0, 2000);
  EXPECT_EQ(s.output, "zemlo: " + Path("play\\x1b[2J.txt").string() + ":2: unknown command '[error]\\x1b[2J" +
                          std::string(49, '9') + "...'\n");
  EXPECT_LT(s.output.size(), 1000u) << "a megabyte word is not echoed whole";
}

}  // namespace

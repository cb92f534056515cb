// zemlo-levels code and decode: the built tool against the level model's share code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelCodec.h"
#include "game/puzzle/model/LevelShareCode.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTool = test::LevelsToolBinary();

// The newline that ends the last line adds no empty entry: "a\nb\n" gives two lines, so the count
// can be held against the number of levels.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Reads in binary, so the comparison sees the bytes as they were written. A file that cannot be
// opened reads as empty.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test a fresh directory for its input and captured output, and removes it afterwards.
class LevelsCodeToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing tool is reported
    // once and plainly.
    ASSERT_TRUE(fs::exists(kTool)) << kTool << " is not built";
    // The test's name in the path keeps tests of this fixture apart when they run side by side.
    dir_ = fs::temp_directory_path() /
           ("zemlo-levels-code-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left files under the same name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The tool with these words; standard output, standard error and the exit code apart.
  struct Answer {
    int code = -1;
    std::string out;
    std::string err;
  };
  // The shell sends the two output streams to separate files, which lets a test demand that one of
  // them is empty. Each call writes over the same three files, so their contents are copied into
  // the answer before it returns.
  Answer Tool(const std::vector<std::string>& words, const std::string& input = "") {
    std::vector<std::string> argv{kTool.string()};
    argv.insert(argv.end(), words.begin(), words.end());
    const fs::path in = dir_ / "in.txt";
    const fs::path out = dir_ / "out.txt";
    const fs::path err = dir_ / "err.txt";
    // The unnamed stream closes at the end of this statement, so the input is on disk before the
    // shell opens it. Without input the file is empty, and a tool that reads it meets the end at
    // once instead of waiting for a terminal.
    std::ofstream(in, std::ios::binary) << input;
    const test::RunResult r =
        test::RunShell(test::CommandLine(argv) + " <" + test::CommandLine({in.string()}) + " >" +
                       test::CommandLine({out.string()}) + " 2>" + test::CommandLine({err.string()}));
    return {r.exitCode, Slurp(out), Slurp(err)};
  }

  fs::path dir_;
};

TEST_F(LevelsCodeToolTest, TheToolAndTheGameAgreeOnTheCodeOfEveryShippedLevel) {
  const CatalogueRead read = LevelCodec::ReadFile(fs::path(ZEMLO_SOURCE_DIR) / "resources" / "Models" / "models.txt");
  ASSERT_TRUE(read.error.empty()) << read.error;
  const std::vector<CarDataList>& levels = read.models.cps;
  ASSERT_GE(levels.size(), 1000u);
  std::vector<std::string> boards;
  std::vector<std::string> codes;
  for (const CarDataList& level : levels) {
    boards.push_back(BoardText::Format(level, "/"));
    codes.push_back(LevelShareCode::Encode(level));
    ASSERT_FALSE(codes.back().empty()) << boards.back();
  }
  // One board or code to a line, in level order, so line i of the tool's answer belongs to level
  // i.
  test::WriteLines(dir_ / "boards.txt", boards);
  test::WriteLines(dir_ / "codes.txt", codes);
  const std::string tool = test::CommandLine({kTool.string()});
  // Each board written as text gives the game's code; each code gives back the game's board.
  const test::RunResult coded =
      test::RunShell("while IFS= read -r b; do " + tool + " code \"$b\" || echo FAILED; done <" +
                     test::CommandLine({(dir_ / "boards.txt").string()}) + " 2>&1");
  const test::RunResult decoded =
      test::RunShell("while IFS= read -r c; do " + tool + " decode \"$c\" || echo FAILED; done <" +
                     test::CommandLine({(dir_ / "codes.txt").string()}) + " 2>&1");
  // The loop itself ends with 0 even when a call fails, because echo succeeds. Such a call shows
  // up in the line counts below: its error line and FAILED make two lines where one is expected.
  ASSERT_EQ(coded.exitCode, 0);
  ASSERT_EQ(decoded.exitCode, 0);
  const std::vector<std::string> toolCodes = Lines(coded.output);
  const std::vector<std::string> toolBoards = Lines(decoded.output);
  ASSERT_EQ(toolCodes.size(), levels.size()) << coded.output.substr(0, 2000);
  ASSERT_EQ(toolBoards.size(), levels.size()) << decoded.output.substr(0, 2000);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE("index " + std::to_string(i) + ": " + boards[i]);
    EXPECT_EQ(toolCodes[i], codes[i]);
    EXPECT_LE(toolCodes[i].size(), 24u);
    // The game's own decoding is the yardstick for the tool's board, so the two programs are
    // compared on the same code.
    const ShareCodeRead game = LevelShareCode::Decode(codes[i]);
    ASSERT_TRUE(game.level) << game.error;
    EXPECT_EQ(toolBoards[i], BoardText::Format(*game.level, "/"));
    std::string error;
    // Reading the printed board back shows that the text keeps all that the level comparison looks
    // at.
    const std::optional<CarDataList> printed = BoardText::Parse(toolBoards[i], &error);
    ASSERT_TRUE(printed) << error;
    EXPECT_EQ(*printed, *game.level);
  }
}

TEST_F(LevelsCodeToolTest, RowsComeAsOneWordSeveralWordsOrStandardInput) {
  // The same board comes as one word with slashes, as a word for each row, and as lines on
  // standard input; the three must give one code.
  for (const Answer& a : {Tool({"code", "..B./AAB./..../...."}), Tool({"code", "..B.", "AAB.", "....", "...."}),
                          Tool({"code"}, "..B.\nAAB.\n....\n....\n")}) {
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, "AGHJ\n");
    EXPECT_EQ(a.err, "");
  }
  // Small letters and blanks around the code make no difference.
  for (const Answer& a : {Tool({"decode", "aghj"}), Tool({"decode"}, "  AGHJ\n")}) {
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, "..B./AAB./..../....\n");
    EXPECT_EQ(a.err, "");
  }
}

TEST_F(LevelsCodeToolTest, ABadCodeOrBoardExitsNonZeroWithOneLineSayingWhy) {
  struct Case {
    std::vector<std::string> words;
    std::string line;  // all of standard error
  };
  // Where the expected reason is taken from Decode, the case proves that the tool passes the
  // game's wording on unchanged; the others fix the wording itself. Positions within a code count
  // from 1, so the O of AGOJ is character 3, while board cells count from 0: the car in "..AA"
  // covers x 2 and 3, and (3, 1) is the exit cell.
  const Case cases[] = {
      {{"decode", "A2"}, "zemlo-levels: bad code: " + LevelShareCode::Decode("A2").error + "\n"},
      {{"decode", "AGHK"}, "zemlo-levels: bad code: " + LevelShareCode::Decode("AGHK").error + "\n"},
      {{"decode", "AGOJ"},
       "zemlo-levels: bad code: character 3 is 'O', which codes do not use (they use 2-9 and A-Z but "
       "I, L, O, U, V)\n"},
      {{"decode", "BGHS"}, "zemlo-levels: bad code: " + LevelShareCode::Decode("BGHS").error + "\n"},
      // A car across from the last column of the top row.
      {{"decode", "A2GJ73"},
       "zemlo-levels: bad code: not a legal board: car 1 (size 2, id 2) covers (6, 0), outside the board of side 6\n"},
      {{"code", "..../..AA/..../...."},
       "zemlo-levels: bad board: not a legal board: the main car starts on the exit cell (3, 1)\n"},
      {{"code", "..x./AA../..../...."}, "zemlo-levels: bad board: wall 'x' at (2, 0): the game has no walls\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    const Answer a = Tool(c.words);
    EXPECT_NE(a.code, 0);
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, c.line);
  }
  // Usage mistakes show the usage.
  const Answer twice = Tool({"decode", "AGHJ", "AGHJ"});
  // A usage mistake has a code of its own to meet, where the bad codes and boards above need just
  // a nonzero one.
  EXPECT_EQ(twice.code, 2);
  EXPECT_NE(twice.err.find("decode takes one CODE"), std::string::npos) << twice.err;
  EXPECT_NE(twice.err.find("usage: zemlo-levels"), std::string::npos) << twice.err;
}

}  // namespace

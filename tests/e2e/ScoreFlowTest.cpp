// Moves, par, best, stars and undo through the real game binary, headless, played with raw pointer
// drags as a player's finger makes them: the first level at par, the second with moves taken back
// and then too many moves, the stars on the level select, and the best still there in a new run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

// Screen pixels (from the top-left) on a 720 x 1280 screen, one design unit a pixel. The board of
// the first levels has side 4: cell (c, r) is centred at (175 + 123 c, 376 + 123 r).
constexpr const char* kTapStart = "tap 360 965";
constexpr const char* kTapFirstLevel = "tap 105 245";
constexpr const char* kTapSecondLevel = "tap 275 245";
constexpr const char* kTapUndo = "tap 276 980";
constexpr const char* kTapRedo = "tap 444 980";
constexpr const char* kTapYes = "tap 232 770";
constexpr const char* kTapNo = "tap 488 770";
// The red car on row 1 (cells 0-1) to the exit at column 3.
constexpr const char* kRedToExit = "drag 300 499 560 499 0.4";
// Level 2's upright car in column 2 (rows 0-1): two cells down, one up, one down.
constexpr const char* kBlueDownTwo = "drag 421 400 421 646 0.4";
constexpr const char* kBlueUpOne = "drag 421 646 421 523 0.4";
constexpr const char* kBlueDownOne = "drag 421 523 421 646 0.4";

using test::Quote;

class ScoreFlowTest : public test::GameBinaryTest {
 protected:
  ScoreFlowTest() : GameBinaryTest("score-e2e") {}

  // Runs the script on the test's data folder (kept between runs, like a phone's).
  void Play(const std::vector<std::string>& lines) {
    const test::RunResult r =
        test::PlayScript(Path("script.txt"), lines,
                         {"--headless", "--size", "720x1280", "--lang", "en", "--data-dir", Path("data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  // The cell of car `index` in a dump.
  static std::pair<int, int> Cell(const nlohmann::json& game, int index) {
    for (const auto& c : game.value("cars", nlohmann::json::array()))
      if (c.value("index", -1) == index) return {c.value("x", -1), c.value("y", -1)};
    return {-1, -1};
  }
  static std::vector<int> FirstStars(const nlohmann::json& game, int n) {
    std::vector<int> out;
    const auto stars = game.value("stars", nlohmann::json::array());
    for (int i = 0; i < n && i < static_cast<int>(stars.size()); ++i) out.push_back(stars[i].get<int>());
    return out;
  }
};

// The share of pixels in a box close to a colour.
double Share(const eng::Texture& t, int x0, int y0, int x1, int y1, int r, int g, int b) {
  std::size_t hits = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) {
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) + x) * 4;
      const auto& px = t.pixels();
      if (std::abs(px[i] - r) < 28 && std::abs(px[i + 1] - g) < 28 && std::abs(px[i + 2] - b) < 28) ++hits;
    }
  return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

TEST_F(ScoreFlowTest, MovesParBestStarsAndUndoAsAPlayerMeetsThem) {
  Play({"wait 1", kTapStart, "wait 1", kTapFirstLevel, "wait 2.5", Dump("start.json"),
        // Level 1 at par, then on to level 2.
        kRedToExit, "wait 3", Dump("won1.json"), kTapYes, "wait 1.5",
        // Level 2's red car cannot pass the upright car in its way: no move, no win.
        kRedToExit, "wait 0.3", Dump("blocked.json"),
        // Two moves, taken back one by one, and a third undo that is refused.
        kBlueDownTwo, "wait 0.3", kBlueUpOne, "wait 0.3", Dump("two.json"), kTapUndo, "wait 0.5", Dump("undo1.json"),
        kTapUndo, "wait 0.5", Dump("undo2.json"), kTapUndo, "wait 0.5", Dump("undo3.json"),
        // Redo plays the first move again; undone once more, the next drag forgets it.
        kTapRedo, "wait 0.5", Dump("redo.json"), kTapUndo, "wait 0.5", Dump("undo4.json"),
        // Four moves where two do: one star.
        kBlueDownTwo, "wait 0.3", Dump("forgot.json"), kBlueUpOne, "wait 0.3", kBlueDownOne, "wait 0.3", kRedToExit, "wait 3",
        Dump("won2.json"), kTapNo, "wait 1", kTapStart, "wait 1", Shot("levels.png"), Dump("levels.json"), "quit"});

  const nlohmann::json start = Game("start.json");
  EXPECT_EQ(start.value("par", -1), 1);
  // The guided first level's hint is on show: the line tells the moves to the goal along it.
  EXPECT_EQ(start["puzzleScreen"].value("stats", ""), "Moves 0   Par 1   To go 1");
  EXPECT_FALSE(start.value("canUndo", true));
  EXPECT_FALSE(start["puzzleScreen"].value("redoEnabled", true));

  const nlohmann::json won1 = Game("won1.json");
  EXPECT_EQ(won1.value("moves", -1), 1);
  EXPECT_EQ(won1.value("best", -1), 1);
  EXPECT_EQ(won1["puzzleScreen"].value("phase", ""), "dialog");
  EXPECT_EQ(won1["puzzleScreen"].value("winText", ""), "1 move, par 1\nFirst clear!\nFirst 3 stars: +1 coin!");
  EXPECT_EQ(won1["puzzleScreen"].value("stats", ""), "Moves 1   Par 1   Best 1");

  const nlohmann::json blocked = Game("blocked.json");
  ASSERT_EQ(blocked.value("level", -1), 1);
  EXPECT_EQ(Cell(blocked, 0), std::make_pair(1, 1)) << "the red car stops touching the upright car";
  EXPECT_EQ(blocked.value("moves", -1), 0);
  EXPECT_FALSE(blocked.value("won", true));

  const nlohmann::json two = Game("two.json");
  ASSERT_EQ(two.value("level", -1), 1);
  EXPECT_EQ(two.value("moves", -1), 2);
  EXPECT_TRUE(two.value("canUndo", false));
  EXPECT_EQ(Cell(two, 1), std::make_pair(2, 1));
  const nlohmann::json undo1 = Game("undo1.json");
  EXPECT_EQ(undo1.value("moves", -1), 1);
  EXPECT_EQ(Cell(undo1, 1), std::make_pair(2, 2)) << "the car slid back to where it was";
  const nlohmann::json undo2 = Game("undo2.json");
  EXPECT_EQ(undo2.value("moves", -1), 0);
  EXPECT_EQ(Cell(undo2, 1), std::make_pair(2, 0));
  EXPECT_FALSE(undo2.value("canUndo", true));
  EXPECT_TRUE(undo2.value("canRedo", false));
  EXPECT_FALSE(undo2["puzzleScreen"].value("undoEnabled", true));
  EXPECT_TRUE(undo2["puzzleScreen"].value("redoEnabled", false)) << "the redo button opens with a move to play again";
  const nlohmann::json undo3 = Game("undo3.json");
  EXPECT_EQ(undo3.value("moves", -1), 0);
  EXPECT_EQ(Cell(undo3, 1), std::make_pair(2, 0));

  const nlohmann::json redo = Game("redo.json");
  EXPECT_EQ(redo.value("moves", -1), 1);
  EXPECT_EQ(Cell(redo, 1), std::make_pair(2, 2)) << "the car slid again where the first move took it";
  EXPECT_TRUE(redo.value("canRedo", false));
  EXPECT_TRUE(redo.value("canUndo", false));
  EXPECT_TRUE(redo["puzzleScreen"].value("redoEnabled", false));
  const nlohmann::json undo4 = Game("undo4.json");
  EXPECT_EQ(undo4.value("moves", -1), 0);
  EXPECT_EQ(Cell(undo4, 1), std::make_pair(2, 0));
  // A new move forgets what could be played again, and the button closes.
  const nlohmann::json forgot = Game("forgot.json");
  EXPECT_EQ(forgot.value("moves", -1), 1);
  EXPECT_FALSE(forgot.value("canRedo", true));
  EXPECT_FALSE(forgot["puzzleScreen"].value("redoEnabled", true));

  const nlohmann::json won2 = Game("won2.json");
  EXPECT_EQ(won2.value("moves", -1), 4);
  EXPECT_EQ(won2.value("par", -1), 2);
  EXPECT_EQ(won2.value("best", -1), 4);
  EXPECT_EQ(won2["puzzleScreen"].value("winText", ""), "4 moves, par 2\nFirst clear!");
  EXPECT_FALSE(won2.value("canUndo", true));
  EXPECT_FALSE(won2.value("canRedo", true));

  const nlohmann::json levels = Game("levels.json");
  EXPECT_EQ(levels.value("window", ""), "Zemlo_CPWindow");
  EXPECT_EQ(FirstStars(levels, 3), (std::vector<int>{3, 1, 0}));
  // Drawn: level 1's three stars lit; level 2's first star lit and the other two not.
  auto shot = eng::Texture::LoadFile(Path("levels.png"));
  ASSERT_TRUE(shot);
  // The three stars of a cell centred at x: 33 apart, 36-40 below the cell's middle at y 265.
  struct Star {
    int dx, y;
  };
  const Star stars[] = {{-33, 301}, {0, 305}, {33, 301}};
  auto share = [&](int x, const Star& st, int r, int g, int b) {
    return Share(*shot, x + st.dx - 7, st.y - 7, x + st.dx + 7, st.y + 7, r, g, b);
  };
  for (const Star& st : stars) EXPECT_GT(share(105, st, 0xFF, 0xCF, 0x2E), 0.5) << "level 1, star " << st.dx;
  EXPECT_GT(share(275, stars[0], 0xFF, 0xCF, 0x2E), 0.5) << "level 2, first star";
  for (const Star& st : {stars[1], stars[2]}) {
    EXPECT_LT(share(275, st, 0xFF, 0xCF, 0x2E), 0.05) << "level 2, star " << st.dx;
    EXPECT_GT(share(275, st, 0xC9, 0xD1, 0xDE), 0.5) << "level 2, star " << st.dx;
  }

  // A new run: the best is still there, and beating it at par lifts the level to three stars.
  Play({"wait 1", kTapStart, "wait 1", kTapSecondLevel, "wait 2", Dump("again.json"), kBlueDownTwo, "wait 0.3",
        kRedToExit, "wait 3", Dump("won3.json"), "quit"});
  const nlohmann::json again = Game("again.json");
  EXPECT_EQ(again.value("best", -1), 4);
  EXPECT_EQ(again["puzzleScreen"].value("stats", ""), "Moves 0   Par 2   Best 4");
  const nlohmann::json won3 = Game("won3.json");
  EXPECT_EQ(won3["puzzleScreen"].value("winText", ""), "2 moves, par 2\nNew best!\nFirst 3 stars: +1 coin!");
  EXPECT_EQ(won3.value("best", -1), 2);
  EXPECT_EQ(FirstStars(won3, 3), (std::vector<int>{3, 3, 0}));
}

TEST_F(ScoreFlowTest, TheWinSurvivesAKillDuringTheWinDialog) {
  // The game is killed with the win dialog up: the whole win was stored at the win itself, so the
  // level is passed with its stars and best, and the next level is open.
  test::WriteLines(Path("script.txt"), {"wait 1", kTapStart, "wait 1", kTapFirstLevel, "wait 2.5", kRedToExit, "wait 3",
                                        Dump("won.json"), "wait 60", "quit"});
  const std::string game = test::CommandLine({test::GameBinary().string(), "--headless", "--lang", "en", "--script",
                                              Path("script.txt").string(), "--data-dir", Path("data").string()});
  const std::string dump = Quote(Path("won.json").string());
  const std::string cmd = game + " >/dev/null 2>&1 & pid=$!; for i in $(seq 1200); do [ -s " + dump +
                          " ] && break; sleep 0.05; done; kill -9 $pid; wait $pid; exit 0";
  ASSERT_EQ(std::system(("sh -c " + Quote(cmd)).c_str()), 0);
  ASSERT_EQ(Game("won.json")["puzzleScreen"].value("phase", ""), "dialog");

  Play({"wait 1", kTapStart, "wait 1", Dump("levels.json"), kTapFirstLevel, "wait 2.5", Dump("again.json"), "quit"});
  const nlohmann::json levels = Game("levels.json");
  EXPECT_EQ(FirstStars(levels, 2), (std::vector<int>{3, 0}));
  EXPECT_EQ(levels.value("passedLevels", -1), 1) << "the level counts as passed";
  EXPECT_FALSE(levels.value("firstPlay", true));
  EXPECT_EQ(Game("again.json").value("best", -1), 1);

  // The second level is open: a tap plays it.
  Play({"wait 1", kTapStart, "wait 1", kTapSecondLevel, "wait 2.5", Dump("second.json"), "quit"});
  const nlohmann::json second = Game("second.json");
  EXPECT_EQ(second.value("window", ""), "Zemlo_GameWindow");
  EXPECT_EQ(second.value("level", -1), 1);
}

}  // namespace

// The level editor through the real game binary, as a player uses it: from the menu, a 6x6 board
// built by dragging cars from the tray, a refused placement with its reason, undo and redo, the
// board's par proven on the screen, played and won on the puzzle screen (its best and stars kept
// among the player's levels, the catalogue's progress untouched), its code copied; then on a fresh
// data folder the code typed on the code pad (a mistyped one first, refused with its reason)
// opens the same board with the same par. Kept levels survive a kill.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <tuple>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelShareCode.h"
#include "game/puzzle/model/LevelSolver.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

const std::string kEditor = "UIEngine/windows/zemlo_editorwindow/content/";
const char* const kWinBack = "tap-ui UIEngine/message/messageBox/panel/btn1";

// The board the script builds: the red car, a truck down across the exit row, a car down beside
// it and a car across under that one.
const char* const kBoard = "..B.../..B.C./AAB.C./...DD./....../......";

// Screen pixels (from the top-left) of a 720 x 1280 window: the editor's tray slots and board cells.
std::string Slot(int i) {
  return std::to_string(static_cast<int>(76.7 + 113.3 * i)) + " 942";
}
std::string CellAt(int x, int y) { return std::to_string(145 + 86 * x) + " " + std::to_string(275 + 86 * y); }
std::string DragToCell(int slot, int x, int y) { return "drag " + Slot(slot) + " " + CellAt(x, y); }
std::string Tap(const std::string& path) { return "tap-ui " + kEditor + path; }

class EditorFlowTest : public test::GameBinaryTest {
 protected:
  EditorFlowTest() : GameBinaryTest("editor-e2e") {}

  void Play(const std::string& tag, const std::vector<std::string>& lines, const std::string& data) {
    const test::RunResult r =
        test::PlayScript(Path(tag + ".txt"), lines,
                         {"--headless", "--size", "720x1280", "--lang", "en", "--data-dir", Path(data).string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  static std::vector<std::string> Build() {
    return {"wait 1", "tap-ui UIEngine/windows/zemlo_mainwindow/btn_editor", "wait 1.5",
            DragToCell(0, 0, 2),   // the red car
            DragToCell(4, 2, 0),   // a truck down
            DragToCell(3, 4, 1),   // a car down
            DragToCell(1, 3, 3),   // a car across
            "wait 0.5"};
  }
};

TEST_F(EditorFlowTest, BuildProvePlayWinCopyAndOpenTheCodeOnAFreshFolder) {
  const std::optional<CarDataList> board = BoardText::Parse(kBoard, nullptr);
  ASSERT_TRUE(board);
  const SolveResult solved = LevelSolver::Solve(*board);
  ASSERT_EQ(solved.moves, 3);
  std::vector<std::string> lines = Build();
  lines.insert(lines.end(), {Dump("built.json"),
                             // A second red car and a car onto a taken cell are refused, and say why.
                             DragToCell(0, 3, 2), "wait 0.2", Dump("second-main.json"), DragToCell(2, 0, 2),
                             "wait 0.2", Dump("overlap.json"),
                             // Undo takes the last car off, redo puts it back.
                             Tap("btn_undo"), "wait 0.5", Dump("undone.json"), Tap("btn_redo"), "wait 0.5",
                             Tap("btn_copy"), "wait 0.3", Dump("copied.json"), Tap("btn_play"), "wait 2.5",
                             Dump("playing.json")});
  for (const SolveData& s : solved.steps) {
    lines.push_back("drag-car " + std::to_string(s.index) + " " + std::to_string(s.targetX) + " " +
                    std::to_string(s.targetY));
    lines.push_back("wait 0.5");
  }
  lines.insert(lines.end(), {"wait 3", Dump("won.json"), kWinBack, "wait 1.5", Dump("back.json"), "quit"});
  Play("build", lines, "data");

  const nlohmann::json built = Game("built.json");
  EXPECT_EQ(built.value("window", ""), "Zemlo_EditorWindow");
  const nlohmann::json& editor = built["editor"];
  EXPECT_EQ(editor.value("board", ""), kBoard);
  EXPECT_EQ(editor.value("side", 0), 6);
  EXPECT_TRUE(editor.value("proven", false));
  EXPECT_EQ(editor.value("par", -1), 3);
  EXPECT_EQ(editor.value("status", ""), "Solvable: par 3 moves");
  const std::string code = editor.value("code", "");
  EXPECT_EQ(code, LevelShareCode::Encode(*board));
  ASSERT_EQ(editor["myLevels"].size(), 1u) << "the proven board is kept at once";
  EXPECT_EQ(editor["myLevels"][0].value("code", ""), code);
  EXPECT_EQ(editor["myLevels"][0].value("par", -1), 3);

  EXPECT_EQ(Game("second-main.json")["editor"].value("notice", ""), "The board has its red car already");
  EXPECT_EQ(Game("second-main.json")["editor"].value("board", ""), kBoard);
  EXPECT_EQ(Game("overlap.json")["editor"].value("notice", ""), "Another car is already there");
  EXPECT_EQ(Game("overlap.json")["editor"].value("board", ""), kBoard);
  EXPECT_EQ(Game("undone.json")["editor"].value("board", ""), "..B.../..B.C./AAB.C./....../....../......");
  EXPECT_EQ(Game("copied.json").value("copied", ""), code);

  const nlohmann::json playing = Game("playing.json");
  EXPECT_EQ(playing.value("window", ""), "Zemlo_GameWindow");
  EXPECT_EQ(playing.value("level", 0), -1) << "not a catalogue level";
  EXPECT_EQ(playing.value("par", 0), 3);
  EXPECT_EQ(playing["puzzleScreen"].value("title", ""), "My level 1");
  const nlohmann::json won = Game("won.json");
  EXPECT_TRUE(won.value("won", false));
  EXPECT_EQ(won.value("moves", -1), 3);
  EXPECT_EQ(won["puzzleScreen"].value("phase", ""), "dialog");
  EXPECT_EQ(won["puzzleScreen"].value("winStars", -1), 3);
  EXPECT_EQ(won.value("passedLevels", -1), 0) << "the catalogue's progress is untouched";
  const nlohmann::json back = Game("back.json");
  EXPECT_EQ(back.value("window", ""), "Zemlo_EditorWindow") << "the dialog goes back to the editor";
  EXPECT_EQ(back["editor"]["myLevels"][0].value("best", -1), 3);
  EXPECT_EQ(back["editor"]["myLevels"][0].value("stars", -1), 3);

  // A fresh data folder: the code typed on the pad. One changed character first: refused by the
  // check; then the code itself.
  ASSERT_GE(code.size(), 4u);
  std::string typo = code;
  typo[2] = typo[2] == '2' ? '3' : '2';
  std::vector<std::string> open{"wait 1", "tap-ui UIEngine/windows/zemlo_mainwindow/btn_editor", "wait 1.5",
                                Tap("btn_enter"), "wait 0.3"};
  for (char c : typo) open.push_back(Tap(std::string("pad/key_") + c));
  open.insert(open.end(), {Tap("pad/btn_ok"), "wait 0.3", Dump("typo.json")});
  for (std::size_t i = 0; i < typo.size(); ++i) open.push_back(Tap("pad/key_del"));
  for (char c : code) open.push_back(Tap(std::string("pad/key_") + c));
  open.insert(open.end(), {Tap("pad/btn_ok"), "wait 0.5", Dump("opened.json"), "quit"});
  Play("open", open, "fresh");

  const nlohmann::json typoDump = Game("typo.json")["editor"];
  EXPECT_TRUE(typoDump.value("pad", false));
  EXPECT_EQ(typoDump.value("padText", ""), typo);
  EXPECT_EQ(typoDump.value("padNotice", ""), "The check does not match: look at each character");
  EXPECT_EQ(typoDump.value("cars", -1), 0);
  const nlohmann::json opened = Game("opened.json")["editor"];
  EXPECT_FALSE(opened.value("pad", true));
  EXPECT_EQ(opened.value("board", ""), kBoard);
  EXPECT_EQ(opened.value("par", -1), 3);
  EXPECT_EQ(opened.value("code", ""), code);
  ASSERT_EQ(opened["myLevels"].size(), 1u) << "a received level is kept too";
  EXPECT_EQ(opened["myLevels"][0].value("best", -1), 0);
}

TEST_F(EditorFlowTest, AKeptLevelSurvivesAKill) {
  std::vector<std::string> lines = Build();
  lines.insert(lines.end(), {"wait 0.5", Dump("built.json"), "wait 60", "quit"});
  test::WriteLines(Path("script.txt"), lines);
  const std::string game = test::CommandLine({test::GameBinary().string(), "--headless", "--size", "720x1280",
                                              "--lang", "en", "--script", Path("script.txt").string(),
                                              "--data-dir", Path("data").string()});
  const std::string dump = test::Quote(Path("built.json").string());
  const std::string cmd = game + " >/dev/null 2>&1 & pid=$!; for i in $(seq 1200); do [ -s " + dump +
                          " ] && break; sleep 0.05; done; kill -9 $pid; wait $pid; exit 0";
  ASSERT_EQ(std::system(("sh -c " + test::Quote(cmd)).c_str()), 0);
  const std::string code = Game("built.json")["editor"].value("code", "");
  ASSERT_FALSE(code.empty());

  // The next run lists it; its row's Delete asks first, and the yes removes it for good.
  Play("list", {"wait 1", "tap-ui UIEngine/windows/zemlo_mainwindow/btn_editor", "wait 1.5", Tap("btn_list"),
                "wait 0.3", Dump("listed.json"), Tap("levels/row0/btn2"), "wait 0.3", Dump("renamed.json"),
                Tap("levels/row0/btn3"), "wait 0.5", "tap-ui UIEngine/message/messageBox/panel/btn1", "wait 0.5",
                Dump("deleted.json"), "quit"},
       "data");
  const nlohmann::json listed = Game("listed.json")["editor"];
  EXPECT_TRUE(listed.value("list", false));
  ASSERT_EQ(listed["myLevels"].size(), 1u);
  EXPECT_EQ(listed["myLevels"][0].value("code", ""), code);
  EXPECT_EQ(listed["myLevels"][0].value("par", -1), 3);
  EXPECT_EQ(Game("renamed.json")["editor"]["myLevels"][0].value("name", ""), "晨雾街");
  EXPECT_TRUE(Game("deleted.json").at("editor").at("myLevels").empty());
  Play("after", {"wait 1", "tap-ui UIEngine/windows/zemlo_mainwindow/btn_editor", "wait 1.5", Dump("after.json"), "quit"},
       "data");
  const nlohmann::json after = Game("after.json");
  ASSERT_TRUE(after.contains("editor"));
  EXPECT_TRUE(after.at("editor").at("myLevels").empty()) << "the deletion was stored";
}

// Cars on the board: dragged to another cell, dragged off the board onto the tray (removed), a tap
// chooses one and a second tap turns it, Delete removes the chosen one, Escape (back) leaves.
TEST_F(EditorFlowTest, CarsMoveTurnAndGoByDragTapAndKeys) {
  std::vector<std::string> lines = Build();
  lines.insert(lines.end(), {"drag " + CellAt(3, 3) + " " + CellAt(2, 4), "wait 0.3", Dump("moved.json"),
                             "drag " + CellAt(4, 1) + " " + Slot(2), "wait 0.3", Dump("removed.json"),
                             "tap " + CellAt(2, 4), "wait 0.3", Dump("chosen.json"), "tap " + CellAt(2, 4), "wait 0.3",
                             Dump("turned.json"), "key delete", "wait 0.3", Dump("deleted.json"),
                             // A car dragged onto the red car's row over the red car stays where it was.
                             "drag " + CellAt(2, 0) + " " + CellAt(0, 1), "wait 0.3", Dump("refused.json"), "key back",
                             "wait 1.5", Dump("left.json"), "quit"});
  Play("keys", lines, "data");
  EXPECT_EQ(Game("moved.json")["editor"].value("board", ""), "..B.../..B.C./AAB.C./....../..DD../......");
  EXPECT_EQ(Game("removed.json")["editor"].value("board", ""), "..B.../..B.../AAB.../....../..CC../......");
  EXPECT_EQ(Game("chosen.json")["editor"].value("selected", -1), 2);
  EXPECT_EQ(Game("turned.json")["editor"].value("board", ""), "..B.../..B.../AAB.../....../..C.../..C...");
  EXPECT_EQ(Game("deleted.json")["editor"].value("board", ""), "..B.../..B.../AAB.../....../....../......");
  const nlohmann::json refused = Game("refused.json")["editor"];
  EXPECT_EQ(refused.value("board", ""), "..B.../..B.../AAB.../....../....../......");
  EXPECT_EQ(refused.value("notice", ""), "Another car is already there");
  EXPECT_EQ(Game("left.json").value("window", ""), "Zemlo_MainWindow");
}

// Hardest asks first, and its yes replaces the board with the farthest board of its cluster: the
// same cars, a higher par, one edit that undo takes back.
TEST_F(EditorFlowTest, HardestReplacesTheBoardWithTheFarthestOfItsCluster) {
  std::vector<std::string> lines = Build();
  lines.insert(lines.end(), {Tap("btn_hardest"), "wait 1", Dump("asked.json"), kWinBack, "wait 0.8", Dump("hard.json"),
                             Tap("btn_undo"), "wait 0.8", Dump("undone.json"), "quit"});
  Play("hardest", lines, "data");
  const nlohmann::json asked = test::ReadDump(Path("asked.json"));
  bool dialog = false;
  for (const auto& u : asked["ui"])
    if (u.value("path", "").find("messageBox/panel/btn1") != std::string::npos) dialog = true;
  EXPECT_TRUE(dialog) << "the question comes first";
  EXPECT_EQ(asked["game"]["editor"].value("board", ""), kBoard) << "nothing changes before the yes";
  const nlohmann::json hard = Game("hard.json")["editor"];
  EXPECT_NE(hard.value("board", ""), kBoard);
  EXPECT_EQ(hard.value("cars", 0), 4);
  EXPECT_TRUE(hard.value("proven", false));
  EXPECT_GT(hard.value("par", -1), 3);
  const std::optional<CarDataList> replaced = BoardText::Parse(hard.value("board", ""), nullptr);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(LevelSolver::Solve(*replaced).moves, hard.value("par", -1));
  EXPECT_EQ(Game("undone.json")["editor"].value("board", ""), kBoard);
}

// A level's code given at start-up (the browser passes its link "#level=CODE" this way) opens the
// level in play over the menu, kept among the player's levels; a bad code says why over the menu.
TEST_F(EditorFlowTest, ACodeAtStartUpOpensTheLevelInPlay) {
  const std::optional<CarDataList> board = BoardText::Parse(kBoard, nullptr);
  ASSERT_TRUE(board);
  std::string code = LevelShareCode::Encode(*board);
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));  // either case reads
  const auto run = [&](const std::string& tag, const std::string& level) {
    const test::RunResult r = test::PlayScript(
        Path(tag + ".txt"), {"wait 3", Dump(tag + ".json"), "quit"},
        {"--headless", "--size", "720x1280", "--lang", "en", "--data-dir", Path("data").string(), "--level", level});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  };
  run("good", code);
  const nlohmann::json good = Game("good.json");
  EXPECT_EQ(good.value("window", ""), "Zemlo_GameWindow");
  EXPECT_EQ(good["puzzleScreen"].value("phase", ""), "playing");
  EXPECT_EQ(good.value("level", 0), -1);
  EXPECT_EQ(good.value("par", 0), 3);
  EXPECT_EQ(good.value("side", 0), 6);
  EXPECT_EQ(good["editor"].value("board", ""), kBoard);
  ASSERT_EQ(good["editor"]["myLevels"].size(), 1u);

  for (const auto& [tag, bad, why] :
       {std::tuple<std::string, std::string, std::string>{"check", code.substr(0, code.size() - 1) + "2",
                                                          "The check does not match: look at each character"},
        {"short", "A2", "The code has the wrong length"},
        {"character", "A1O", "The code has a character codes never use"}}) {
    SCOPED_TRACE(tag);
    if (bad == code) continue;
    run(tag, bad);
    const nlohmann::json full = test::ReadDump(Path(tag + ".json"));
    EXPECT_EQ(full["game"].value("window", ""), "Zemlo_MainWindow");
    bool told = false;
    for (const auto& u : full["ui"])
      if (u.value("path", "").find("messageTip") != std::string::npos && u.value("text", "") == why) told = true;
    EXPECT_TRUE(told) << "a toast says: " << why;
  }
}

// A board of the player's own plays as a catalogue level does: undo takes a move back, a hint
// bought with a coin shows the next move of the proven solution, and the win after a hint earns
// one star, kept among the player's levels.
TEST_F(EditorFlowTest, AnOwnBoardPlaysWithUndoAndHints) {
  const std::optional<CarDataList> board = BoardText::Parse(kBoard, nullptr);
  ASSERT_TRUE(board);
  const std::string code = LevelShareCode::Encode(*board);
  ASSERT_EQ(test::RunGame({"--dev", "add-100-money", "--data-dir", Path("data").string()}).exitCode, 0);
  const SolveResult solved = LevelSolver::Solve(*board);
  ASSERT_EQ(solved.moves, 3);
  const SolveData& first = solved.steps[0];
  const std::string firstDrag =
      "drag-car " + std::to_string(first.index) + " " + std::to_string(first.targetX) + " " + std::to_string(first.targetY);
  std::vector<std::string> lines{"wait 3", firstDrag, "wait 0.5", Dump("moved.json"), "play undo", "wait 0.5",
                                 Dump("undone.json"), "tap-ui UIEngine/windows/zemlo_gamewindow/btn_tip", "wait 1",
                                 Dump("hint.json")};
  for (const SolveData& s : solved.steps) {
    lines.push_back("drag-car " + std::to_string(s.index) + " " + std::to_string(s.targetX) + " " +
                    std::to_string(s.targetY));
    lines.push_back("wait 0.5");
  }
  lines.insert(lines.end(), {"wait 3", Dump("won.json"), kWinBack, "wait 1.5", Dump("back.json"), "quit"});
  const test::RunResult r = test::PlayScript(
      Path("play.txt"), lines,
      {"--headless", "--size", "720x1280", "--lang", "en", "--data-dir", Path("data").string(), "--level", code});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Game("moved.json").value("moves", -1), 1);
  EXPECT_TRUE(Game("moved.json").value("canUndo", false));
  EXPECT_EQ(Game("undone.json").value("moves", -1), 0);
  const nlohmann::json hint = Game("hint.json");
  EXPECT_TRUE(hint.value("hint", false)) << "the hint is on show";
  EXPECT_LT(hint.value("coins", 0), Game("undone.json").value("coins", 0)) << "a coin paid for it";
  const nlohmann::json won = Game("won.json");
  EXPECT_TRUE(won.value("won", false));
  EXPECT_EQ(won["puzzleScreen"].value("winStars", -1), 1) << "a hint holds the win to one star";
  EXPECT_EQ(Game("back.json").value("window", ""), "Zemlo_EditorWindow");
  EXPECT_EQ(Game("back.json")["editor"]["myLevels"][0].value("stars", -1), 1);
}

}  // namespace

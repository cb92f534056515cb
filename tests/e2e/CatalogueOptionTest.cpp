// A level catalogue given on the command line, through the real game binary: the developer command
// that opens every level acts on that catalogue, a level on a board side the game cannot draw is
// refused by name, so is a number past what a level's record holds, and a hand-made level is played
// from the menu with raw strokes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// A level of the given side with the red car alone, two cells from the exit row's end.
std::string Level(int side) {
  const int row = side == 4 ? 1 : 2;
  return R"({"list":[{"size":2,"pos":{"x":1.0,"y":)" + std::to_string(row) + R"(.0},"id":1,"dir":1}],)" +
         R"("steps":[{"index":0,"targetX":)" + std::to_string(side - 1) + R"(,"targetY":)" + std::to_string(row) +
         R"(}],"wh":)" + std::to_string(side) + "}";
}

class CatalogueOptionTest : public test::GameBinaryTest {
 protected:
  CatalogueOptionTest() : GameBinaryTest("catalogue-option") {}
  fs::path Catalogue(const std::vector<int>& sides) const {
    std::string text = R"({"cps":[)";
    for (std::size_t i = 0; i < sides.size(); ++i) text += (i ? "," : "") + Level(sides[i]);
    text += "]}";
    const fs::path file = dir_ / "levels.json";
    std::ofstream(file) << text;
    return file;
  }
  int Run(const std::vector<std::string>& args, std::string* out) const {
    const test::RunResult r = test::RunGame(args);
    *out = r.output;
    return r.exitCode;
  }
};

TEST_F(CatalogueOptionTest, OpenAllLevelsOpensTheLevelsOfTheGivenCatalogue) {
  const fs::path file = Catalogue({4, 5, 6});
  const std::string data = (dir_ / "data").string();
  std::string out;
  ASSERT_EQ(Run({"--data-dir", data, "--catalogue", file.string(), "--dev", "open-all-levels"}, &out), 0) << out;
  EXPECT_NE(out.find("passed levels 0 -> 3 of 3"), std::string::npos) << out;

  // The game on that catalogue finds the progress: its menu offers to continue.
  const fs::path dump = dir_ / "state.json";
  ASSERT_EQ(Run({"--headless", "--data-dir", data, "--catalogue", file.string(), "--frames", "60", "--dump-state",
                 dump.string()},
                &out),
            0)
      << out;
  const std::string text = test::ReadText(dump);
  EXPECT_NE(text.find("\"text\": \"继续游戏\""), std::string::npos) << "the menu still offers to start afresh";
}

TEST_F(CatalogueOptionTest, ALevelOnABoardTheGameCannotDrawIsRefusedByName) {
  for (const int side : {3, 7, 8}) {
    const fs::path file = Catalogue({4, side});
    std::string out;
    ASSERT_EQ(
        Run({"--headless", "--data-dir", (dir_ / "data").string(), "--catalogue", file.string(), "--frames", "10"},
            &out),
        0)
        << out;
    const std::string expected =
        "index 1 (level 2) rejected: board side " + std::to_string(side) + " is not one the game shows (4 to 6)";
    EXPECT_NE(out.find(expected), std::string::npos) << "side " << side << ":\n" << out;
  }
}

// Numbers a level's record cannot hold are refused by name, never wrapped into numbers that fit:
// a step of car 256 is no step of car 0, and a car of look 65537 is no second red car.
TEST_F(CatalogueOptionTest, ALevelWithANumberPastWhatItsRecordHoldsIsRefusedByName) {
  const fs::path file = dir_ / "levels.json";
  std::ofstream(file) << R"({"cps":[)" << Level(4) << ","
                      << R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1}],)"
                      << R"("steps":[{"index":256,"targetX":3,"targetY":1}],"wh":4},)"
                      << R"({"list":[{"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1},)"
                      << R"({"size":2,"pos":{"x":3.0,"y":3.0},"id":65537,"dir":1}],"wh":4},)" << Level(5) << "]}";
  const std::string data = (dir_ / "data").string();
  std::string out;
  ASSERT_EQ(Run({"--headless", "--data-dir", data, "--catalogue", file.string(), "--frames", "10"}, &out), 0) << out;
  EXPECT_NE(out.find("index 1 (level 2) rejected: cps[1].steps[0].index is out of range"), std::string::npos) << out;
  EXPECT_NE(out.find("index 2 (level 3) rejected: cps[2].list[1].id is out of range"), std::string::npos) << out;
  EXPECT_EQ(out.find("index 0 "), std::string::npos) << out;
  EXPECT_EQ(out.find("index 3 "), std::string::npos) << out;
}

// A side-6 level with the red car at (1, 2) and a truck across (5, 1) to (5, 3), played from the menu
// while the menu's traffic drives on underneath: forty right flicks, each followed by a drag back
// past the left edge. The red car must stop at the truck and at the wall every time.
TEST_F(CatalogueOptionTest, FlicksNeverPushTheRedCarIntoTheTruckOrOffTheBoard) {
  const fs::path file = dir_ / "levels.json";
  std::ofstream(file)
      << R"({"cps":[)" << Level(4) << ","
      << R"({"list":[{"size":2,"pos":{"x":1.0,"y":2.0},"id":1,"dir":1},)"
      << R"({"size":3,"pos":{"x":5.0,"y":3.0},"id":1,"dir":3}],)"
      << R"("steps":[{"index":1,"targetX":5,"targetY":5},{"index":0,"targetX":5,"targetY":2}],"wh":6}]})";
  const std::string data = (dir_ / "data").string();
  std::string out;
  ASSERT_EQ(Run({"--data-dir", data, "--catalogue", file.string(), "--dev", "open-all-levels"}, &out), 0) << out;
  // A small window (a quarter of the design size) keeps the drawing cheap: the start button, the second
  // cell of the two-level select, the red car's cell and the cell before the truck, in its pixels.
  const fs::path states = dir_ / "states.jsonl";
  std::ofstream script(dir_ / "script.txt");
  script << "wait 1\ntap 90 241\nwait 1\ntap 111 66\nwait 2\n";
  for (int i = 0; i < 40; ++i) {
    script << "down 59 130\nwait 0.0167\nmove 75 130\nwait 0.0167\nmove 125 130\nwait 0.0167\nmove 175 130\n"
           << "wait 0.0167\nup 175 130\nwait 0.05\ndump-game " << states.string() << "\n"
           << "drag 121 130 25 130 0.3\nwait 0.05\ndump-game " << states.string() << "\n"
           << "wait " << 0.1 + 0.37 * (i % 7) << "\n";
  }
  script << "quit\n";
  script.close();
  ASSERT_EQ(Run({"--headless", "--size", "180x320", "--seed", "1", "--data-dir", data, "--catalogue", file.string(),
                 "--script", (dir_ / "script.txt").string()},
                &out),
            0)
      << out;
  std::ifstream in(states);
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    const nlohmann::json g = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(g.is_discarded()) << line;
    ASSERT_EQ(g.value("level", -1), 1) << line;
    ASSERT_EQ(g["cars"].size(), 2u) << line;
    const nlohmann::json& red = g["cars"][0];
    const nlohmann::json& truck = g["cars"][1];
    EXPECT_EQ(red.value("y", -1), 2) << line;
    const int x = red.value("x", -1);
    EXPECT_TRUE(x == 1 || x == 4) << "stroke " << lines << ": the red car stands at x " << x;
    EXPECT_EQ(truck.value("x", -1), 5) << line;
    EXPECT_EQ(truck.value("y", -1), 3) << line;
    EXPECT_EQ(g.value("status", ""), "Gaming") << "stroke " << lines;
  }
  EXPECT_EQ(lines, 80);
}

}  // namespace

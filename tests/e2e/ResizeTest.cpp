// A screen that changes shape while a level is open (a window dragged from tall to wide and back),
// through the real game binary headless: the finger's movement still moves a car by as much on
// screen, in both directions of the change.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

using test::ReadText;

class ResizeTest : public test::GameBinaryTest {
 protected:
  ResizeTest() : GameBinaryTest("resize") {}

  // The shipped catalogue with its first level replaced: the red car on row 1, and a vertical car
  // of two cells in the exit column, on rows 0 and 1, that has to go down two cells to let it out.
  fs::path Catalogue() const {
    nlohmann::json cat = nlohmann::json::parse(ReadText(test::SourceResources() / "Models/models.txt"));
    cat["cps"][0] = nlohmann::json::parse(R"({"list":[
        {"size":2,"pos":{"x":1.0,"y":1.0},"id":1,"dir":1},
        {"size":2,"pos":{"x":3.0,"y":1.0},"id":3,"dir":3}],
      "steps":[{"index":1,"targetX":3,"targetY":3},{"index":0,"targetX":3,"targetY":1}],"wh":4})");
    const fs::path file = dir_ / "catalogue.txt";
    std::ofstream(file) << cat.dump();
    return file;
  }

  void Play(const std::vector<std::string>& lines) {
    const test::RunResult r =
        test::PlayScript(dir_ / "script.txt", lines,
                         {"--headless", "--size", "720x1280", "--lang", "en", "--catalogue", Catalogue().string(),
                          "--screenshot", (dir_ / "final.png").string(), "--data-dir", (dir_ / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  // The cell the car of that index rests on, as "x,y".
  std::string Cell(const std::string& dump, int index) const {
    const nlohmann::json game = Game(dump);
    if (!game.contains("cars")) return "no cars in " + dump;
    for (const auto& car : game["cars"])
      if (car.value("index", -1) == index)
        return std::to_string(car.value("x", -1)) + "," + std::to_string(car.value("y", -1));
    return "no car " + std::to_string(index);
  }
};

TEST_F(ResizeTest, ADragAfterTheScreenChangesShapeMovesTheCarAsFarAsTheFinger) {
  // drag-car moves the finger from the car to the middle of the named cell on screen, one cell
  // here: with the design size of the old shape, the car would go 3.16 times too far (tall to
  // wide) or a third of the way (wide to tall) and not rest on that cell.
  Play({"wait 1",
        "tap 360 965",
        "wait 1",
        "tap 105 245",
        "wait 2",
        Dump("tall.json"),  //
        "resize 1280 720",
        "wait 0.5",
        Shot("wide.png"),
        "drag-car 1 3 2",
        "wait 0.5",
        Dump("wide.json"),
        "resize 720 1280",
        "wait 0.5",
        "drag-car 1 3 3",
        "wait 0.5",
        Dump("tall-again.json"),  //
        "drag-car 0 3 1",
        "wait 1",
        Dump("won.json"),
        "quit"});
  ASSERT_EQ(Game("tall.json").value("window", ""), "Zemlo_GameWindow");
  ASSERT_EQ(Cell("tall.json", 1), "3,1");
  EXPECT_EQ(Cell("wide.json", 1), "3,2") << "one cell down in the wide screen";
  EXPECT_EQ(Cell("tall-again.json", 1), "3,3") << "one more cell down, tall again";
  EXPECT_TRUE(Game("won.json").value("won", false)) << "the red car drove out";

  auto wide = eng::Texture::LoadFile(dir_ / "wide.png");
  auto final = eng::Texture::LoadFile(dir_ / "final.png");
  ASSERT_TRUE(wide && final);
  EXPECT_EQ(wide->width(), 1280);
  EXPECT_EQ(wide->height(), 720);
  EXPECT_EQ(final->width(), 720);
  EXPECT_EQ(final->height(), 1280);
}

// The level select and the puzzle screen, each turned from tall to wide and back: wide, the cells
// span the width and the board takes most of the height; tall again, both are where they were.
TEST_F(ResizeTest, TurningTheWindowLaysTheLevelSelectAndThePuzzleOutForEachShape) {
  Play({"wait 1",
        "tap 360 965",
        "wait 1",
        Dump("levels-tall.json"),
        "resize 1280 720",
        "wait 0.5",
        Dump("levels-wide.json"),
        "resize 720 1280",
        "wait 0.5",
        Dump("levels-tall-again.json"),
        "tap 105 245",
        "wait 2",
        Dump("puzzle-tall.json"),
        "resize 1280 720",
        "wait 0.5",
        Dump("puzzle-wide.json"),
        "resize 720 1280",
        "wait 0.5",
        Dump("puzzle-tall-again.json"),
        "quit"});
  // The screen rect of the item at exactly that path; an empty array when it is not drawn.
  auto rect = [this](const std::string& dump, const std::string& path) {
    const nlohmann::json j = test::ReadDump(Path(dump));
    if (j.contains("ui"))
      for (const auto& e : j["ui"])
        if (e.value("path", "") == path) return e["rect"];
    return nlohmann::json::array();
  };
  // Two rects within half a pixel of each other.
  auto same = [](const nlohmann::json& a, const nlohmann::json& b) {
    if (a.size() != 4 || b.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
      if (std::abs(a[i].get<float>() - b[i].get<float>()) > 0.5f) return false;
    return true;
  };
  const std::string cells = "UIEngine/windows/zemlo_cpwindow/sv/gird/item";
  const auto first = rect("levels-wide.json", cells);
  const auto tenth = rect("levels-wide.json", cells + "[9]");
  ASSERT_EQ(first.size(), 4u) << "the level select is up";
  ASSERT_EQ(tenth.size(), 4u);
  EXPECT_GE(tenth[0].get<float>() + tenth[2].get<float>() - first[0].get<float>(), 0.9f * 1280)
      << "wide, a line of cells spans the window";
  for (const std::string& cell : {cells, cells + "[3]", cells + "[4]"})
    EXPECT_TRUE(same(rect("levels-tall-again.json", cell), rect("levels-tall.json", cell)))
        << cell << " is back where it was: " << rect("levels-tall-again.json", cell) << " for "
        << rect("levels-tall.json", cell);

  const std::string puzzle = "UIEngine/windows/zemlo_gamewindow/";
  const auto board = rect("puzzle-wide.json", puzzle + "game/backdrop");
  ASSERT_EQ(board.size(), 4u) << "the puzzle screen is up";
  EXPECT_GE(board[3].get<float>(), 0.75f * 720) << "wide, the board takes most of the height";
  for (const char* part : {"game/backdrop", "btn_restart", "btn_tip", "top", "btn_close", "goal"}) {
    const auto tall = rect("puzzle-tall.json", puzzle + part);
    EXPECT_EQ(tall.size(), 4u) << part;
    EXPECT_TRUE(same(rect("puzzle-tall-again.json", puzzle + part), tall))
        << part << " is back where it was: " << rect("puzzle-tall-again.json", puzzle + part) << " for " << tall;
  }
}

}  // namespace

// The menu flow through the real game binary, headless, as a player taps it: the game opens on the
// main menu, the start button slides the level select in, the back key slides back, and a tap on
// the new level opens the puzzle on it. Each step is read from the state dump and a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "tests/support/GameRun.h"

namespace {

// Screen pixels (from the top-left) of the buttons on a 720 x 1280 screen, where one design unit is
// one pixel: the start button, and the first cell of the level grid.
constexpr const char* kTapStart = "tap 360 965";
constexpr const char* kTapFirstLevel = "tap 105 245";

class MenuFlowTest : public test::GameBinaryTest {
 protected:
  MenuFlowTest() : GameBinaryTest("menu-e2e") {}

  // Runs the script (one command a line) on a fresh data folder; the output on failure.
  void Play(const std::vector<std::string>& lines, const std::string& lang = "en") {
    const test::RunResult r =
        test::PlayScript(Path("script.txt"), lines,
                         {"--headless", "--size", "720x1280", "--lang", lang, "--data-dir", Path("data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
};

// The share of pixels of a screenshot close to a colour.
double Share(const eng::Texture& t, int r, int g, int b) {
  const auto& px = t.pixels();
  std::size_t hits = 0;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4)
    if (std::abs(px[i] - r) < 24 && std::abs(px[i + 1] - g) < 24 && std::abs(px[i + 2] - b) < 24) ++hits;
  return static_cast<double>(hits) / static_cast<double>(px.size() / 4);
}

TEST_F(MenuFlowTest, StartOpensTheLevelSelectAndBackReturnsToTheMenu) {
  Play({"wait 1", Shot("menu.png"), Dump("menu.json"), kTapStart, "wait 1", Shot("levels.png"), Dump("levels.json"),
        "key back", "wait 1", Dump("back.json"), "key back", "wait 0.5", Dump("back2.json"), "quit"});
  EXPECT_EQ(Game("menu.json").value("window", ""), "Zemlo_MainWindow");
  EXPECT_EQ(Game("levels.json").value("window", ""), "Zemlo_CPWindow");
  EXPECT_EQ(Game("back.json").value("window", ""), "Zemlo_MainWindow");
  // The back key never closes the menu.
  EXPECT_EQ(Game("back2.json").value("window", ""), "Zemlo_MainWindow");

  auto menu = eng::Texture::LoadFile(Path("menu.png"));
  auto levels = eng::Texture::LoadFile(Path("levels.png"));
  ASSERT_TRUE(menu && levels);
  EXPECT_EQ(levels->width(), 720);
  EXPECT_EQ(levels->height(), 1280);
  // The menu is mostly sky, road and grass; the level select mostly grey locked cells on blue.
  const double menuRoad = Share(*menu, 0x4A, 0x54, 0x70);
  const double levelsRoad = Share(*levels, 0x4A, 0x54, 0x70);
  EXPECT_GT(menuRoad, 0.2);
  EXPECT_LT(levelsRoad, 0.02);
  EXPECT_GT(Share(*levels, 0xC8, 0xD0, 0xDB), 0.1) << "no locked cells drawn";
}

TEST_F(MenuFlowTest, TheNewLevelOpensThePuzzleOnIt) {
  Play({"wait 1", kTapStart, "wait 1", kTapFirstLevel, "wait 2", Dump("play.json"), "quit"});
  const nlohmann::json game = Game("play.json");
  EXPECT_EQ(game.value("window", ""), "Zemlo_GameWindow");
  EXPECT_EQ(game.value("level", -2), 0);
}

TEST_F(MenuFlowTest, ALockedLevelStaysOnTheLevelSelect) {
  // The second cell of the first row, locked on a fresh install.
  Play({"wait 1", kTapStart, "wait 1", "tap 275 245", "wait 1", Dump("locked.json"), "quit"});
  EXPECT_EQ(Game("locked.json").value("window", ""), "Zemlo_CPWindow");
}

}  // namespace

namespace {

// The share of pixels two screenshots of one size have exactly alike.
double Alike(const eng::Texture& a, const eng::Texture& b) {
  const auto& pa = a.pixels();
  const auto& pb = b.pixels();
  if (pa.size() != pb.size() || pa.empty()) return 0;
  std::size_t same = 0;
  for (std::size_t i = 0; i + 3 < pa.size(); i += 4)
    if (pa[i] == pb[i] && pa[i + 1] == pb[i + 1] && pa[i + 2] == pb[i + 2]) ++same;
  return static_cast<double>(same) / static_cast<double>(pa.size() / 4);
}

// Screens left behind give up their textures while another is played; coming back draws them as the
// first time (only what moves on them - cars, the promotion - may differ).
TEST_F(MenuFlowTest, ScreensComeBackAsTheyWereAfterALevel) {
  Play({"wait 1",
        Shot("menu1.png"),
        kTapStart,
        "wait 1",
        Shot("levels1.png"),
        kTapFirstLevel,
        "wait 2",
        Shot("level1.png"),
        "key back",
        "wait 2",
        Shot("menu2.png"),
        Dump("menu2.json"),
        kTapStart,
        "wait 1",
        Shot("levels2.png"),
        Dump("levels2.json"),
        kTapFirstLevel,
        "wait 2",
        Shot("level2.png"),
        "quit"});
  EXPECT_EQ(Game("menu2.json").value("window", ""), "Zemlo_MainWindow");
  EXPECT_EQ(Game("levels2.json").value("window", ""), "Zemlo_CPWindow");
  for (const char* screen : {"menu", "levels", "level"}) {
    SCOPED_TRACE(screen);
    auto first = eng::Texture::LoadFile(Path(std::string(screen) + "1.png"));
    auto again = eng::Texture::LoadFile(Path(std::string(screen) + "2.png"));
    ASSERT_TRUE(first && again);
    EXPECT_GT(Alike(*first, *again), 0.9);
  }
}

// Two quick backs from more games: the first slides it away, the second closes the settings it was
// opened from, however soon after the first it comes (a press during the slide waits for its end).
TEST_F(MenuFlowTest, ASecondBackDuringTheSlideIsHonouredAfterIt) {
  const std::string menu = "UIEngine/windows/zemlo_mainwindow";
  for (const char* gap : {"0.02", "0.1", "0.3"}) {
    SCOPED_TRACE(gap);
    const std::string tag = std::string("gap") + gap;
    Play({"wait 1", "tap-ui " + menu + "/menu/set", "wait 1", "tap-ui " + menu + "/setting/fit/panel/btnMore",
          "wait 1.5", Dump(tag + "-more.json"), "key back", std::string("wait ") + gap, "key back", "wait 1.5",
          Dump(tag + ".json"), "quit"});
    EXPECT_EQ(Game(tag + "-more.json").value("window", ""), "Zemlo_MoreWindow");
    EXPECT_EQ(Game(tag + ".json").value("window", ""), "Zemlo_MainWindow");
    bool settings = false;
    for (const auto& e : test::ReadDump(Path(tag + ".json")).value("ui", nlohmann::json::array()))
      settings = settings || e.value("path", "").find(menu + "/setting/fit") == 0;
    EXPECT_FALSE(settings) << "the settings panel is closed";
    std::filesystem::remove_all(Path("data"));
  }
}

}  // namespace

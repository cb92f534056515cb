// What the win dialog tells, through the real game binary played as a player's finger plays it: the
// stars of the win drawn lit and unlit, the moves against par, a first clear, a beaten best or the
// best that stands, a hint's cap, and the coins a level's first 3-star win earns, once only and kept
// through a kill. And the about screen's rule for coins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

// Screen pixels on a 720 x 1280 screen (one design unit a pixel), as ScoreFlowTest has them.
constexpr const char* kTapStart = "tap 360 965";
constexpr const char* kTapFirstLevel = "tap 105 245";
constexpr const char* kTapSecondLevel = "tap 275 245";
constexpr const char* kTapYes = "tap 232 770";
constexpr const char* kTapNo = "tap 488 770";
constexpr const char* kTapHint = "tap-ui UIEngine/windows/zemlo_gamewindow/btn_tip";
constexpr const char* kRedToExit = "drag 300 499 560 499 0.4";
// Level 2's upright car in column 2 (rows 0-1): two cells down, one up, one down.
constexpr const char* kBlueDownTwo = "drag 421 400 421 646 0.4";
constexpr const char* kBlueUpOne = "drag 421 646 421 523 0.4";
constexpr const char* kBlueDownOne = "drag 421 523 421 646 0.4";
constexpr const char* kEarned = "UIEngine/message/messageBox/panel/earned/";

using test::Quote;

class WinDialogTest : public test::GameBinaryTest {
 protected:
  WinDialogTest() : GameBinaryTest("win-dialog-e2e") {}

  std::vector<std::string> Args(const std::string& lang = "en") const {
    return {"--headless", "--size", "720x1280", "--lang", lang, "--data-dir", Path("data").string()};
  }
  void Play(const std::vector<std::string>& lines) {
    const test::RunResult r = test::PlayScript(Path("script.txt"), lines, Args());
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  // The dialog's moment: its dump and its picture.
  std::vector<std::string> Moment(const std::string& name) const {
    return {"wait 3", Dump(name + ".json"), Shot(name + ".png")};
  }

  // The lines the dialog shows over its question, top to bottom, from the dump's ui list.
  std::vector<std::string> Lines(const std::string& name) const {
    std::vector<std::string> out;
    const nlohmann::json dump = test::ReadDump(Path(name + ".json"));
    for (const char* part : {"result", "best", "hint", "coins"})
      for (const auto& e : dump.value("ui", nlohmann::json::array()))
        if (e.value("path", "") == std::string(kEarned) + part && e.value("kind", "") == "text")
          out.push_back(e.value("text", ""));
    return out;
  }
  // How many of the dialog's three stars are drawn lit (the level select's gold) and unlit (its
  // grey), read from the picture at the stars' places in the ui list; -1 when a star is missing.
  std::pair<int, int> DrawnStars(const std::string& name) const {
    const nlohmann::json dump = test::ReadDump(Path(name + ".json"));
    auto shot = eng::Texture::LoadFile(Path(name + ".png"));
    if (!shot) return {-1, -1};
    int lit = 0, unlit = 0;
    for (int k = 0; k < 3; ++k) {
      bool found = false;
      for (const auto& e : dump.value("ui", nlohmann::json::array())) {
        if (e.value("path", "") != std::string(kEarned) + "stars/s" + std::to_string(k)) continue;
        found = true;
        const auto r = e["rect"].get<std::vector<float>>();
        const int cx = static_cast<int>(r[0] + r[2] / 2), cy = static_cast<int>(r[1] + r[3] / 2);
        lit += Share(*shot, cx - 8, cy - 8, cx + 8, cy + 8, 0xFF, 0xCF, 0x2E) > 0.5;
        unlit += Share(*shot, cx - 8, cy - 8, cx + 8, cy + 8, 0xC9, 0xD1, 0xDE) > 0.5;
      }
      if (!found) return {-1, -1};
    }
    return {lit, unlit};
  }
  static double Share(const eng::Texture& t, int x0, int y0, int x1, int y1, int r, int g, int b) {
    std::size_t hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) + x) * 4;
        const auto& px = t.pixels();
        if (std::abs(px[i] - r) < 28 && std::abs(px[i + 1] - g) < 28 && std::abs(px[i + 2] - b) < 28) ++hits;
      }
    return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
  }
  static int BoxStars(const nlohmann::json& game) {
    const auto boxes = game.value("messageBoxes", nlohmann::json::array());
    return boxes.size() == 1 ? boxes[0].value("stars", -1) : -2;
  }
};

// One player's wins in a row, each with its dialog: the tutorial's first clear at par, a first clear
// in too many moves, the best beaten at par, par again, and a win the player took a hint for.
TEST_F(WinDialogTest, EachWinTellsItsStarsMovesBestHintAndCoins) {
  std::vector<std::string> s = {"wait 1", kTapStart, "wait 1", kTapFirstLevel, "wait 2.5", kRedToExit};
  auto add = [&s](std::vector<std::string> more) { s.insert(s.end(), more.begin(), more.end()); };
  add(Moment("tutorial"));
  add({kTapYes, "wait 1.5", kBlueDownTwo, "wait 0.3", kBlueUpOne, "wait 0.3", kBlueDownOne, "wait 0.3", kRedToExit});
  add(Moment("many"));
  add({kTapNo, "wait 1", kTapStart, "wait 1", kTapSecondLevel, "wait 2", kBlueDownTwo, "wait 0.3", kRedToExit});
  add(Moment("beaten"));
  add({kTapNo, "wait 1", kTapStart, "wait 1", kTapSecondLevel, "wait 2", kBlueDownTwo, "wait 0.3", kRedToExit});
  add(Moment("again"));
  add({kTapNo, "wait 1", kTapStart, "wait 1", kTapSecondLevel, "wait 2", kTapHint, "wait 1.2", "drag-car 1 2 2",
       "wait 0.5", "drag-car 0 3 1"});
  add(Moment("hinted"));
  s.push_back("quit");
  Play(s);

  const struct {
    const char* moment;
    std::vector<std::string> lines;
    int stars;
    int coins;  // the wallet with the dialog up
  } cases[] = {
      // The first-launch coin, and one for the tutorial level's first 3 stars.
      {"tutorial", {"1 move, par 1", "First clear!", "First 3 stars: +1 coin!"}, 3, 2},
      {"many", {"4 moves, par 2", "First clear!"}, 1, 2},
      {"beaten", {"2 moves, par 2", "New best!", "First 3 stars: +1 coin!"}, 3, 3},
      {"again", {"2 moves, par 2", "Your best: 2 moves"}, 3, 3},
      // The hint cost a coin and held the win to one star.
      {"hinted", {"2 moves, par 2", "Your best: 2 moves", "A hint was used: 1 star at most"}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    const nlohmann::json game = Game(std::string(c.moment) + ".json");
    ASSERT_EQ(game["puzzleScreen"].value("phase", ""), "dialog");
    EXPECT_EQ(Lines(c.moment), c.lines);
    EXPECT_EQ(BoxStars(game), c.stars);
    EXPECT_EQ(DrawnStars(c.moment), std::make_pair(c.stars, 3 - c.stars)) << "lit and unlit stars drawn";
    EXPECT_EQ(game.value("coins", -1), c.coins);
  }
  // The level keeps the most stars any win earned, whatever the dialog of the last win said.
  const auto stars = Game("hinted.json").value("stars", nlohmann::json::array());
  ASSERT_GE(stars.size(), 2u);
  EXPECT_EQ(stars[1].get<int>(), 3);
}

TEST_F(WinDialogTest, TheFirstThreeStarsCoinSurvivesAKillAndIsPaidOnce) {
  // Killed with the dialog of the first 3-star win up: the coin was stored with the win.
  test::WriteLines(Path("script.txt"), {"wait 1", kTapStart, "wait 1", kTapFirstLevel, "wait 2.5", kRedToExit,
                                        "wait 3", Dump("won.json"), "wait 60", "quit"});
  const std::string game = test::CommandLine({test::GameBinary().string(), "--headless", "--lang", "en", "--script",
                                              Path("script.txt").string(), "--data-dir", Path("data").string()});
  const std::string dump = Quote(Path("won.json").string());
  const std::string cmd = game + " >/dev/null 2>&1 & pid=$!; for i in $(seq 1200); do [ -s " + dump +
                          " ] && break; sleep 0.05; done; kill -9 $pid; wait $pid; exit 0";
  ASSERT_EQ(std::system(("sh -c " + Quote(cmd)).c_str()), 0);
  const nlohmann::json won = Game("won.json");
  ASSERT_EQ(won["puzzleScreen"].value("phase", ""), "dialog");
  ASSERT_EQ(won.value("coins", -1), 2);

  // A new run has the coin; a second 3-star win of the level earns none.
  Play({"wait 1", Dump("relaunched.json"), kTapStart, "wait 1", kTapFirstLevel, "wait 2.5", kRedToExit, "wait 3",
        Dump("again.json"), "quit"});
  EXPECT_EQ(Game("relaunched.json").value("coins", -1), 2);
  const nlohmann::json again = Game("again.json");
  EXPECT_EQ(again["puzzleScreen"].value("winText", ""), "1 move, par 1\nYour best: 1 move");
  EXPECT_EQ(again.value("coins", -1), 2);
}

// The about screen says how coins are earned and spent, with the game's amounts, in each language.
TEST_F(WinDialogTest, TheAboutScreenSaysHowCoinsAreEarned) {
  const struct {
    const char* lang;
    const char* rule;
  } cases[] = {
      {"en", "Coins buy hints (1 a hint). Earn 1 for each level's first 3-star win and 1 for each daily puzzle solved."},
      {"zh-CN", "金币用于购买提示（每次1枚）。每关首次获得三颗星奖励1枚，每日谜题完成奖励1枚。"},
      {"zh-TW", "金幣用於購買提示（每次1枚）。每關首次獲得三顆星獎勵1枚，每日謎題完成獎勵1枚。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    const test::RunResult r = test::PlayScript(
        Path("about.txt"), {"wait 1", "show-window Zemlo_AboutUsWindow", "wait 1", Dump("about.json"), "quit"},
        Args(c.lang));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string shown;
    for (const auto& e : test::ReadDump(Path("about.json")).value("ui", nlohmann::json::array()))
      if (e.value("path", "") == "UIEngine/windows/zemlo_aboutuswindow/panel/coinRule") shown = e.value("text", "");
    EXPECT_EQ(shown, c.rule);
  }
}

}  // namespace

// The catalogue's last level, through the real game binary on a two-level catalogue: its win has no
// next level to offer, so the dialog says every level is cleared and offers the day's puzzle or the
// level select instead.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTapStart = "tap 360 965";
// The level select centres the grid of a short catalogue: its first cell by its path.
constexpr const char* kTapFirstLevel = "tap-ui UIEngine/windows/zemlo_cpwindow/sv/gird/item";
constexpr const char* kTapYes = "tap 232 770";
constexpr const char* kTapNo = "tap 488 770";

class LastLevelTest : public test::GameBinaryTest {
 protected:
  LastLevelTest() : GameBinaryTest("last-level-e2e") {}

  // The shipped catalogue's first two levels, as a catalogue of its own.
  fs::path TwoLevels() const {
    nlohmann::json all = nlohmann::json::parse(test::ReadText(fs::path(ZEMLO_SOURCE_DIR) / "resources" / "Models" / "models.txt"));
    nlohmann::json two = {{"cps", nlohmann::json::array({all["cps"][0], all["cps"][1]})}};
    const fs::path file = dir_ / "two.txt";
    std::ofstream(file) << two.dump();
    return file;
  }
  void Play(const std::vector<std::string>& lines) {
    const test::RunResult r = test::PlayScript(
        Path("script.txt"), lines,
        {"--headless", "--size", "720x1280", "--lang", "en", "--today", "2027-03-10", "--catalogue",
         TwoLevels().string(), "--data-dir", Path("data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  // Both levels won: the first with its one move, the second with its two.
  std::vector<std::string> WinBoth(std::vector<std::string> then) const {
    std::vector<std::string> lines{"wait 1", kTapStart, "wait 1.5", kTapFirstLevel, "wait 1.5", "drag-car 0 3 1",
                                   "wait 3", kTapYes, "wait 1.5", "drag-car 1 2 2", "wait 0.5", "drag-car 0 3 1",
                                   "wait 3", Dump("cleared.json"), Shot("cleared.png")};
    lines.insert(lines.end(), then.begin(), then.end());
    lines.push_back("quit");
    return lines;
  }
  std::vector<std::string> Texts(const std::string& dump) const {
    std::vector<std::string> out;
    for (const auto& e : test::ReadDump(Path(dump)).value("ui", nlohmann::json::array()))
      if (e.value("kind", "") == "text") out.push_back(e.value("text", ""));
    return out;
  }
  bool Shows(const std::string& dump, const std::string& text) const {
    for (const std::string& t : Texts(dump))
      if (t == text) return true;
    return false;
  }
};

TEST_F(LastLevelTest, TheLastWinOffersTheDailyPuzzleInsteadOfANextLevel) {
  Play(WinBoth({"key enter", "wait 2", Dump("daily.json")}));
  const nlohmann::json cleared = Game("cleared.json");
  EXPECT_EQ(cleared.value("level", -1), 1);
  EXPECT_TRUE(cleared.value("won", false));
  EXPECT_EQ(cleared.value("messageBoxes", nlohmann::json::array()).size(), 1u);
  EXPECT_TRUE(Shows("cleared.json", "You've cleared every level!"));
  EXPECT_TRUE(Shows("cleared.json", "Daily puzzle"));
  EXPECT_TRUE(Shows("cleared.json", "Select Level"));
  EXPECT_FALSE(Shows("cleared.json", "Level cleared! Go on to the next level?"));

  const nlohmann::json daily = Game("daily.json");
  EXPECT_EQ(daily.value("window", ""), "Zemlo_GameWindow");
  EXPECT_EQ(daily.value("level", 0), -1) << "the day's board, not a catalogue level";
  EXPECT_EQ(daily["puzzleScreen"].value("title", ""), "Daily puzzle");
}

TEST_F(LastLevelTest, OrTheLevelSelect) {
  Play(WinBoth({kTapNo, "wait 2", Dump("levels.json")}));
  EXPECT_EQ(Game("levels.json").value("window", ""), "Zemlo_CPWindow");
  EXPECT_EQ(Game("levels.json").value("passedLevels", 0), 2);
}

}  // namespace

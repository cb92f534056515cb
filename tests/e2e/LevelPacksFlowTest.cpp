// The level select's progress through the real game binary, headless at 720 x 1280 in English: the
// star total against the most there are after a three-star win, a tap on a pack's tab bringing the
// pack's first level to the top of the grid, and the menu's Start opening the level select at the
// next level to play, in its pack, after levels were passed.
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

const char* const kStart = "tap-ui UIEngine/windows/zemlo_mainwindow/btn_start";
const std::string kSelect = "UIEngine/windows/zemlo_cpwindow";

class LevelPacksFlowTest : public test::GameBinaryTest {
 protected:
  LevelPacksFlowTest() : GameBinaryTest("packs-e2e") {}

  void SetUp() override {
    GameBinaryTest::SetUp();
    shipped_ = nlohmann::json::parse(test::ReadText(test::SourceResources() / "Models" / "models.txt"))["cps"];
  }

  // Runs the script on the test's data folder (kept between runs, like a phone's).
  void Play(const std::vector<std::string>& lines, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"--headless", "--size", "720x1280", "--lang", "en", "--data-dir",
                                     Path("data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const test::RunResult r = test::PlayScript(Path("script.txt"), lines, args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }

  // The drag-car lines of shipped level i's stored solution.
  std::vector<std::string> Solution(int i) const {
    std::vector<std::string> out;
    for (const auto& st : shipped_[static_cast<std::size_t>(i)]["steps"])
      out.push_back("drag-car " + std::to_string(st["index"].get<int>()) + " " +
                    std::to_string(st["targetX"].get<int>()) + " " + std::to_string(st["targetY"].get<int>()));
    return out;
  }

  // A catalogue file of the shipped levels [first, end) of each range, in that order.
  fs::path Catalogue(const std::string& name, const std::vector<std::pair<int, int>>& ranges) const {
    nlohmann::json cps = nlohmann::json::array();
    for (const auto& [first, end] : ranges)
      for (int i = first; i < end; ++i) cps.push_back(shipped_[static_cast<std::size_t>(i)]);
    const fs::path file = Path(name);
    std::ofstream(file) << nlohmann::json{{"cps", cps}}.dump();
    return file;
  }

  nlohmann::json Select(const std::string& dump) const { return Game(dump).value("levelSelect", nlohmann::json()); }

  // The visible, unclipped text of the dump's ui list at a path ending in `suffix`.
  std::string TextAt(const std::string& dump, const std::string& suffix) const {
    const nlohmann::json d = test::ReadDump(Path(dump));
    for (const auto& e : d.value("ui", nlohmann::json::array())) {
      const std::string path = e.value("path", "");
      if (e.value("kind", "") == "text" && !e.value("clipped", false) && path.size() >= suffix.size() &&
          path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return e.value("text", "");
    }
    return "<none>";
  }

  // The screen rect [x, y, w, h] of the grid cell showing `name`, unclipped; empty when none does.
  std::vector<float> CellOf(const std::string& dump, const std::string& name) const {
    const nlohmann::json d = test::ReadDump(Path(dump));
    for (const auto& e : d.value("ui", nlohmann::json::array()))
      if (e.value("kind", "") == "text" && e.value("text", "") == name && !e.value("clipped", false) &&
          e.value("path", "").find(kSelect + "/sv/gird/item") == 0)
        return e["rect"].get<std::vector<float>>();
    return {};
  }

  nlohmann::json shipped_;
};

TEST_F(LevelPacksFlowTest, TheStarTotalCountsAThreeStarWinAgainstThreeALevel) {
  std::vector<std::string> lines = {"wait 1", kStart, "wait 1.5", Dump("before.json"),
                                    "tap-ui " + kSelect + "/sv/gird/item", "wait 2.5"};
  for (const auto& m : Solution(0)) lines.push_back(m);
  lines.insert(lines.end(), {"wait 3", Dump("won.json"), "quit"});
  Play(lines);
  const int levels = static_cast<int>(shipped_.size());
  ASSERT_EQ(levels, 1003);
  EXPECT_EQ(Select("before.json").value("total", ""), "0 / 3,009");
  EXPECT_EQ(TextAt("before.json", "/stars_total/Text"), "0 / 3,009");
  ASSERT_EQ(Game("won.json").value("stars", nlohmann::json::array()).at(0), 3) << "level 1 won at par";

  // The next time the level select opens, the total and the first pack count the three stars.
  Play({"wait 1", kStart, "wait 1.5", Dump("after.json"), "quit"});
  const nlohmann::json after = Select("after.json");
  EXPECT_EQ(after.value("total", ""), "3 / 3,009");
  EXPECT_EQ(TextAt("after.json", "/stars_total/Text"), "3 / 3,009") << "the total as drawn";
  ASSERT_FALSE(after["packs"].empty());
  const int first = after["packs"][0].value("count", 0);
  EXPECT_EQ(TextAt("after.json", "/packs/sv/list/pack0/stars"), "3 / " + std::to_string(3 * first));
  EXPECT_EQ(TextAt("after.json", "/packs/sv/list/pack1/stars"), "0 / " + std::to_string(3 * after["packs"][1].value("count", 0)));
}

TEST_F(LevelPacksFlowTest, ATapOnAPackTabBringsItsFirstLevelToTheTop) {
  // The strip brings a tapped tab to its middle: the tab beside it stays in reach.
  Play({"wait 1", kStart, "wait 1.5", Dump("open.json"), "tap-ui " + kSelect + "/packs/sv/list/pack2", "wait 0.5",
        Dump("pack2.json"), "tap-ui " + kSelect + "/packs/sv/list/pack1", "wait 0.5", Dump("pack1.json"), "quit"});
  const nlohmann::json open = Select("open.json");
  ASSERT_TRUE(open.value("showing", false));
  ASSERT_GE(open["packs"].size(), 3u);
  EXPECT_EQ(open.value("pack", -1), 0) << "a fresh start opens on the first pack";
  EXPECT_EQ(open.value("topLevel", -1), 0);
  EXPECT_EQ(open["packs"][2].value("name", ""), TextAt("open.json", "/packs/sv/list/pack2/name"));

  for (const int pack : {2, 1}) {
    const std::string dump = "pack" + std::to_string(pack) + ".json";
    SCOPED_TRACE(dump);
    const nlohmann::json seen = Select(dump);
    const int first = open["packs"][static_cast<std::size_t>(pack)].value("first", -1);
    EXPECT_EQ(seen.value("pack", -1), pack);
    EXPECT_EQ(seen.value("topLevel", -1), first / 4 * 4) << "the line of the pack's first level on top";
    // Drawn whole in the top line of the grid, below the top bar.
    const std::vector<float> cell = CellOf(dump, "Level " + std::to_string(first + 1));
    ASSERT_EQ(cell.size(), 4u) << "no cell shows the pack's first level";
    EXPECT_GT(cell[1], 150);
    EXPECT_LT(cell[1], 150 + 190) << "the pack's first level is not on the top line";
    EXPECT_TRUE(CellOf(dump, "Level 1").empty()) << "the first level is still in view";
  }
}

TEST_F(LevelPacksFlowTest, StartOpensTheLevelSelectAtTheNextLevelInItsPack) {
  // Thirty levels passed on a catalogue of ten 4x4 and twenty 5x5 levels; then the same progress
  // on a longer one: ten 4x4, fifty 5x5 and forty 6x6 levels. Level 31 is next, in the second
  // pack, eight lines down the grid.
  const fs::path shortOne = Catalogue("thirty.json", {{0, 10}, {43, 63}});
  const fs::path longOne = Catalogue("hundred.json", {{0, 10}, {43, 93}, {103, 143}});
  const test::RunResult r = test::RunGame({"--data-dir", Path("data").string(), "--catalogue", shortOne.string(),
                                           "--dev", "open-all-levels"});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  Play({"wait 1", Dump("menu.json"), kStart, "wait 1.5", Dump("open.json"), "quit"},
       {"--catalogue", longOne.string()});
  EXPECT_EQ(TextAt("menu.json", "btn_start/label"), "Continue");
  const nlohmann::json open = Select("open.json");
  ASSERT_TRUE(open.value("showing", false));
  ASSERT_EQ(open["packs"].size(), 3u);
  EXPECT_EQ(open["packs"][1].value("first", -1), 10);
  EXPECT_EQ(open.value("pack", -1), 1) << "the pack of level 31 is lit";
  EXPECT_EQ(open["packs"][1].value("name", ""), TextAt("open.json", "/packs/sv/list/pack1/name"));
  const std::vector<float> cell = CellOf("open.json", "Level 31");
  ASSERT_EQ(cell.size(), 4u) << "the next level is not in view";
  EXPECT_GT(cell[1], 150);
  EXPECT_LT(cell[1] + cell[3], 1280 - 150) << "the next level lies under the pack strip";
  EXPECT_TRUE(CellOf("open.json", "Level 1").empty()) << "the grid did not move to the next level";
}

// After the packs, the strip's last tab is the player's own levels: it tells how many there are and
// opens their list.
TEST_F(LevelPacksFlowTest, TheLastTabOpensThePlayersOwnLevels) {
  const fs::path one = Catalogue("one-pack.json", {{0, 20}});
  Play({"wait 1", kStart, "wait 1.5", Dump("open.json"), "tap-ui " + kSelect + "/packs/sv/list/pack1", "wait 1",
        Dump("mine.json"), "quit"},
       {"--catalogue", one.string()});
  ASSERT_EQ(Select("open.json")["packs"].size(), 1u);
  EXPECT_EQ(TextAt("open.json", "/packs/sv/list/pack1/name"), "My levels");
  EXPECT_EQ(TextAt("open.json", "/packs/sv/list/pack1/stars"), "0");
  const nlohmann::json mine = Game("mine.json");
  EXPECT_EQ(mine.value("window", ""), "Zemlo_EditorWindow");
  EXPECT_TRUE(mine["editor"].value("list", false)) << "the list of the player's levels is on show";
}

}  // namespace

// The puzzle screen's ways out through the real game binary, headless, as a player meets them on a
// fresh install: the first level (the guided one) solved, then the back key on the win dialog, the
// hint button during the celebration, the back key while a rewarded video plays, the video after a
// failed load or just after another, and the menu's start button after the first pass. Each step
// is read from the state dump (the game's part and the scene's objects).
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"

namespace {

using nlohmann::json;

// Screen pixels (from the top-left) on a 720 x 1280 screen: the menu's start button, the first cell
// of the level select, the puzzle's hint button, and the win dialog's "yes" and "no". (The video
// test below checks that the hint tap spends the coin, so a moved button shows there.)
constexpr const char* kTapStart = "tap 360 965";
constexpr const char* kTapFirstLevel = "tap 105 245";
constexpr const char* kTapHint = "tap 570 975";
constexpr const char* kTapYes = "tap 232 767";
constexpr const char* kTapNo = "tap 488 767";
// The first shipped level is won by driving the red car (car 0) onto the exit.
constexpr const char* kSolveFirstLevel = "drag-car 0 3 1";
// The win dialog follows two seconds of celebration.
constexpr const char* kWaitForDialog = "wait 2.5";

class PuzzleFlowTest : public test::GameBinaryTest {
 protected:
  PuzzleFlowTest() : GameBinaryTest("puzzle-flow") {}

  // Runs the script on a fresh data folder, with extra environment settings; the game's output.
  std::string Play(std::vector<std::string> lines, const std::string& env = "") {
    lines.push_back("quit");
    const test::RunResult r = test::PlayScript(
        Path("script.txt"), lines, {"--headless", "--size", "720x1280", "--data-dir", Path("data").string()}, env);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
  }
  json State(const std::string& name) const {
    const json j = test::ReadDump(Path(name));
    EXPECT_FALSE(j.is_discarded()) << name << " is not a state dump";
    return j.is_discarded() ? json::object() : j;
  }
  static json Game(const json& state) { return state.value("game", json::object()); }

  // Scene objects by path ("UIEngine/message/messageBox"), each with its own active flag and that
  // of every ancestor.
  static void Walk(const json& node, const std::string& path, bool active,
                   const std::function<void(const std::string&, bool, const json&)>& visit) {
    const std::string here = path.empty() ? node.value("name", "") : path + "/" + node.value("name", "");
    const bool on = active && node.value("active", false);
    visit(here, on, node);
    if (node.contains("children"))
      for (const json& c : node["children"]) Walk(c, here, on, visit);
  }
  // Message boxes (dialogs) or message tips (toasts) on screen.
  static int Shown(const json& state, const std::string& kind) {
    int n = 0;
    for (const json& root : state.value("scene", json::array()))
      Walk(root, "", true, [&](const std::string& path, bool on, const json&) {
        if (on && path == "UIEngine/message/" + kind) ++n;
      });
    return n;
  }
  static std::string StartLabel(const json& state) {
    std::string text;
    for (const json& root : state.value("scene", json::array()))
      Walk(root, "", true, [&](const std::string& path, bool, const json& node) {
        if (path != "UIEngine/windows/zemlo_mainwindow/btn_start/label") return;
        for (const json& c : node.value("components", json::array()))
          if (c.value("type", "") == "Text") text = c.value("text", "");
      });
    return text;
  }
  // From the menu through the first level (the guided one) to the second, play started; on it a
  // coin buys a hint and a move off the hint ends it, so the next hint plays a video.
  // The second level with both coins spent (the first-launch coin and the one the first level's 3
  // stars earned): a hint, a move off it, and a second hint, on show.
  static std::vector<std::string> HintThenMoveOffOnTheSecondLevel() {
    std::vector<std::string> s = WinFirstLevel();
    for (const char* l : {kWaitForDialog, kTapYes, "wait 1.5", kTapHint, "wait 0.5", "drag-car 1 2 1", "wait 0.5",
                          kTapHint, "wait 0.5"})
      s.push_back(l);
    return s;
  }
  // Level 2's upright car back up from where the first move off left it: not the hinted move.
  static constexpr const char* kMoveOffTheHint = "drag-car 1 2 0";
  // From the menu to the first level, solved; the celebration has begun.
  static std::vector<std::string> WinFirstLevel() {
    return {"wait 1", kTapStart, "wait 1", kTapFirstLevel, "wait 2", kSolveFirstLevel, "wait 0.3"};
  }
};

TEST_F(PuzzleFlowTest, BackKeyOnTheWinDialogTakesTheDialogAlong) {
  std::vector<std::string> s = WinFirstLevel();
  for (const std::string& l :
       {std::string(kWaitForDialog), Dump("dialog.json"), std::string("key back"), std::string("wait 1"),
        Dump("back.json"), std::string(kTapYes), std::string("wait 1"), Dump("yes.json")})
    s.push_back(l);
  Play(s);
  const json dialog = State("dialog.json");
  ASSERT_EQ(Shown(dialog, "messageBox"), 1);
  ASSERT_EQ(Game(dialog)["puzzleScreen"].value("phase", ""), "dialog");

  const json back = State("back.json");
  EXPECT_EQ(Game(back).value("window", ""), "Zemlo_MainWindow");
  EXPECT_EQ(Shown(back, "messageBox"), 0) << "the dialog stayed over the menu";
  // The back key answered "no": the won level counts, and the menu says so.
  EXPECT_EQ(StartLabel(back), "继续游戏");

  // Where "yes" was, nothing starts a level behind the menu.
  const json yes = Game(State("yes.json"));
  EXPECT_FALSE(yes["puzzleScreen"].value("showing", true));
  EXPECT_NE(yes.value("status", ""), "Gaming");
}

TEST_F(PuzzleFlowTest, HintDuringTheCelebrationSpendsNothingAndKeepsTheSolvedBoard) {
  std::vector<std::string> s = WinFirstLevel();
  for (const std::string& l : {std::string(kTapHint), std::string("wait 0.5"), Dump("tapped.json"),
                               std::string(kWaitForDialog), Dump("dialog.json")})
    s.push_back(l);
  Play(s);
  const json tapped = Game(State("tapped.json"));
  // The first-launch coin and the one the level's first 3 stars earned: none went on a hint for a
  // won level.
  EXPECT_EQ(tapped.value("coins", -1), 2) << "a coin went on a hint for a won level";
  EXPECT_FALSE(tapped.value("hint", true));
  EXPECT_EQ(tapped.value("status", ""), "Over");
  ASSERT_FALSE(tapped["cars"].empty());
  EXPECT_EQ(tapped["cars"][0].value("x", -1), 3) << "the solved board was reset";
  EXPECT_EQ(Shown(State("dialog.json"), "messageBox"), 1);
}

TEST_F(PuzzleFlowTest, AVideoRewardAfterThePuzzleClosedGivesTheCoin) {
  // The only coin goes on one hint, the next hint plays a video, and the back key leaves the
  // puzzle while it plays.
  std::vector<std::string> s = HintThenMoveOffOnTheSecondLevel();
  for (const std::string& l : {Dump("spent.json"), std::string(kMoveOffTheHint), std::string("wait 0.5"),
                               std::string(kTapHint), std::string("wait 0.5"), Dump("video.json"),
                               std::string("key back"), std::string("wait 3"), Dump("reward.json"),
                               std::string("wait 1.5"), Dump("after.json")})
    s.push_back(l);
  const std::string out = Play(s);
  ASSERT_EQ(Game(State("spent.json")).value("coins", -1), 0);
  bool playing = false;
  for (const json& u : State("video.json").value("ui", json::array()))
    playing = playing || u.value("path", "") == "UIEngine/AdOverlay";
  ASSERT_TRUE(playing) << "no video played:\n" << out;
  const json after = Game(State("after.json"));
  EXPECT_FALSE(after["puzzleScreen"].value("showing", true));
  EXPECT_FALSE(after.value("hint", true)) << "the hint started on the hidden puzzle screen";
  EXPECT_EQ(after.value("coins", -1), 1) << "the reward was lost";
  EXPECT_EQ(Shown(State("reward.json"), "messageTip"), 1) << "the player was not told of the coin";
}

TEST_F(PuzzleFlowTest, AFailedVideoLoadIsTriedAgain) {
  const std::string out = Play({"wait 20"}, "ZEMLO_ADS_FAIL=1");
  int failures = 0;
  for (std::size_t at = out.find("Reward ad failed to load"); at != std::string::npos;
       at = out.find("Reward ad failed to load", at + 1))
    ++failures;
  // Tries at 0 s, then 2, 4 and 8 s after each failure (which takes 1.5 s to come back).
  EXPECT_GE(failures, 3) << out;
  EXPECT_LE(failures, 5) << "retries without a pause:\n" << out;
}

TEST_F(PuzzleFlowTest, AHintTapRightAfterAVideoIsAnswered) {
  // After the first video the next is still loading: the tap gets the "no video" toast.
  // (The video's hint is ended by a move off it, so the tap is a new sale.)
  std::vector<std::string> s = HintThenMoveOffOnTheSecondLevel();
  for (const std::string& l : {std::string(kMoveOffTheHint), std::string("wait 0.5"), std::string(kTapHint),
                               std::string("wait 3.4"), Dump("rewarded.json"), std::string("drag-car 1 2 1"),
                               std::string("wait 0.5"), Dump("off.json"), std::string(kTapHint), std::string("wait 0.2"),
                               Dump("tapped.json")})
    s.push_back(l);
  Play(s);
  const json rewarded = State("rewarded.json");
  ASSERT_TRUE(Game(rewarded).value("hint", false)) << "the video's hint is not on show";
  ASSERT_EQ(Shown(rewarded, "messageTip"), 0);
  ASSERT_FALSE(Game(State("off.json")).value("hint", true));
  EXPECT_EQ(Shown(State("tapped.json"), "messageTip"), 1) << "the tap was swallowed";
}

TEST_F(PuzzleFlowTest, TheMenuSaysContinueAsSoonAsTheFirstLevelIsPassed) {
  std::vector<std::string> s = WinFirstLevel();
  for (const std::string& l :
       {std::string(kWaitForDialog), std::string(kTapNo), std::string("wait 1"), Dump("menu.json")})
    s.push_back(l);
  Play(s);
  const json menu = State("menu.json");
  ASSERT_EQ(Game(menu).value("window", ""), "Zemlo_MainWindow");
  EXPECT_EQ(StartLabel(menu), "继续游戏");
}

}  // namespace

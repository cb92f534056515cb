// A desktop player's input through the real game binary: the mouse wheel and the page keys move
// through the level select to its last level, Home goes back to the first, and Enter answers the
// win dialog with its default button; About's Copy fills the clipboard.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"

namespace {

constexpr const char* kTapStart = "tap 360 965";
constexpr const char* kTapFirstLevel = "tap 105 245";
constexpr const char* kRedToExit = "drag 300 499 560 499 0.4";

class DesktopInputTest : public test::GameBinaryTest {
 protected:
  DesktopInputTest() : GameBinaryTest("desktop-input-e2e") {}

  void Play(const std::vector<std::string>& lines) {
    const test::RunResult r =
        test::PlayScript(Path("script.txt"), lines,
                         {"--headless", "--size", "720x1280", "--lang", "en", "--data-dir", Path("data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }

  // Whether the screen of the dump shows a text that is exactly `text`, inside the window.
  bool Shows(const std::string& dump, const std::string& text) const {
    const nlohmann::json j = test::ReadDump(Path(dump));
    for (const auto& e : j.value("ui", nlohmann::json::array())) {
      if (e.value("kind", "") != "text" || e.value("text", "") != text) continue;
      const auto rect = e.value("rect", std::vector<double>{});
      if (rect.size() == 4 && rect[1] >= 0 && rect[1] + rect[3] <= 1280) return true;
    }
    return false;
  }
};

TEST_F(DesktopInputTest, TheWheelAndThePageKeysReachTheLastLevel) {
  std::vector<std::string> lines{"wait 1", kTapStart, "wait 1.5", Dump("top.json")};
  // A wheel turned notch by notch, as a player turns it, all the way down.
  for (int i = 0; i < 40; ++i) lines.insert(lines.end(), {"wheel 360 700 -12", "wait 0.02"});
  lines.insert(lines.end(), {"wait 0.3", Dump("wheel.json"), "key home", "wait 0.3", Dump("home.json")});
  for (int i = 0; i < 60; ++i) lines.insert(lines.end(), {"key pagedown", "wait 0.02"});
  lines.insert(lines.end(), {"wait 0.3", Dump("pages.json"), "key pageup", "wait 0.3", Dump("up.json"), "quit"});
  Play(lines);
  EXPECT_TRUE(Shows("top.json", "Level 1"));
  EXPECT_FALSE(Shows("top.json", "Level 1003"));
  EXPECT_TRUE(Shows("wheel.json", "Level 1003"));
  EXPECT_TRUE(Shows("home.json", "Level 1"));
  EXPECT_FALSE(Shows("home.json", "Level 1003"));
  EXPECT_TRUE(Shows("pages.json", "Level 1003"));
  // A page up from the end keeps a little of the last page in sight.
  EXPECT_FALSE(Shows("up.json", "Level 1003"));
  EXPECT_TRUE(Shows("up.json", "Level 980"));
}

TEST_F(DesktopInputTest, EnterPressesTheWinDialogsDefaultButton) {
  Play({"wait 1", kTapStart, "wait 1.5", kTapFirstLevel, "wait 1.5",
        // Page keys on a screen without a list do nothing; Enter with no dialog up neither.
        "key pagedown", "key enter", "wait 0.2", Dump("before.json"), kRedToExit, "wait 3", Dump("dialog.json"),
        "key pagedown", "wait 0.2", Dump("paged.json"), "key enter", "wait 1.5", Dump("next.json"), "quit"});
  EXPECT_EQ(Game("before.json").value("level", -1), 0);
  EXPECT_EQ(Game("before.json").value("moves", -1), 0);
  EXPECT_EQ(Game("dialog.json").value("messageBoxes", nlohmann::json::array()).size(), 1u);
  EXPECT_EQ(Game("paged.json").value("messageBoxes", nlohmann::json::array()).size(), 1u)
      << "only Enter answers a dialog";
  const nlohmann::json next = Game("next.json");
  EXPECT_EQ(next.value("level", -1), 1) << "yes, on to the next level";
  EXPECT_EQ(next.value("window", ""), "Zemlo_GameWindow");
  EXPECT_TRUE(next.value("messageBoxes", nlohmann::json::array()).empty());
}

// About's Copy puts the way to reach the studio, as the screen shows it, on the clipboard, and says so.
TEST_F(DesktopInputTest, AboutsCopyPutsTheContactOnTheClipboard) {
  Play({"wait 1", Dump("before.json"), "show-window Zemlo_AboutUsWindow", "wait 1",
        "tap-ui UIEngine/windows/zemlo_aboutuswindow/btn_copy", "wait 0.2", Dump("copied.json"), "quit"});
  EXPECT_EQ(Game("before.json").value("copied", "?"), "");
  EXPECT_EQ(Game("copied.json").value("copied", ""), "Fernhollow Games");
  bool toast = false;
  for (const auto& e : test::ReadDump(Path("copied.json")).value("ui", nlohmann::json::array()))
    toast = toast || e.value("text", "") == "Copied";
  EXPECT_TRUE(toast);
}

}  // namespace

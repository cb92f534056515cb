// The settings panel through the real game binary: the music and effects switches on a store of the
// one-switch days, the language chosen in the panel, kept for the next launch (a language given on
// the command line still wins), about reached from the panel, and less motion.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "tests/support/GameRun.h"

namespace {

const std::string kPanel = "UIEngine/windows/zemlo_mainwindow/setting/fit/panel";

class SettingsTest : public test::GameBinaryTest {
 protected:
  SettingsTest() : GameBinaryTest("settings-e2e") {}

  void Play(const std::vector<std::string>& lines, const std::vector<std::string>& extra = {"--lang", "en"}) {
    std::vector<std::string> args = {"--headless", "--size", "720x1280", "--data-dir", Path("data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const test::RunResult r = test::PlayScript(Path("script.txt"), lines, args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }
  nlohmann::json Settings(const std::string& dump) const { return Game(dump).value("settings", nlohmann::json::object()); }
  // Where an element of the dump's ui list is on screen: x, y, width, height (zeros when absent).
  std::vector<float> RectAt(const std::string& dump, const std::string& path) const {
    const nlohmann::json j = test::ReadDump(Path(dump));
    if (!j.is_discarded() && j.contains("ui"))
      for (const auto& e : j["ui"])
        if (e.value("path", "") == path) return e["rect"].get<std::vector<float>>();
    return {0, 0, 0, 0};
  }
  // The text shown at a path of the dump's ui list.
  std::string TextAt(const std::string& dump, const std::string& path) const {
    return test::UiTextAt(Path(dump), path);
  }
};

// A store written by a build with one sound switch starts with music and effects both as it says;
// each switch then acts alone, and the one-switch key says whether any sound is on.
TEST_F(SettingsTest, AnOldStoresSoundSwitchSetsMusicAndEffects) {
  for (const int old : {0, 1}) {
    SCOPED_TRACE(old);
    std::filesystem::remove_all(Path("data"));
    {
      eng::KeyValueStore store(Path("data") / "store.db");
      ASSERT_TRUE(store.IsPersistent());
      store.SetInt("Zemlo_IsFirstEntry", 1);
      store.SetInt("Zemlo_IsOpenSe", old);
    }
    Play({"wait 1", "tap-ui UIEngine/windows/zemlo_mainwindow/menu/set", "wait 1", Dump("start.json"),
          "tap-ui " + kPanel + "/sound/btnSe", "wait 0.2", Dump("effects.json"), "tap-ui " + kPanel + "/music/btnMusic",
          "wait 0.2", Dump("music.json"), "quit"});
    const bool on = old == 1;
    const nlohmann::json start = Settings("start.json");
    EXPECT_EQ(start.value("music", !on), on) << start.dump();
    EXPECT_EQ(start.value("effects", !on), on);
    EXPECT_EQ(start.value("musicPlaying", !on), on);
    // The effects switch leaves the music as it was.
    const nlohmann::json effects = Settings("effects.json");
    EXPECT_EQ(effects.value("effects", on), !on);
    EXPECT_EQ(effects.value("musicPlaying", !on), on);
    const nlohmann::json music = Settings("music.json");
    EXPECT_EQ(music.value("music", on), !on);
    EXPECT_EQ(music.value("musicPlaying", on), !on);
    EXPECT_EQ(music.value("effects", on), !on);

    eng::KeyValueStore store(Path("data") / "store.db");
    EXPECT_EQ(store.GetInt("Zemlo_IsOpenSfx", -1), on ? 0 : 1);
    EXPECT_EQ(store.GetInt("Zemlo_IsOpenMusic", -1), on ? 0 : 1);
    EXPECT_EQ(store.GetInt("Zemlo_IsOpenSe", -1), on ? 0 : 1);
  }
}

TEST_F(SettingsTest, TheLanguageChosenInSettingsSurvivesARestart) {
  // Twice round from the device's: 简体中文, then 繁體中文; the panel turns Traditional at once.
  Play({"wait 1", "tap-ui UIEngine/windows/zemlo_mainwindow/menu/set", "wait 1", Dump("before.json"),
        "tap-ui " + kPanel + "/lang/btnLang", "wait 0.2", "tap-ui " + kPanel + "/lang/btnLang", "wait 0.2",
        Dump("chosen.json"), "quit"});
  EXPECT_EQ(Settings("before.json").value("languageChoice", ""), "device");
  EXPECT_EQ(TextAt("before.json", kPanel + "/header/title"), "Settings");
  EXPECT_EQ(Settings("chosen.json").value("language", ""), "zh-TW");
  EXPECT_EQ(TextAt("chosen.json", kPanel + "/header/title"), "設定");
  EXPECT_EQ(TextAt("chosen.json", kPanel + "/lang/btnLang/label"), "繁體中文");
  EXPECT_EQ(TextAt("chosen.json", "UIEngine/windows/zemlo_mainwindow/menu/set/caption/label"), "設定");

  // Next launch, with no language given: the choice holds.
  Play({"wait 1", "tap-ui UIEngine/windows/zemlo_mainwindow/menu/set", "wait 1", Dump("again.json"), "quit"}, {});
  EXPECT_EQ(Settings("again.json").value("language", ""), "zh-TW");
  EXPECT_EQ(Settings("again.json").value("languageChoice", ""), "zh-TW");
  EXPECT_EQ(TextAt("again.json", kPanel + "/header/title"), "設定");

  // A language on the command line wins for that run.
  Play({"wait 1", Dump("forced.json"), "quit"}, {"--lang", "en"});
  EXPECT_EQ(Settings("forced.json").value("language", ""), "en");
}

// About opens from the settings with a slide, and the back key slides back to the settings, still open.
TEST_F(SettingsTest, AboutOpensFromTheSettingsAndBackReturnsToThem) {
  Play({"wait 1", "tap-ui UIEngine/windows/zemlo_mainwindow/menu/set", "wait 1", "tap-ui " + kPanel + "/btnAbout",
        "wait 0.1", Dump("sliding.json"), "wait 1", Dump("about.json"), "key back", "wait 1", Dump("back.json"),
        "quit"});
  EXPECT_EQ(Game("about.json").value("window", ""), "Zemlo_AboutUsWindow");
  const std::string title = "UIEngine/windows/zemlo_aboutuswindow/panel/header/title";
  EXPECT_EQ(TextAt("about.json", title), "Contact Us");
  // A moment in, the screen is still on its way across.
  EXPECT_GT(std::abs(RectAt("sliding.json", title)[0] - RectAt("about.json", title)[0]), 50.f);
  EXPECT_EQ(Game("back.json").value("window", ""), "Zemlo_MainWindow");
  EXPECT_TRUE(Settings("back.json").value("open", false)) << "the settings are still open under about";
}

// With "reduce motion" on (chosen in the panel, kept for the next launch) a screen is simply there
// instead of sliding in, and a win shows no confetti; with it off both move as before.
TEST_F(SettingsTest, ReduceMotionStopsTheSlideAndTheConfettiAndIsKept) {
  for (const bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
    std::filesystem::remove_all(Path("data"));
    if (reduce)
      Play({"wait 1", "tap-ui UIEngine/windows/zemlo_mainwindow/menu/set", "wait 1", "tap-ui " + kPanel + "/motion/btnMotion",
            "wait 0.2", Dump("chosen.json"), "quit"});
    Play({"wait 1", Dump("start.json"), "tap-ui UIEngine/windows/zemlo_mainwindow/btn_start", "wait 0.1",
          Dump("sliding.json"), "wait 1", Dump("levels.json"), "tap 105 245", "wait 2", "drag-car 0 3 1", "wait 0.5",
          Dump("won.json"), "quit"});
    const nlohmann::json start = Settings("start.json");
    EXPECT_EQ(start.value("reduceMotion", !reduce), reduce) << start.dump();
    EXPECT_EQ(start.value("reduceMotionChosen", !reduce), reduce);
    const std::string cell = "UIEngine/windows/zemlo_cpwindow/sv/gird/item";
    const float moved = std::abs(RectAt("sliding.json", cell)[0] - RectAt("levels.json", cell)[0]);
    EXPECT_EQ(Game("levels.json").value("window", ""), "Zemlo_CPWindow");
    if (reduce)
      EXPECT_LT(moved, 1.f) << "the level select is in place at once";
    else
      EXPECT_GT(moved, 50.f) << "the level select slides in";
    EXPECT_TRUE(Game("won.json").value("won", false));
    int confetti = 0;
    const nlohmann::json won = test::ReadDump(Path("won.json"));
    for (const auto& e : won.value("ui", nlohmann::json::array()))
      if (e.value("path", "").find("/eff/") != std::string::npos && e.value("path", "").find("confetti") != std::string::npos)
        ++confetti;
    if (reduce)
      EXPECT_EQ(confetti, 0);
    else
      EXPECT_GT(confetti, 0);
  }
}

}  // namespace

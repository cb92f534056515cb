/*
 * Starts the game through ZemloStart() and checks what that leaves in the key-value store, the
 * engine and the managers. Relaunch() from the shell fixture replaces the engine and resets the
 * process state but keeps the data folder, so a value that is still there afterwards has come from
 * storage. EntryTest covers launches, developer commands, the start-up order, pausing and the back
 * key. SettingsFileTest hands ZemloStart() bad settings or a bad scene and expects false and a
 * logged error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "game/outside/AdsManager.h"
#include "game/puzzle/ModelManager.h"
#include "game/screens/Zemlo_MainWindow.h"
#include "game/services/ErrorCatch.h"
#include "game/services/LanguageManager.h"
#include "game/services/MoneyManager.h"
#include "game/services/SoundManager.h"
#include "game/root/DevCommands.h"
#include "game/shell/ProjectEntry.h"
#include "game/root/Startup.h"
#include "game/root/ZemloEntry.h"
#include "game/root/ZemloStart.h"
#include "game/ui/window/UIManager.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

class EntryTest : public test::ShellTest {
 protected:
  // The dump is built anew on each call, so a result kept from before a Relaunch() still shows the
  // old process.
  nlohmann::json Game() {
    nlohmann::json game;
    ZemloDumpGame(game);
    return game;
  }
  // The text is handed over whether or not the command succeeded, and it replaces what the string
  // held, so one string can serve several calls. Null means that only the return code matters.
  int Dev(const std::string& cmd, std::string* text = nullptr) {
    std::ostringstream out;
    const int rc = RunDevCommand(cmd, out);
    if (text) *text = out.str();
    return rc;
  }
  eng::KeyValueStore& store() { return engine().store(); }
};

TEST_F(EntryTest, FirstLaunchGivesOneCoinOnceAndMarksFirstPlay) {
  ASSERT_TRUE(ZemloStart());
  RunFrames(2);
  EXPECT_EQ(Game()["coins"], 1);
  EXPECT_EQ(Game()["firstPlay"], true);
  EXPECT_EQ(store().GetInt("Zemlo_IsFirstEntry"), 1);
  // The number after the comma is the coin count: 1 here, 5 once
  // GoingToTheBackgroundSavesTheWallet has added four.
  EXPECT_EQ(store().GetString("Zemlo_Moneys"), "0,1|");

  Relaunch();
  ASSERT_TRUE(ZemloStart());
  // The mark written by the first launch is found in the same data folder; a second grant would
  // make this 2.
  EXPECT_EQ(Game()["coins"], 1);
}

TEST_F(EntryTest, DevCommandsChangeTheStoreTheNextLaunchSees) {
  ASSERT_TRUE(ZemloStart());
  // ZemloStart() is not called before the command, so the command has to change the stored wallet
  // itself, and the launch after it has to read the new number back.
  Relaunch();
  std::string text;
  EXPECT_EQ(Dev("add-100-money", &text), 0);
  EXPECT_NE(text.find("1 -> 101"), std::string::npos) << text;
  Relaunch();
  ASSERT_TRUE(ZemloStart());
  EXPECT_EQ(Game()["coins"], 101);
  // Ends the first play, so that firstPlay being true after clear-cache shows that this mark was
  // wiped too, not only the money.
  ZemloEntry::inst->SetPlayPass();

  Relaunch();
  EXPECT_EQ(Dev("clear-cache", &text), 0);
  EXPECT_NE(text.find("Zemlo_Moneys"), std::string::npos) << text;
  Relaunch();
  ASSERT_TRUE(ZemloStart());
  // One again, not 101 or 102: the money is gone, and so is the mark that holds back the
  // first-launch coin.
  EXPECT_EQ(Game()["coins"], 1);
  EXPECT_EQ(Game()["firstPlay"], true);
}

TEST_F(EntryTest, UnknownAndUnbuiltDevCommandsSayWhy) {
  std::string text;
  // An unknown name returns 2, and its message has to name a real command to turn to.
  EXPECT_EQ(Dev("make-coffee", &text), 2);
  EXPECT_NE(text.find("clear-cache"), std::string::npos);
  // Both outcomes pass here, since reset-star may or may not be available; only a failure has to
  // explain itself.
  if (Dev("reset-star", &text) != 0) {
    EXPECT_NE(text.find("not available"), std::string::npos);
  }
  EXPECT_EQ(Dev("open-all-levels", &text), 0) << text;
}

TEST_F(EntryTest, SetPlayPassStoresOnce) {
  ASSERT_TRUE(ZemloStart());
  ZemloEntry* entry = ZemloEntry::inst;
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isFirstPlayGame());
  entry->SetPlayPass();
  EXPECT_FALSE(entry->isFirstPlayGame());
  EXPECT_EQ(store().GetInt("Zemlo_IsFirstGame"), 1);
  // Five differs from the 1 that SetPlayPass() stores, so a repeated write would show below.
  store().SetInt("Zemlo_IsFirstGame", 5);  // a second call must not write again
  entry->SetPlayPass();
  EXPECT_EQ(store().GetInt("Zemlo_IsFirstGame"), 5);
  Relaunch();
  ASSERT_TRUE(ZemloStart());
  // The stored 5 counts as played as well; the new entry does not insist on exactly 1.
  EXPECT_FALSE(ZemloEntry::inst->isFirstPlayGame());
}

// What the start-up has done when a step of its list runs.
struct StartupMoment {
  // The step about to run. The flags tell the state before it, so what a step brings up first
  // shows in the next row.
  std::string step;
  // The watcher and the expected table both fill these by position, so a new flag or another order
  // must be carried through to both.
  bool frameRate, threadHost, uiRoot, language, levels, ads, menu, firstCoin, music;
  bool operator==(const StartupMoment&) const = default;
};

// GoogleTest uses this to print rows when the lists differ; without it a failure would show only
// raw bytes.
std::ostream& operator<<(std::ostream& os, const StartupMoment& m) {
  return os << m.step << " {frameRate " << m.frameRate << ", threadHost " << m.threadHost << ", uiRoot " << m.uiRoot
            << ", language " << m.language << ", levels " << m.levels << ", ads " << m.ads << ", menu " << m.menu
            << ", firstCoin " << m.firstCoin << ", music " << m.music << "}";
}

// The whole list is compared, so a step that is added, dropped, renamed or moved fails here, just
// like a manager that comes up too early or too late.
TEST_F(EntryTest, StartUpBringsUpManagersAndMusicInOrder) {
  // Before each step of the start-up list runs, note what is already up.
  std::vector<StartupMoment> seen;
  SetStartupWatcher([this, &seen](const std::string& step) {
    bool music = false;
    // rfind() with position 0 can match only at the start, so this looks for a history line that
    // begins with "music ".
    for (const auto& line : eng::Audio().history()) music = music || line.rfind("music ", 0) == 0;
    // exists() is asked before inst(), so that merely looking does not reach for a UIManager that
    // is not up yet.
    seen.push_back({step, engine().targetFrameRate == 60, eng::GameObject::Find("ThreadAsynManager") != nullptr,
                    UIManager::exists() && static_cast<bool>(UIManager::inst().root), LanguageManager::inst().isInit,
                    !ModelManager::inst().cps.empty(), AdsManager::inst().isInits[0], Zemlo_MainWindow::exists(),
                    store().GetInt("Zemlo_IsFirstEntry", 0) == 1, music});
  });
  engine().targetFrameRate = 1;  // so that the entry's own frame rate shows
  const bool started = ZemloStart();
  // Taken away before the ASSERT below can leave the function, because the lambda refers to the
  // local list.
  SetStartupWatcher(nullptr);
  ASSERT_TRUE(started);
  const bool F = false, T = true;
  // The columns follow the flags of StartupMoment. For example, frameRate is still F in the row of
  // "FrameRate" and turns T in the next one, because each row is noted before its step runs.
  const std::vector<StartupMoment> expected = {
      {"StoreLinks", F, F, F, F, F, F, F, F, F},
      {"FrameRate", F, F, F, F, F, F, F, F, F},
      {"ThreadAsynManager", T, F, F, F, F, F, F, F, F},
      {"UIManager", T, T, F, F, F, F, F, F, F},
      {"SoundManager", T, T, T, F, F, F, F, F, F},
      {"ShakeManager", T, T, T, F, F, F, F, F, F},
      {"MoneyManager", T, T, T, F, F, F, F, F, F},
      {"LanguageManager", T, T, T, F, F, F, F, F, F},
      {"TestTools", T, T, T, T, F, F, F, F, F},
      {"Entry", T, T, T, T, F, F, F, F, F},
      {"EmojiSupport", T, T, T, T, F, F, F, F, F},
      {"ModelManager", T, T, T, T, F, F, F, F, F},
      {"DailyPuzzle", T, T, T, T, T, F, F, F, F},
      {"AdsManager", T, T, T, T, T, F, F, F, F},
      {"MainWindow", T, T, T, T, T, T, F, F, F},
      {"FirstLaunchCoin", T, T, T, T, T, T, T, F, F},
      {"FirstPlay", T, T, T, T, T, T, T, T, F},
      {"NotSavingToast", T, T, T, T, T, T, T, T, F},
      {"Music", T, T, T, T, T, T, T, T, F},
      {"InterpolateNewWrap", T, T, T, T, T, T, T, T, T},
      {"HideStarWindow", T, T, T, T, T, T, T, T, T},
      {"StarManager", T, T, T, T, T, T, T, T, T},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(engine().targetFrameRate, 60);
  SoundManager* sound = SoundManager::inst();
  EXPECT_TRUE(sound->SplitSwitches());
  const auto& h = eng::Audio().history();
  ASSERT_FALSE(h.empty());
  // Only the beginning is compared, so the rest of the history line may vary.
  EXPECT_EQ(h.back().rfind("music sound/bgm0 1", 0), 0u) << h.back();
  EXPECT_NE(eng::GameObject::Find("uicamera"), nullptr);
  EXPECT_NE(eng::GameObject::Find("ThreadAsynManager"), nullptr);
  EXPECT_FALSE(ErrorCatch::exists());  // IsTest is off in the shipped scene
}

TEST_F(EntryTest, GoingToTheBackgroundSavesTheWallet) {
  ASSERT_TRUE(ZemloStart());
  MoneyManager::inst().AddMoney(4, MoneyManager::MoneyType::Money1);
  // AddMoney() has changed the wallet in memory only; the store keeps the single first-launch coin
  // until the pause writes 1 + 4 = 5.
  EXPECT_EQ(store().GetString("Zemlo_Moneys"), "0,1|");
  engine().SetApplicationPaused(true);
  EXPECT_EQ(store().GetString("Zemlo_Moneys"), "0,5|");
}

TEST_F(EntryTest, BackKeyGoesToTheRouteAndIsHarmlessWithoutOne) {
  ASSERT_TRUE(ZemloStart());
  // The press is pushed before BeginFrame(), so the frame run next sees it; the BeginFrame() of
  // the following round ends it.
  auto frame = [this](bool press) {
    if (press) eng::Input::PushKey(eng::KeyInput::Back);
    eng::Input::BeginFrame();
    RunFrames(1);
  };
  frame(true);  // no window stack yet: nothing happens
  int routed = 0;
  bool ready = true;
  // The route's answer decides what happens to a press: true uses it up, false leaves it waiting
  // for a later frame.
  ProjectEntry::BackKeyRoute() = [&] {
    if (!ready) return false;
    ++routed;
    return true;
  };
  frame(false);
  EXPECT_EQ(routed, 0) << "a press without a route is not kept for later";
  frame(true);
  EXPECT_EQ(routed, 1);
  frame(false);
  EXPECT_EQ(routed, 1);
  // Presses the route cannot take yet wait, one a frame once it can, and no more than a few.
  ready = false;
  // Two presses more than can be held, all refused by the route; the surplus two are dropped.
  for (int i = 0; i < ProjectEntry::kHeldBacks + 2; ++i) frame(true);
  EXPECT_EQ(routed, 1);
  ready = true;
  // No new presses come in, so each frame hands over one held press until none is left, and the
  // last two frames find nothing to route.
  for (int i = 0; i < ProjectEntry::kHeldBacks + 2; ++i) frame(false);
  EXPECT_EQ(routed, 1 + ProjectEntry::kHeldBacks);
}

class SettingsFileTest : public test::ShellTest {
 protected:
  // Replaces any earlier settings file. The temporary stream closes at the end of its statement,
  // so the text is on disk before the path is returned.
  std::filesystem::path Write(const std::string& text) {
    auto file = dataDir() / "settings.json";
    std::ofstream(file) << text;
    return file;
  }
};

TEST_F(SettingsFileTest, MissingOrBrokenSettingsStopTheStartWithOneError) {
  struct Case {
    const char* text;  // null: no file at all
    // A piece of the error that must be logged; it also names the case when a check fails.
    const char* problem;
  };
  const Case cases[] = {
      {nullptr, "missing"},
      {"{ not json", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"packageName": "p"})", "\"productName\" is missing"},
      {R"({"productName": 3, "packageName": "p"})", "\"productName\" is not a string"},
      {R"({"productName": "Z", "packageName": "p", "storeLinks": 5})", "\"storeLinks\" is not an object"},
  };
  for (const auto& c : cases) {
    // Passing false does not put the fixture's valid settings back, so the start cannot lean on
    // them. The fresh log keeps an error of the previous case from satisfying this one.
    Relaunch(false);
    ZemloStartOptions o;
    o.settingsFile = c.text ? Write(c.text) : dataDir() / "none.json";
    EXPECT_FALSE(ZemloStart(o)) << c.problem;
    EXPECT_TRUE(log_->HasError(c.problem)) << c.problem;
    EXPECT_EQ(ZemloEntry::inst, nullptr);
    // Keeps one case's file from reaching the next. In the first case nothing was written, and
    // remove() then just returns false.
    std::filesystem::remove(dataDir() / "settings.json");
  }
}

TEST_F(SettingsFileTest, SettingsThatAreAFolderStopTheStartWithOneError) {
  const auto folder = dataDir() / "settings.json";
  std::filesystem::create_directories(folder);
  Relaunch(false);
  ZemloStartOptions o;
  o.settingsFile = folder;
  EXPECT_FALSE(ZemloStart(o));
  // A folder exists and so is not "missing"; it gets a message of its own, which must name the
  // full path.
  EXPECT_TRUE(log_->HasError("settings " + folder.string() + ": is a folder, not a file"));
  EXPECT_EQ(ZemloEntry::inst, nullptr);
  std::filesystem::remove(folder);
}

TEST_F(SettingsFileTest, ShippedSettingsNameTheProduct) {
  Relaunch(false);
  ASSERT_TRUE(GameSettings::LoadDefault());
  EXPECT_EQ(GameSettings::productName(), "Zemlo");
  EXPECT_FALSE(GameSettings::values().packageName.empty());
  // Key() puts the product name in front of the suffix, so another product name would look for
  // saved data under other keys.
  EXPECT_EQ(GameSettings::Key("_Moneys"), "Zemlo_Moneys");
  // The engine's video-ad ids live in the settings, not in the code.
  EXPECT_EQ(GameSettings::values().advertIosGameId, "1000001");
  EXPECT_EQ(GameSettings::values().advertAndroidGameId, "1000002");
}

// The fixture's valid settings are in place here, which leaves the scene as the reason for the
// refusal.
TEST_F(SettingsFileTest, MissingSceneStopsTheStart) {
  ZemloStartOptions o;
  o.scene = "Scenes/Nowhere";
  EXPECT_FALSE(ZemloStart(o));
  EXPECT_TRUE(log_->HasError("Scenes/Nowhere"));
}

}  // namespace

// The main menu as the player meets it after the start-up: what each button opens, the back key,
// and the settings panel with its two switches, which persist at once and across launches.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/Zemlo_TipManager.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ShakeManager.h"
#include "game/screens/Zemlo_CPWindow.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/screens/Zemlo_MainWindow.h"
#include "game/services/LanguageManager.h"
#include "game/services/SoundManager.h"
#include "game/shell/GameSettings.h"
#include "tests/game/screens/Zemlo_MainWindowFixture.h"
#include "game/ui/window/WindowManager.h"

namespace {

// The helpers reach the panel through menu_ on each call, so they stay right after a Relaunch.
// PanelOpen looks at the active flag of the setting object, which remains set while the panel is
// still shrinking out.
class MainWindowTest : public test::MenuTest {
 protected:
  SettingConponent* Panel() const { return menu_->setCom.get(); }
  bool PanelOpen() const { return menu_->setting && menu_->setting->activeSelf(); }
  static bool On(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }
  std::string StartLabel() const {
    eng::GameObject* label = menu_->btn_start->gameObject()->FindChild("label");
    return label ? label->GetComponent<eng::Text>()->text : "";
  }
  // The wait lets the appear tween finish and the input mask go, since a tap sent earlier would be
  // blocked. A failed assertion here ends only this helper, not the test that called it.
  void OpenPanel() {
    Tap(menu_->set.get());
    RunSeconds(0.4);
    ASSERT_TRUE(PanelOpen());
  }
};

TEST_F(MainWindowTest, TheStartUpOpensTheMenuAtTheBottomOfTheStack) {
  Start();
  EXPECT_EQ(Top(), "Zemlo_MainWindow");
  ASSERT_EQ(WindowManager::inst().WindowCount(), 1);
  EXPECT_TRUE(menu_->isShowing);
  EXPECT_FALSE(PanelOpen());
  // The promotion button has moved on to its first app.
  EXPECT_EQ(menu_->interpolate->curIndex, 1);
}

TEST_F(MainWindowTest, StartOpensTheLevelSelectWhichCloseBringsBack) {
  Start();
  Zemlo_CPWindow* cp = OpenLevelSelect();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(Top(), "Zemlo_CPWindow");
  Tap(cp->btn_close.get());
  RunSeconds(0.6);
  EXPECT_EQ(Top(), "Zemlo_MainWindow");
  // Each return to the menu moves the promotion on by one.
  EXPECT_EQ(menu_->interpolate->curIndex, 2);
}

TEST_F(MainWindowTest, HelpPlaysTheFirstLevelWithTheHintAndWithoutTheDialog) {
  Start();
  Tap(menu_->help.get());
  RunSeconds(0.5);
  EXPECT_EQ(Top(), "Zemlo_GameWindow");
  Zemlo_GameWindow* game = Zemlo_GameWindow::inst();
  EXPECT_EQ(game->curCpIndex, 0);
  EXPECT_TRUE(game->isHelp);
  EXPECT_TRUE(game->isHelpExit);
}

TEST_F(MainWindowTest, RateOpensTheStorePage) {
  Start();
  // The start-up may already have made device requests, so the test measures the growth from here:
  // exactly one more, and it must be the last.
  const std::size_t before = eng::Device().requests().size();
  Tap(menu_->mark.get());
  const auto& req = eng::Device().requests();
  ASSERT_EQ(req.size(), before + 1);
  EXPECT_EQ(req.back(), "openurl " + GameSettings::values().googleAppLink);
}

TEST_F(MainWindowTest, TheStartButtonSaysContinueOnceALevelIsPassed) {
  Start();
  EXPECT_EQ(StartLabel(), "开始游戏");
  // The lambda runs against the new engine's store, because engine() is evaluated only when
  // Relaunch calls it. The record it writes is "1|", one level and that one passed.
  Relaunch([&] { StorePassed(1, 1); });
  EXPECT_EQ(StartLabel(), "继续游戏");
}

TEST_F(MainWindowTest, BackClosesThePanelWithItsTweenAndNeverTheMenu) {
  Start();
  // With no panel open, the back key has nothing to close and the menu must stay.
  Back();
  EXPECT_EQ(Top(), "Zemlo_MainWindow");
  EXPECT_TRUE(menu_->isShowing);

  OpenPanel();
  EXPECT_FALSE(On(Panel()->top));  // the mask went with the appear tween
  // The panel grew in to its full size, and the other scale tween is the one that shrinks it.
  EXPECT_FLOAT_EQ(Panel()->twIn->transform()->localScale().x, 1.f);
  ASSERT_TRUE(Panel()->twOut);
  EXPECT_NE(Panel()->twOut.get(), Panel()->twIn.get());
  // Back runs a single frame, so the checks that follow see the panel at the start of its closing
  // tween: still active, with the mask back on to keep further input out.
  Back();
  EXPECT_TRUE(PanelOpen());  // shrinking out, input masked
  EXPECT_TRUE(On(Panel()->top));
  RunSeconds(0.4);
  EXPECT_FALSE(PanelOpen());
  EXPECT_FALSE(On(Panel()->top));
  // A scale left below 1 shows that the panel really shrank and was not merely switched off.
  EXPECT_LT(Panel()->twIn->transform()->localScale().x, 1.f);
  // A further press after the panel has gone must neither reopen it nor close the menu beneath.
  Back();
  EXPECT_FALSE(PanelOpen());
  EXPECT_EQ(Top(), "Zemlo_MainWindow");
}

TEST_F(MainWindowTest, TheCloseButtonHidesThePanel) {
  Start();
  OpenPanel();
  Tap(Panel()->btnClose.get());
  RunSeconds(0.4);
  EXPECT_FALSE(PanelOpen());
}

TEST_F(MainWindowTest, MoreGamesOpensOverTheMenuAndLeavesThePanelOpen) {
  Start();
  OpenPanel();
  Tap(Panel()->btnMore.get());
  RunSeconds(0.6);
  EXPECT_EQ(Top(), "Zemlo_MoreWindow");
  // The key goes to the window on top, so it closes the other window first. The panel beneath is
  // untouched, though the same key would close it if the menu were on top.
  Back();
  RunSeconds(0.6);
  EXPECT_EQ(Top(), "Zemlo_MainWindow");
  EXPECT_TRUE(PanelOpen());
}

// The text in what picks the button, manager and indicators, and also names the test. Only
// "effects" and "music" are matched by name; any other text falls through to vibration. The suffix
// is passed to GameSettings::Key to form the store key.
struct SwitchCase {
  const char* what;
  const char* suffix;
};

class SwitchTest : public MainWindowTest, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  // Compares as std::string, so the characters are matched and not the pointers.
  bool Is(const char* what) const { return std::string(GetParam().what) == what; }
  KelButton* Button() const {
    return Is("effects") ? Panel()->btnSe.get() : Is("music") ? Panel()->btnMusic.get() : Panel()->btnShock.get();
  }
  bool ManagerOn() const {
    return Is("effects") ? SoundManager::inst()->IsOpenSe()
                         : Is("music") ? SoundManager::inst()->IsOpenBGM() : ShakeManager::inst().IsOpenShake();
  }
  // Changes the manager directly without touching the panel, which is how a test gets a change
  // made elsewhere.
  void SwitchOff() const {
    if (Is("effects"))
      SoundManager::inst()->IsOpenSe(false);
    else if (Is("music"))
      SoundManager::inst()->IsOpenBGM(false);
    else
      ShakeManager::inst().IsOpenShake(false);
  }
  // The panel's three indicators agree and show `on`.
  void ExpectIndicators(bool on) const {
    const SettingConponent* p = Panel();
    // One indicator stands for on and two for off, so no and no2 must change together and opposite
    // to has.
    const auto& has = Is("effects") ? p->hasSe : Is("music") ? p->hasMusic : p->hasShock;
    const auto& no = Is("effects") ? p->noSe : Is("music") ? p->noMusic : p->noShock;
    const auto& no2 = Is("effects") ? p->noSe2 : Is("music") ? p->noMusic2 : p->noShock2;
    // On gives false for a missing object, so a missing has indicator would pass while the switch
    // is off. Checking the on state as well catches that, and the other two are covered the other
    // way round.
    EXPECT_EQ(On(has), on);
    EXPECT_EQ(On(no), !on);
    EXPECT_EQ(On(no2), !on);
  }
  std::string Key() const { return GameSettings::Key(GetParam().suffix); }
};

// Goes both ways, off before the relaunch and on after it, so a stored value is shown to be read
// back and then overwritten.
TEST_P(SwitchTest, ASwitchActsAtOnceAndPersistsAcrossLaunches) {
  Start();
  OpenPanel();
  ExpectIndicators(true);
  Tap(Button());
  EXPECT_FALSE(ManagerOn());
  ExpectIndicators(false);
  // The fallback of -1 keeps a key that was never written from passing as a stored 0.
  EXPECT_EQ(engine().store().GetInt(Key(), -1), 0);

  Relaunch();
  // Checked before the panel is opened, so the manager must have loaded the setting itself and not
  // received it from the panel.
  EXPECT_FALSE(ManagerOn());
  OpenPanel();
  ExpectIndicators(false);
  Tap(Button());
  EXPECT_TRUE(ManagerOn());
  ExpectIndicators(true);
  EXPECT_EQ(engine().store().GetInt(Key(), -1), 1);
}

// The switch changes after the menu is up but before the panel opens, so indicators set only once
// at start-up would be out of date here.
TEST_P(SwitchTest, ThePanelShowsTheStoredStateEvenWhenChangedElsewhere) {
  Start();
  SwitchOff();
  OpenPanel();
  ExpectIndicators(false);
}

// The generator uses what as the test name suffix, so each value must be unique and hold only
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest,
                         ::testing::Values(SwitchCase{"effects", "_IsOpenSfx"}, SwitchCase{"music", "_IsOpenMusic"},
                                           SwitchCase{"vibration", "_IsOpenShake"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(MainWindowTest, TheHintReplaySwitchIsOffUntilChosenAndPersistsAcrossLaunches) {
  Start();
  OpenPanel();
  EXPECT_FALSE(On(Panel()->hasReplay));
  EXPECT_TRUE(On(Panel()->noReplay));
  EXPECT_FALSE(Zemlo_TipManager::ReplayFromStart());
  Tap(Panel()->btnReplay.get());
  EXPECT_TRUE(Zemlo_TipManager::ReplayFromStart());
  EXPECT_TRUE(On(Panel()->hasReplay));
  EXPECT_FALSE(On(Panel()->noReplay));
  EXPECT_EQ(engine().store().GetInt(GameSettings::Key("_hintReplay"), -1), 1);

  Relaunch();
  // Read before the panel opens, so the choice has to come from the store and not from the panel's
  // own set-up.
  EXPECT_TRUE(Zemlo_TipManager::ReplayFromStart());
  OpenPanel();
  EXPECT_TRUE(On(Panel()->hasReplay));
  Tap(Panel()->btnReplay.get());
  EXPECT_FALSE(Zemlo_TipManager::ReplayFromStart());
  EXPECT_EQ(engine().store().GetInt(GameSettings::Key("_hintReplay"), -1), 0);
}

TEST_F(MainWindowTest, TheMusicSwitchStopsAndRestartsTheMusicAndTheEffectsSwitchLeavesItPlaying) {
  Start();
  SoundManager* sound = SoundManager::inst();
  ASSERT_TRUE(sound->bgm);
  // The music must be playing to begin with, or the later check that it stopped would prove
  // nothing.
  ASSERT_TRUE(sound->bgm->isPlaying());
  OpenPanel();
  // Effects go off first and stay off while music is switched off and on, so the last check also
  // shows that the music switch leaves effects alone.
  Tap(Panel()->btnSe.get());
  EXPECT_FALSE(sound->IsOpenSe());
  EXPECT_TRUE(sound->bgm->isPlaying());
  Tap(Panel()->btnMusic.get());
  EXPECT_FALSE(sound->bgm->isPlaying());
  Tap(Panel()->btnMusic.get());
  EXPECT_TRUE(sound->bgm->isPlaying());
  EXPECT_FALSE(sound->IsOpenSe());
}

// The language button goes round the device's language and the three, each named in its own script;
// the choice is applied to the panel's texts at once and kept for the next launch.
TEST_F(MainWindowTest, TheLanguageButtonCyclesTheChoicesAppliesThemAndKeepsThem) {
  Start();
  OpenPanel();
  LanguageManager& lan = LanguageManager::inst();
  // Kept for the end of the test, where the cycle has to come back to this same language.
  const LanguageManager::LanguageType device = lan.languageType();
  ASSERT_TRUE(lan.FollowsDevice());
  const struct {
    LanguageManager::LanguageType type;
    const char* name;
  } steps[] = {{LanguageManager::LanguageType::CN, "简体中文"},
               {LanguageManager::LanguageType::HANT, "繁體中文"},
               {LanguageManager::LanguageType::EN, "English"}};
  // The taps go from the device's language to CN, HANT and EN. The device's language may equal one
  // of these, so FollowsDevice is checked apart from the type.
  for (const auto& st : steps) {
    Tap(Panel()->btnLang.get());
    EXPECT_EQ(lan.languageType(), st.type);
    EXPECT_FALSE(lan.FollowsDevice());
    EXPECT_EQ(Panel()->langName->text, st.name);
  }
  // The panel's title follows at once.
  const eng::GameObject* title = Panel()->gameObject()->FindChild("fit/panel/header/title");
  ASSERT_NE(title, nullptr);
  // The loop ends on EN, so the title is expected in English.
  EXPECT_EQ(title->GetComponent<eng::Text>()->text, "Settings");
  Relaunch();
  EXPECT_EQ(LanguageManager::inst().languageType(), LanguageManager::LanguageType::EN);
  OpenPanel();
  // This fourth tap carries on from the restored EN and wraps round to the device's language.
  Tap(Panel()->btnLang.get());
  EXPECT_TRUE(LanguageManager::inst().FollowsDevice());
  EXPECT_EQ(LanguageManager::inst().languageType(), device);
  // Following the device is stored as the absence of the key, so going back to it must remove the
  // earlier choice.
  EXPECT_FALSE(engine().store().HasKey(GameSettings::Key("_languageType")));
}

}  // namespace

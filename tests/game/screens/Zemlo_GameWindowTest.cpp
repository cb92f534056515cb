// The puzzle screen driven the way a player drives it: real taps on its buttons, real drags of the
// cars, the message box's buttons, the back key.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/outside/AdsManager.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/GameTipBtn.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/ZemloScriptHooks.h"
#include "game/puzzle/Zemlo_TipManager.h"
#include "game/puzzle/model/LevelSolver.h"
#include "game/screens/StarManager.h"
#include "game/screens/StarUI.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/services/LanguageManager.h"
#include "game/root/ZemloEntry.h"
#include "tests/game/screens/Zemlo_GameWindowFixture.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/message/MessageBox.h"
#include "game/ui/window/WindowManager.h"

namespace {

using Phase = Zemlo_GameWindow::Phase;
using Status = KelGame::GameStatus;

class Zemlo_GameWindowTest : public test::GameWindowTest {
 protected:
  // The list may be shorter than the catalogue: a level past its end counts as not passed, so an
  // empty list gives false for level 0.
  bool Passed(int level) const {
    const auto& d = ModelManager::inst().PassDatas();
    return level < static_cast<int>(d.size()) && d[static_cast<std::size_t>(level)] == 1;
  }
  // Both are needed: the window's own flag, and its place above the other windows.
  bool Showing() const { return win_->isShowing && WindowManager::inst().IsWindowTop<Zemlo_GameWindow>(); }
  // Plays the open level to the win and waits out the celebration.
  void WinAndWaitForDialog() {
    PlaySolution();
    ASSERT_EQ(win_->game->status, Status::Over);
    // The dialog opens between 1.5 and 2.2 seconds after the win and needs about 0.4 more to grow
    // in, as WinThenYesPlaysTheNextLevel steps through: 1.5 + 0.7 + 0.4 = 2.6. A tap on its
    // buttons before that may miss.
    RunSeconds(2.6);
  }
  // What the entry does with the back key: the top window handles it.
  void PressBack() {
    if (Window* top = WindowManager::inst().topWindow()) top->DoPauseKey();
    RunFrames(1);
  }
  // One move of the level's stored solution.
  void DragFirstStep() {
    // Fits only while the cars stand at their start, that is right after Open or a restart.
    const SolveData& step = win_->game->curCp->steps.at(0);
    auto path = ZemloDragCarPath(step.index, step.targetX, step.targetY);
    ASSERT_TRUE(path);
    Drag(*path, 2);
  }
  // A missing part reads as a badge that is off, so the hint button test checks both badges for
  // each coin count.
  bool VideoBadge() const { return win_->tipBtnCom && win_->tipBtnCom->video && win_->tipBtnCom->video->activeSelf(); }
  bool CoinBadge() const { return win_->tipBtnCom && win_->tipBtnCom->count && win_->tipBtnCom->count->activeSelf(); }
};

TEST_F(Zemlo_GameWindowTest, IntroKeepsHandsOffThenPlayStarts) {
  SetCoins(1);
  // Called directly, because Open would run past the intro this test looks at.
  win_->ShowCp(4);
  RunFrames(2);
  EXPECT_EQ(win_->phase(), Phase::Intro);
  EXPECT_TRUE(Blocked());
  // Still inside the intro, so the tap below meets the overlay. The coin set above would pay for a
  // hint, which makes an unchanged wallet proof that the button was not reached.
  RunSeconds(0.3);
  Tap(win_->btn_tip.get());  // the overlay takes it
  EXPECT_EQ(Coins(), 1);
  EXPECT_FALSE(win_->game->isTiping());
  EXPECT_EQ(win_->game->status, Status::UnStart);
  // The cars are already laid out during the intro, although the game has not started.
  EXPECT_EQ(CarManager::inst().UseCarCount(), static_cast<int>(win_->game->curCp->list.size()));
  RunSeconds(1.0);
  EXPECT_EQ(win_->phase(), Phase::Playing);
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(win_->game->status, Status::Gaming);
  EXPECT_FALSE(win_->game->isTiping());
  // Compared exactly, so the screen must divide as floats: 100 over 6 has to give 16.67, not 16.
  EXPECT_EQ(win_->unitWH, static_cast<float>(win_->allWH) / static_cast<float>(win_->game->curCp->wh));
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

TEST_F(Zemlo_GameWindowTest, TitleIsTheChineseNameOnlyInSimplifiedChinese) {
  struct Case {
    LanguageManager::LanguageType lang;
    const char* title;
  } cases[] = {{LanguageManager::LanguageType::CN, "第3关"},
               {LanguageManager::LanguageType::EN, "Level 3"},
               {LanguageManager::LanguageType::HANT, "Level 3"}};
  for (const Case& c : cases) {
    LanguageManager::inst().languageType(c.lang);
    // Level indices start at 0, so index 2 is titled 3.
    Open(2);
    EXPECT_EQ(win_->cp_txt->text, c.title) << static_cast<int>(c.lang);
    PressBack();
  }
}

TEST_F(Zemlo_GameWindowTest, HintButtonShowsCoinsOrTheVideoBadge) {
  Open(0);
  struct Case {
    int coins;
    const char* shown;
    // 99 is the last count written out, and from 100 on the text stays "99+". The closing 0 comes
    // after 250 to show that the video badge returns once the coins are gone.
    bool video;
  } cases[] = {{0, "0", true},      {1, "1", false},     {99, "99", false},
               {100, "99+", false}, {250, "99+", false}, {0, "0", true}};
  for (const Case& c : cases) {
    SetCoins(c.coins);  // the wallet's change announcement refreshes the button
    EXPECT_EQ(win_->tip_count->text, c.shown) << c.coins;
    EXPECT_EQ(VideoBadge(), c.video) << c.coins;
    EXPECT_EQ(CoinBadge(), !c.video) << c.coins;
  }
}

TEST_F(Zemlo_GameWindowTest, HintBoughtWithTheLastCoinPlaysFromHereOrFromTheStartAndSavesTheWallet) {
  // The settings' "replay from the start" puts the cars back and replays the stored solution;
  // otherwise the hint goes on from the board as it stands.
  // (Each on a level of its own: the hint left on show stays open for its level.)
  for (const bool replay : {false, true}) {
    Zemlo_TipManager::SetReplayFromStart(replay);
    Open(replay ? 7 : 6);
    SetCoins(1);
    DragFirstStep();
    Tap(win_->btn_tip.get());
    // The search runs beside the frames; its answer is collected on one.
    for (int i = 0; i < 500 && win_->game->tipManager->isSolving(); ++i) RunFrames(1);
    EXPECT_EQ(Coins(), 0) << replay;
    ASSERT_TRUE(win_->game->isTiping()) << replay;
    const std::vector<SolveData>& stored = win_->game->curCp->steps;
    EXPECT_EQ(win_->game->MoveCount(), replay ? 0 : 1) << replay;
    // From the start the stored solution; from here the exact solver's next move.
    const SolveData expected = replay ? stored.at(0) : LevelSolver::Solve(win_->game->BoardNow()).steps.at(0);
    EXPECT_EQ(*win_->game->tipManager->StepOnShow(), expected) << replay;
    EXPECT_EQ(win_->game->tipManager->MovesLeft(), static_cast<int>(stored.size()) - (replay ? 0 : 1)) << replay;
    EXPECT_EQ(win_->tip_count->text, "0");
    // The hint on show is paid for: the button shows no price.
    EXPECT_FALSE(VideoBadge()) << replay;
    EXPECT_FALSE(CoinBadge()) << replay;
    EXPECT_EQ(eng::Engine::Get().store().GetString("Zemlo_Moneys", ""), "0,0|");
    PressBack();
  }
}

TEST_F(Zemlo_GameWindowTest, WithoutCoinsOrVideoTheHintButtonOnlyApologises) {
  // Set before Open, whose second of frames would otherwise give a video time to load. The ASSERT
  // below confirms that none is ready.
  eng::SimulatedAds().SetLoadsFail(true);
  Open(6);
  SetCoins(0);
  ASSERT_FALSE(AdsManager::inst().IsReadyVideo());
  Tap(win_->btn_tip.get());
  EXPECT_FALSE(win_->game->isTiping());
  ASSERT_EQ(OpenToasts().size(), 1u);
  EXPECT_EQ(OpenToasts()[0], "No video is available right now, please try again later!");
  EXPECT_EQ(Coins(), 0);
}

TEST_F(Zemlo_GameWindowTest, WithoutCoinsTheHintComesOnlyFromAFinishedVideo) {
  eng::SimulatedAdsSdk& sdk = eng::SimulatedAds();
  Open(6);
  SetCoins(0);
  RunSeconds(1.0);
  ASSERT_TRUE(AdsManager::inst().IsReadyVideo()) << ::testing::PrintToString(sdk.requests());

  // Closed early: no hint, no coin.
  Tap(win_->btn_tip.get());
  // Lets the video come up before it is skipped.
  RunFrames(2);
  sdk.SkipRewarded();
  RunSeconds(1.0);
  EXPECT_FALSE(win_->game->isTiping());
  EXPECT_EQ(Coins(), 0);
  // The apology is for having no video to offer; closing one early brings no message.
  EXPECT_TRUE(OpenToasts().empty());

  // Watched to the end: the hint, still no coin.
  RunSeconds(1.0);
  // The skipped video is used up, so the second try needs another one to have loaded by now.
  ASSERT_TRUE(AdsManager::inst().IsReadyVideo()) << ::testing::PrintToString(sdk.requests());
  Tap(win_->btn_tip.get());
  // Takes the length from the simulated SDK, plus half a second for the reward to reach the game.
  RunSeconds(sdk.rewardedSeconds + 0.5);
  EXPECT_TRUE(win_->game->isTiping());
  // The reward is the hint itself and does not pass through the wallet as a coin left over.
  EXPECT_EQ(Coins(), 0);
}

TEST_F(Zemlo_GameWindowTest, RestartDuringTheCelebrationDropsTheDialog) {
  Open(0);
  PlaySolution();
  ASSERT_EQ(win_->phase(), Phase::Won);
  RunSeconds(0.5);
  Tap(win_->btn_restart.get());
  // Ends 3.0 seconds after the win (0.5 + 2.5), well past the 2.2 by which the dialog would have
  // opened, so a timer that outlived the restart would show up here.
  RunSeconds(2.5);
  EXPECT_TRUE(OpenBoxes().empty());
  EXPECT_EQ(win_->game->status, Status::Gaming);
  EXPECT_EQ(win_->phase(), Phase::Playing);
  EXPECT_FALSE(win_->eff->activeSelf());
  PlaySolution();  // and it can be won again
  RunSeconds(2.6);
  EXPECT_EQ(OpenBoxes().size(), 1u);
}

TEST_F(Zemlo_GameWindowTest, RestartPutsTheCarsBack) {
  Open(6);
  DragFirstStep();
  ASSERT_EQ(win_->game->MoveCount(), 1);
  Tap(win_->btn_restart.get());
  EXPECT_EQ(win_->game->MoveCount(), 0);
  EXPECT_EQ(win_->game->status, Status::Gaming);
}

TEST_F(Zemlo_GameWindowTest, WinThenYesPlaysTheNextLevel) {
  Open(0);
  PlaySolution();
  EXPECT_EQ(win_->phase(), Phase::Won);
  EXPECT_TRUE(win_->eff->activeSelf());
  RunSeconds(1.5);
  EXPECT_TRUE(OpenBoxes().empty());  // the celebration comes first
  // Together with the check at 1.5 seconds this brackets the dialog's opening: not before 1.5, but
  // by 2.2.
  RunSeconds(0.7);
  ASSERT_EQ(OpenBoxes().size(), 1u);
  EXPECT_EQ(win_->phase(), Phase::Dialog);
  RunSeconds(0.4);  // the box has grown in
  Tap(OpenBoxes()[0]->btn1.get());
  RunSeconds(0.5);
  // The pass is recorded with the answer to the dialog, not at the win; leaving during the
  // celebration records none.
  EXPECT_TRUE(Passed(0));
  EXPECT_TRUE(Showing());
  // The window and the game each keep the level index, and the two must move on together.
  EXPECT_EQ(win_->curCpIndex, 1);
  EXPECT_EQ(win_->game->curCpIndex, 1);
  EXPECT_EQ(win_->game->status, Status::Gaming);
  EXPECT_EQ(win_->phase(), Phase::Playing);
  EXPECT_FALSE(win_->eff->activeSelf());
  EXPECT_EQ(win_->cp_txt->text, "Level 2");
  EXPECT_EQ(CarManager::inst().UseCarCount(), static_cast<int>(win_->game->curCp->list.size()));
  // And level 2 is playable to its own win.
  PlaySolution();
  EXPECT_EQ(win_->game->status, Status::Over);
}

TEST_F(Zemlo_GameWindowTest, WinThenNoStillRecordsTheLevelAndLeaves) {
  Open(0);
  WinAndWaitForDialog();
  ASSERT_EQ(OpenBoxes().size(), 1u);
  // The second button is "no". It must record the pass before leaving, just as "yes" does before
  // going on.
  Tap(OpenBoxes()[0]->btn2.get());
  EXPECT_TRUE(Passed(0));
  EXPECT_FALSE(win_->isShowing);
  EXPECT_EQ(win_->game->status, Status::UnStart);
  EXPECT_EQ(win_->phase(), Phase::Hidden);
}

TEST_F(Zemlo_GameWindowTest, BackKeyDuringTheCelebrationLeavesWithoutADialog) {
  Open(0);
  PlaySolution();
  PressBack();
  RunSeconds(3.0);
  EXPECT_FALSE(win_->isShowing);
  EXPECT_TRUE(OpenBoxes().empty());
  EXPECT_TRUE(Passed(0)) << "the win is stored at the win, before any dialog";
}

TEST_F(Zemlo_GameWindowTest, HelpTutorialReplaysTheHintAndLeavesAtTheWin) {
  // The second argument starts the hint without a tap or a coin; the third makes the win close the
  // window instead of offering the next level.
  Open(0, true, true);
  EXPECT_TRUE(win_->game->isTiping());
  PlaySolution();
  RunSeconds(2.5);
  EXPECT_FALSE(win_->isShowing);
  EXPECT_TRUE(OpenBoxes().empty());
  EXPECT_FALSE(Passed(0));
}

// The last level's dialog has no next level to offer: it says the catalogue is cleared, and its
// first button leaves the level for what comes instead (the day's puzzle, or the level select).
TEST_F(Zemlo_GameWindowTest, LastLevelPassedSaysSoAndLeaves) {
  int count = 0;
  while (ModelManager::inst().GetCp(count)) ++count;
  Open(count - 1);
  WinAndWaitForDialog();
  ASSERT_EQ(OpenBoxes().size(), 1u);
  ASSERT_TRUE(OpenBoxes()[0]->contentTxt);
  EXPECT_EQ(OpenBoxes()[0]->contentTxt->text, "You've cleared every level!");
  Tap(OpenBoxes()[0]->btn1.get());
  EXPECT_TRUE(Passed(count - 1));
  EXPECT_NE(win_->game->curCpIndex, count) << "no level past the last";
}

// Between levels: from the fourth level on, an interstitial a quarter of the time, else a request
// for the rating prompt (which rolls its own dice; here it always says yes).
class Zemlo_GameWindowBetweenLevelsTest : public Zemlo_GameWindowTest {
 protected:
  void SetUp() override {
    Zemlo_GameWindowTest::SetUp();
    // A fixed seed makes the rolls repeat from run to run. They depend on the order of draws, so a
    // new use of Random in the game can shift which passes show what.
    eng::Random::Seed(11);
    StarManager::inst().Init(true, StarUI::inst(), 1.0f);
    ASSERT_NE(StarManager::inst().starUI.get(), nullptr);
    // Nothing in the game loads an interstitial; one loaded here shows which passes ask for it.
    AdsManager::inst().LoadInterstitial(AdsManager::AdsType::Admob);
    RunSeconds(1.0);
  }
  // Counts in the SDK's request log, which the fixture empties once the ads are initialised.
  int InterstitialShows() const {
    int n = 0;
    for (const auto& r : eng::SimulatedAds().requests())
      if (r == "show Interstitial Ad") ++n;
    return n;
  }
  // Passes the level through the dialog's "no" and reports whether the rating prompt came up.
  bool PassAndSeePrompt(int level) {
    Open(level);
    PlaySolution();
    RunSeconds(2.6);
    // No dialog is reported as no prompt; the test of the first three levels tells the two apart
    // by also checking Passed.
    if (OpenBoxes().empty()) return false;
    Tap(OpenBoxes().back()->btn2.get());
    RunSeconds(0.5);
    StarUI* star = StarUI::existing();
    const bool shown = star && star->isShowing;
    if (shown) {
      // The prompt must be gone before the next level opens, or it would still read as showing
      // after the next pass.
      star->Hide();
      StarManager::inst().ResetStar();  // ask again next time
    }
    return shown;
  }
};

TEST_F(Zemlo_GameWindowBetweenLevelsTest, TheFirstThreeLevelsAskForNothing) {
  // Indices 0 to 2 are levels 1 to 3; the loops that expect something start at index 3, the fourth
  // level.
  for (int level : {0, 1, 2}) EXPECT_FALSE(PassAndSeePrompt(level)) << level;
  EXPECT_EQ(InterstitialShows(), 0);
  EXPECT_TRUE(Passed(0) && Passed(1) && Passed(2));
}

TEST_F(Zemlo_GameWindowBetweenLevelsTest, LaterLevelsShowAnInterstitialOrAskForARating) {
  int prompts = 0;
  int passes = 0;
  // Stops as soon as both outcomes have been seen, after at most twelve passes (3 to 14). At a
  // quarter chance each, twelve would miss the interstitial about 3% of the time (0.75 to the
  // 12th), so the result rests on the seed.
  for (int level = 3; level < 15 && (prompts == 0 || InterstitialShows() == 0); ++level, ++passes)
    if (PassAndSeePrompt(level)) ++prompts;
  // One interstitial was loaded in SetUp and the game loads no more, so one show is the most there
  // can be.
  EXPECT_EQ(InterstitialShows(), 1) << passes << " passes";
  EXPECT_GT(prompts, 0) << passes << " passes";
}

TEST_F(Zemlo_GameWindowBetweenLevelsTest, NoRatingPromptBelowTheEntrysStarLevel) {
  auto* go = eng::GameObject::Create("entry");
  go->SetActive(false);  // its start-up is not wanted, only its settings
  ZemloEntry* entry = go->AddComponent<ZemloEntry>();
  entry->starLvl = 1000;
  entry->BecomeRunning();
  for (int level = 3; level < 11; ++level) EXPECT_FALSE(PassAndSeePrompt(level)) << level;
  EXPECT_EQ(InterstitialShows(), 1);  // interstitials do not depend on it
  eng::Destroy(go);
}

TEST_F(Zemlo_GameWindowTest, UnknownLevelStillRunsTheIntro) {
  Open(100000);
  EXPECT_TRUE(log_->HasError("没有该关卡"));
  EXPECT_EQ(CarManager::inst().UseCarCount(), 0);
  // The overlay must come down even with no level to show, or the player could not tap a way out.
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(win_->isShowing);
}

}  // namespace

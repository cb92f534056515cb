// The rating prompt from its shipped template: when a request shows it, the answered-flag across
// launches, the stars, the grow and shrink of its panel, the rate button's store page, the back
// key, the start-up slots and the reset-star developer command.
#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Image.h"
#include "game/screens/StarItem.h"
#include "game/screens/StarManager.h"
#include "game/screens/StarUI.h"
#include "game/root/DevCommands.h"
#include "game/root/Startup.h"
#include "tests/game/shell/ShellFixture.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/window/UIManager.h"
#include "game/ui/window/WindowManager.h"

namespace {

// Each test starts with the prompt built but hidden. Tests press buttons through their click
// events, let frames run, and then look at the window, the panel's scale and the stored flag.
class StarTest : public test::ShellTest {
 protected:
  // The settings are copied, changed in one field and set back, so the other values stay as the
  // shell fixture left them. The link is in place before the prompt is built.
  void SetUp() override {
    ShellTest::SetUp();
    GameSettingsValues v = GameSettings::values();
    v.googleAppLink = "https://play.example.com/details?id=com.example.zemlo";
    GameSettings::Set(v);
    StartPrompt();
  }
  // What the start-up does: the window made and hidden, then the manager.
  void StartPrompt(bool hasShare = true, float rate = 1.0f) {
    UIManager::inst().Init();
    ui_ = StarUI::inst();
    // An ASSERT in a helper leaves only that helper: without a window the manager is not
    // initialised, yet the calling test goes on.
    ASSERT_NE(ui_, nullptr) << ::testing::PrintToString(log_->Errors());
    ui_->Hide();
    StarManager::inst().Init(hasShare, ui_, rate);
  }
  // Stands in for the shell fixture's own Relaunch and builds the prompt again, which also renews
  // ui_ for the new run. Without arguments it goes back to hasShare true and rate 1, whatever the
  // run before used.
  void Relaunch(bool hasShare = true, float rate = 1.0f) {
    ShellTest::Relaunch();
    StartPrompt(hasShare, rate);
  }
  static void Click(KelButton* b) {
    ASSERT_NE(b, nullptr);
    b->onClick.Invoke();
  }
  // One entry per star in row order, 1 where its highlight object is active.
  std::vector<int> Lit() const {
    std::vector<int> lit;
    for (const auto& s : ui_->stars) lit.push_back(s->high->gameObject()->activeSelf() ? 1 : 0);
    return lit;
  }
  float PanelScale() const { return ui_->tw->gameObject()->transform()->localScale().x; }
  // Being active is not enough: the prompt must also be the top window.
  bool Showing() const { return ui_->gameObject()->activeSelf() && WindowManager::inst().topWindow() == ui_; }
  // The default of -1 means that nothing was ever stored, which keeps it apart from the 0 written
  // by a reset and the 1 of an answered prompt.
  int Stored() { return engine().store().GetInt("isNoShowedStar", -1); }

  StarUI* ui_ = nullptr;
};

TEST_F(StarTest, TheTemplateIsBoundAndStartsHidden) {
  ASSERT_EQ(ui_->stars.size(), 5u);
  for (std::size_t i = 0; i < ui_->stars.size(); ++i) {
    ASSERT_TRUE(ui_->stars[i]) << i;
    EXPECT_EQ(ui_->stars[i]->index, static_cast<int>(i));
    EXPECT_TRUE(ui_->stars[i]->high && ui_->stars[i]->btn);
  }
  EXPECT_TRUE(ui_->btnClose && ui_->btnRate && ui_->tw);
  EXPECT_FALSE(ui_->gameObject()->activeSelf());
  EXPECT_EQ(ui_->gameObject()->name(), "StarUI");
  EXPECT_FALSE(log_->HasError("StarUI")) << ::testing::PrintToString(log_->Errors());
}

TEST_F(StarTest, ARequestShowsThePromptAtMostOncePerRun) {
  StarManager::inst().ShowStarPanel();
  EXPECT_TRUE(Showing());
  EXPECT_TRUE(StarManager::inst().isShowed);
  ui_->DoPauseKey();  // the back key: hidden at once, not answered
  EXPECT_FALSE(ui_->gameObject()->activeSelf());
  EXPECT_EQ(Stored(), -1);
  // The window is hidden again by now, so it is isShowed, not the window's state, that turns this
  // second request down.
  StarManager::inst().ShowStarPanel();
  EXPECT_FALSE(ui_->gameObject()->activeSelf());
  Relaunch();  // not answered: a new run asks again
  StarManager::inst().ShowStarPanel();
  EXPECT_TRUE(Showing());
}

TEST_F(StarTest, AboutHalfOfTheRequestsShowItAtRateOneHalf) {
  StarManager& m = StarManager::inst();
  m.showRate = 0.5f;
  // A fixed seed makes the count the same on every run. 400 requests at one half give 200 on
  // average with a standard deviation of 10, so the bounds of 160 and 240 lie four deviations
  // away.
  eng::Random::Seed(7);
  int shown = 0;
  for (int i = 0; i < 400; ++i) {
    // Without this the first showing would block all later requests and the count would stop at 1.
    m.isShowed = false;
    m.ShowStarPanel();
    if (m.isShowed) ++shown;
    ui_->Hide();
  }
  EXPECT_GT(shown, 160);
  EXPECT_LT(shown, 240);
  m.showRate = 0.0f;
  m.isShowed = false;
  // isShowed is not cleared between these requests, so a single showing among the 50 would still
  // be seen after the loop.
  for (int i = 0; i < 50; ++i) m.ShowStarPanel();
  EXPECT_FALSE(m.isShowed);
}

struct CloseCase {
  const char* name;
  bool rate;      // rate button (else close)
  bool hasShare;  // the flag is stored
};

class StarCloseTest : public StarTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(StarCloseTest, EitherButtonShrinksThePanelAwayAndAnswersThePrompt) {
  const CloseCase& c = GetParam();
  // SetUp has already started the prompt with hasShare true; this starts it again with the value
  // of the case.
  Relaunch(c.hasShare);
  StarManager::inst().ShowStarPanel();
  RunSeconds(1);
  ASSERT_FLOAT_EQ(PanelScale(), 1.0f);  // grown in
  Click(c.rate ? ui_->btnRate.get() : ui_->btnClose.get());
  // Shrinks from full size to nothing, never jumping down and growing back.
  float last = PanelScale();
  // No frame has run since the click, so a shrink that begins by dropping the panel to a small
  // scale is caught here.
  EXPECT_GT(last, 0.9f);
  // The limit of 60 frames ends the loop if the panel never closes; the check for a hidden window
  // after it then fails.
  for (int i = 0; i < 60 && ui_->gameObject()->activeSelf(); ++i) {
    RunFrames(1);
    if (!ui_->gameObject()->activeSelf()) break;
    EXPECT_LE(PanelScale(), last) << "frame " << i;
    last = PanelScale();
  }
  EXPECT_FALSE(ui_->gameObject()->activeSelf());
  EXPECT_EQ(WindowManager::inst().WindowCount(), 0);
  EXPECT_FLOAT_EQ(PanelScale(), 0.0f);

  const std::vector<std::string> urls = [] {
    std::vector<std::string> out;
    // The device log holds other requests too. Those that start with "openurl " are kept and its 8
    // characters cut off, leaving the bare address. The whole list is compared, so opening the
    // page twice fails as well.
    for (const auto& r : eng::Device().requests())
      if (r.rfind("openurl ", 0) == 0) out.push_back(r.substr(8));
    return out;
  }();
  EXPECT_EQ(urls, c.rate ? std::vector<std::string>({"https://play.example.com/details?id=com.example.zemlo"})
                         : std::vector<std::string>());
  EXPECT_EQ(Stored(), c.hasShare ? 1 : -1);

  // The next launch asks again only when the answer was not stored.
  Relaunch(c.hasShare);
  StarManager::inst().ShowStarPanel();
  // With hasShare the stored 1 keeps the prompt away; without it nothing was stored and the prompt
  // shows again.
  EXPECT_EQ(Showing(), !c.hasShare);
}

INSTANTIATE_TEST_SUITE_P(Buttons, StarCloseTest,
                         ::testing::Values(CloseCase{"Close", false, true}, CloseCase{"Rate", true, true},
                                           CloseCase{"CloseWithoutShare", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing leaves the panel at scale 0. After three frames the scale must lie strictly between 0
// and 1, which rules out both a panel stuck at nothing and one that jumps to full size.
TEST_F(StarTest, ThePromptGrowsAgainWhenShownAfterAReset) {
  StarManager::inst().ShowStarPanel();
  RunSeconds(1);
  Click(ui_->btnClose.get());
  RunSeconds(1);
  StarManager::inst().ResetStar();
  StarManager::inst().ShowStarPanel();
  ASSERT_TRUE(Showing());
  RunFrames(3);
  EXPECT_GT(PanelScale(), 0.0f);
  EXPECT_LT(PanelScale(), 1.0f);
  RunSeconds(1);
  EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
}

// The clicks go to the third, fifth and first star, so the row has to grow and also shrink: the
// last click must put out four stars that were lit.
TEST_F(StarTest, AStarLightsItselfAndThoseBeforeIt) {
  StarManager::inst().ShowStarPanel();
  Click(ui_->stars[2]->btn.get());
  EXPECT_EQ(Lit(), std::vector<int>({1, 1, 1, 0, 0}));
  Click(ui_->stars[4]->btn.get());
  EXPECT_EQ(Lit(), std::vector<int>({1, 1, 1, 1, 1}));
  Click(ui_->stars[0]->btn.get());
  EXPECT_EQ(Lit(), std::vector<int>({1, 0, 0, 0, 0}));
  EXPECT_TRUE(Showing());  // stars alone do not answer
  EXPECT_EQ(Stored(), -1);
}

TEST_F(StarTest, ResetStarCommandForgetsTheAnswer) {
  StarManager::inst().SetNoShowAny();
  ASSERT_EQ(Stored(), 1);
  std::ostringstream out;
  EXPECT_EQ(DevCommands::Run("reset-star", out), 0);
  EXPECT_EQ(out.str(), "reset-star: isNoShowedStar 1 -> 0 (the rating prompt may show again)\n");
  // The reset writes 0 rather than removing the key, so the -1 for a missing value does not come
  // back.
  EXPECT_EQ(Stored(), 0);
  EXPECT_FALSE(StarManager::inst().isShowed);
  StarManager::inst().ShowStarPanel();
  EXPECT_TRUE(Showing());
}

// Looks only for the presence of the three names; their order in the list is not checked and no
// step is run.
TEST_F(StarTest, TheStartUpListHasTheRatingSteps) {
  std::vector<std::string> names;
  for (const StartupStep& s : StartupList()) names.emplace_back(s.name);
  for (const char* s : {"AdsManager", "HideStarWindow", "StarManager"})
    EXPECT_NE(std::find(names.begin(), names.end(), s), names.end()) << s;
}

}  // namespace

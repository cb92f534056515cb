// Frame animations: timing in fixed steps, the end and the loop, numbered frames found by path,
// and the cycling promotion button.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/InterpolateList.h"
#include "game/services/LanguageManager.h"
#include "tests/support/EngineFixture.h"
#include "game/ui/animation/InterpolateComponent.h"
#include "game/ui/animation/KelSpriteAnimation.h"
#include "game/ui/animation/KelSpriteAnimationResources.h"
#include "game/ui/input/KelButton.h"

namespace {

// Provides three shipped sprites and a clock of 0.02 s a step, so frame rates can be worked out in
// steps: 10 fps is five steps a frame, 50 fps is one.
class FrameAnimationTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetRoot(test::SourceResources());
    for (const char* f : {"Sprite/1002/000", "Sprite/1002/001", "Sprite/1002/002"})
      frames_.push_back(eng::Resources::Load<eng::Sprite>(f));
    ASSERT_NE(frames_.back(), nullptr);
  }
  // Finds the frame by sprite identity, not by its pixels; -1 means that the image shows none of
  // the three.
  int FrameShown(const eng::Image* img) const {
    for (std::size_t i = 0; i < frames_.size(); ++i)
      if (img->sprite == frames_[i]) return static_cast<int>(i);
    return -1;
  }
  // One fixed step of 0.02 s per frame.
  int Step() { return engine().Frame(0.02); }
  std::vector<std::shared_ptr<eng::Sprite>> frames_;
};

TEST_F(FrameAnimationTest, ThreeFramesAtTenFpsShowEachForATenthThenStopOnTheLast) {
  auto* go = eng::GameObject::Create("ani", nullptr, true);
  auto* img = go->AddComponent<eng::Image>();
  auto* ani = go->AddComponent<KelSpriteAnimation>();
  ani->sps = frames_;
  ani->Fps = 10;
  int completions = 0;
  ani->OnPlayCompeleted = [&] { ++completions; };
  std::vector<int> changesAt;  // fixed step on which each new frame appeared
  // -2 is neither a frame nor the -1 of FrameShown(), so the first round is recorded whatever the
  // image shows. Three entries in the end therefore mean that frame 0 was up from the first step
  // on.
  int steps = 0, last = -2;
  for (int i = 0; i < 40; ++i) {
    // Adds up the fixed steps that Frame() reports instead of counting rounds, so the timing holds
    // even if a frame runs none or two.
    steps += Step();
    if (FrameShown(img) != last) {
      last = FrameShown(img);
      changesAt.push_back(steps);
    }
  }
  ASSERT_EQ(changesAt.size(), 3u);  // frames 0, 1, 2 and nothing after
  EXPECT_EQ(FrameShown(img), 2);
  // A tenth of a second at 0.02 s a step is 5 steps, with one step allowed either way for
  // rounding.
  EXPECT_NEAR(changesAt[2] - changesAt[1], 5, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ani->isPlaying);
  EXPECT_EQ(ani->curIndex, 2);
}

TEST_F(FrameAnimationTest, LoopingCompletesAtEveryWrap) {
  auto* go = eng::GameObject::Create("ani", nullptr, true);
  auto* img = go->AddComponent<eng::Image>();
  auto* ani = go->AddComponent<KelSpriteAnimation>();
  ani->sps = frames_;
  ani->Fps = 10;
  ani->IsLoop = true;
  int completions = 0;
  ani->OnPlayCompeleted = [&] { ++completions; };
  for (int i = 0; i < 46; ++i) Step();  // a little over three loops of 0.3 s
  EXPECT_EQ(completions, 3);
  EXPECT_TRUE(ani->isPlaying);
  // The third wrap falls at 0.9 s and step 46 at 0.92 s, so the fourth loop is still on its first
  // frame.
  EXPECT_EQ(FrameShown(img), 0);
}

TEST_F(FrameAnimationTest, FasterThanTheStepCompletesOnceAndKeepsTheLastFrame) {
  auto* go = eng::GameObject::Create("ani", nullptr, true);
  auto* img = go->AddComponent<eng::Image>();
  auto* ani = go->AddComponent<KelSpriteAnimation>();
  ani->sps = frames_;
  ani->Fps = 200;  // four frames a step: the whole animation passes in the first step
  int completions = 0;
  ani->OnPlayCompeleted = [&] { ++completions; };
  // The first step is due four frames and there are only three, so the advance has to stop at the
  // end of the list. The other four steps check that a finished animation does not report again.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(FrameShown(img), 2);
}

TEST_F(FrameAnimationTest, WithoutPlayOnStartNothingMovesUntilResetAndPlay) {
  auto* go = eng::GameObject::Create("ani", nullptr, true);
  auto* ani = go->AddComponent<KelSpriteAnimation>();
  ani->sps = frames_;
  ani->IsPlayOnStart = false;
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(ani->curIndex, 0);
  // The image was found or added on the object itself.
  ASSERT_NE(go->GetComponent<eng::Image>(), nullptr);
  // The first frame is shown although nothing plays, so the image is not empty while it waits.
  EXPECT_EQ(FrameShown(go->GetComponent<eng::Image>()), 0);
  ani->ResetAndPlay();
  for (int i = 0; i < 10; ++i) Step();
  // Fps is left at its default here, so the test asks only for some movement, not for a certain
  // frame.
  EXPECT_GT(ani->curIndex, 0);
}

struct PathCase {
  int intPos;
  int index;
  const char* want;
};

class FramePathTest : public ::testing::TestWithParam<PathCase> {};

// The component is made without a game object, which is enough because FramePath() is only given a
// path, a width and an index to work from.
TEST_P(FramePathTest, PadsTheNumberToIntPosDigits) {
  KelSpriteAnimationResources ani;
  ani.resources_path = "Sprite/7/";
  ani.IntPos = GetParam().intPos;
  EXPECT_EQ(ani.FramePath(GetParam().index), GetParam().want);
}

// IntPos is a least width, not a limit: with 3 digits, 5 becomes 005 but 1000 stays whole, and
// with 0 nothing is padded.
INSTANTIATE_TEST_SUITE_P(Cases, FramePathTest,
                         ::testing::Values(PathCase{3, 5, "Sprite/7/005"}, PathCase{0, 5, "Sprite/7/5"},
                                           PathCase{3, 1000, "Sprite/7/1000"}, PathCase{2, 12, "Sprite/7/12"}));

TEST_F(FrameAnimationTest, NumberedFramesEndAtTheFirstMissingNumber) {
  auto* go = eng::GameObject::Create("ani", nullptr, true);
  auto* img = go->AddComponent<eng::Image>();
  auto* ani = go->AddComponent<KelSpriteAnimationResources>();
  // The path already holds the first digit of the file number and the padded index supplies the
  // other two: index 11 gives "Sprite/1001/0" + "11".
  ani->resources_path = "Sprite/1001/0";  // the shipped frames 000 to 011
  ani->Fps = 50;                          // one frame a step
  int completions = 0;
  ani->OnPlayCompeleted = [&] { ++completions; };
  Step();
  const auto first = img->sprite;
  ASSERT_NE(first, nullptr);
  // No frame count is given anywhere; the end is found when number 012 does not load. Thirty steps
  // go well past that point, so a second report would be noticed.
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ani->isPlaying);
  // This compares pointers, so it relies on Load() giving the same sprite object for the same
  // path.
  EXPECT_EQ(img->sprite, eng::Resources::Load<eng::Sprite>("Sprite/1001/011"));
}

TEST_F(FrameAnimationTest, NumberedFramesLoopBackToFrameZero) {
  auto* go = eng::GameObject::Create("ani", nullptr, true);
  auto* img = go->AddComponent<eng::Image>();
  auto* ani = go->AddComponent<KelSpriteAnimationResources>();
  ani->resources_path = "Sprite/1001/0";
  ani->Fps = 50;
  ani->IsLoop = true;
  int completions = 0;
  ani->OnPlayCompeleted = [&] { ++completions; };
  // At one frame a step, step 12 wraps for the first time and step 24 for the second, which leaves
  // frame 0 showing.
  for (int i = 0; i < 12 * 2; ++i) Step();
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(ani->isPlaying);
  EXPECT_EQ(img->sprite, eng::Resources::Load<eng::Sprite>("Sprite/1001/000"));
}

// One animation playing numbered frames of several paths in turn (as the promotion button does)
// shows each path's own frames, and ends each at its own last frame, however often it comes back.
TEST_F(FrameAnimationTest, NumberedFramesFollowThePathAsItChanges) {
  auto* go = eng::GameObject::Create("ani", nullptr, true);
  auto* img = go->AddComponent<eng::Image>();
  auto* ani = go->AddComponent<KelSpriteAnimationResources>();
  ani->Fps = 50;
  ani->resources_path = "Sprite/1001/0";
  Step();
  // The later rounds come back to paths that were already played, so sprites or an end remembered
  // from the other path would show up here.
  for (int round = 0; round < 3; ++round) {
    for (const char* path : {"Sprite/1001/0", "Sprite/1002/0"}) {
      SCOPED_TRACE(std::string(path) + " round " + std::to_string(round));
      ani->resources_path = path;
      ani->ResetAndPlay();
      // ResetAndPlay() puts up frame 0 by itself, before any step has run.
      EXPECT_EQ(img->sprite, eng::Resources::Load<eng::Sprite>(std::string(path) + "00"));
      Step();
      EXPECT_EQ(img->sprite, eng::Resources::Load<eng::Sprite>(std::string(path) + "01"));
      for (int i = 0; i < 40; ++i) Step();
      EXPECT_FALSE(ani->isPlaying);
      EXPECT_EQ(img->sprite, eng::Resources::Load<eng::Sprite>(std::string(path) + "11"));  // 12 frames each
    }
  }
}

TEST_F(FrameAnimationTest, WithoutFrameZeroTheFirstAdvanceReportsTheEnd) {
  auto* go = eng::GameObject::Create("ani", nullptr, true);
  auto* img = go->AddComponent<eng::Image>();
  auto* ani = go->AddComponent<KelSpriteAnimationResources>();
  ani->resources_path = "Sprite/nothing/0";
  // Looping is on to show that it does not help here: with no frame to go back to, wrapping would
  // report the end again and again, so the animation has to stop.
  ani->IsLoop = true;
  int completions = 0;
  ani->OnPlayCompeleted = [&] { ++completions; };
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ani->isPlaying);
  EXPECT_EQ(img->sprite, nullptr);
}

class InterpolateTest : public FrameAnimationTest {
 protected:
  // Builds the promotion button by hand: a button that holds the animation and the label, wired to
  // an InterpolateComponent on their parent. The parts are also kept in the fixture so that tests
  // can look at them.
  InterpolateComponent* Make() {
    auto* go = eng::GameObject::Create("promo", nullptr, true);
    auto* btnGo = eng::GameObject::Create("btn", go->transform(), true);
    auto* aniGo = eng::GameObject::Create("ani", btnGo->transform(), true);
    auto* txtGo = eng::GameObject::Create("txt", btnGo->transform(), true);
    btn_ = btnGo->AddComponent<KelButton>();
    btn_->hasClickSe = false;
    ani_ = aniGo->AddComponent<KelSpriteAnimationResources>();
    // PlayNext() is what starts the animation once it has set a path, so it must not start on its
    // own.
    ani_->IsPlayOnStart = false;
    txt_ = txtGo->AddComponent<eng::Text>();
    go->SetActive(false);  // references first, as a template sets them, then Awake
    auto* c = go->AddComponent<InterpolateComponent>();
    c->btn = btn_;
    c->ani = ani_;
    c->txt = txt_;
    go->SetActive(true);
    return c;
  }
  KelButton* btn_ = nullptr;
  KelSpriteAnimationResources* ani_ = nullptr;
  eng::Text* txt_ = nullptr;
};

TEST_F(InterpolateTest, PlayNextAdvancesBeforeShowingAndWraps) {
  const auto& rows = InterpolateList::inst().list;
  ASSERT_GE(rows.size(), 2u);
  auto* c = Make();
  c->PlayNext();
  // The index starts at 0 and moves on before the row is shown, so the first call brings row 1,
  // not row 0.
  EXPECT_EQ(c->curIndex, 1);
  EXPECT_EQ(ani_->resources_path, "Sprite/" + std::to_string(rows[1].id) + "/0");
  EXPECT_EQ(txt_->text, rows[1].en);  // English before the language is chosen
  EXPECT_TRUE(ani_->isPlaying);
  // One call is already done, so size - 1 more complete the round. With four rows the index goes
  // 1, then 2, 3, 0.
  for (std::size_t i = 1; i < rows.size(); ++i) c->PlayNext();
  EXPECT_EQ(c->curIndex, 0);
}

TEST_F(InterpolateTest, NamesFollowTheLanguage) {
  const auto& rows = InterpolateList::inst().list;
  auto* c = Make();
  // The language is set before PlayNext(), which is the call that writes the name into the label.
  LanguageManager::inst().languageType(LanguageManager::LanguageType::HANT);
  c->PlayNext();
  EXPECT_EQ(txt_->text, rows[1].hant);
  LanguageManager::inst().languageType(LanguageManager::LanguageType::CN);
  c->PlayNext();
  // The modulo covers a list of just two rows, where the second call is back at row 0.
  EXPECT_EQ(txt_->text, rows[2 % rows.size()].cn);
}

TEST_F(InterpolateTest, TheEndOfAnAnimationBringsTheNextApp) {
  auto* c = Make();
  c->PlayNext();
  ani_->Fps = 50;
  // Starts again from frame 0 at the new rate, so that the steps below can be counted from there.
  ani_->ResetAndPlay();
  // Steps 1 to 11 show frames 1 to 11, and step 12 finds no frame and reports the end, which moves
  // the component from row 1 to row 2. The two steps left play into the next animation without
  // ending it, so the index goes up only once.
  for (int i = 0; i < 14; ++i) Step();  // twelve frames, then the missing thirteenth
  EXPECT_EQ(c->curIndex, 2);
}

TEST_F(InterpolateTest, EveryShippedRowHasFramesAndAStoreAddress) {
  for (const auto& row : InterpolateList::inst().list) {
    // The row's id is also its folder name. Frame 000 matters most: without it an animation ends
    // at its first advance, and the button would pass over that app.
    EXPECT_NE(eng::Resources::Load<eng::Sprite>("Sprite/" + std::to_string(row.id) + "/000"), nullptr) << row.id;
    EXPECT_EQ(row.web_and.rfind("https://", 0), 0u) << row.id;
    EXPECT_FALSE(row.cn.empty() || row.en.empty() || row.hant.empty()) << row.id;
  }
}

}  // namespace

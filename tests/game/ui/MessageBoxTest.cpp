// Message boxes and toasts from the shipped templates: stacking, button actions, the return to the
// pool after the disappear tween, reuse, and toasts timing out in fixed steps.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/services/LanguageManager.h"
#include "game/shell/GameObjectPoolManager.h"
#include "tests/support/EngineFixture.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/message/MessageBox.h"
#include "game/ui/message/MessageBoxManager.h"
#include "game/ui/message/MessageTip.h"
#include "game/ui/message/TweenInOutComponent.h"
#include "game/ui/window/WindowManager.h"

namespace {

// Drives MessageBoxManager through its real templates on a bare canvas, with the test advancing
// the clock by hand. SetUp gives the manager a message object, and the show calls put boxes and
// toasts under it as children, which the tests then fetch by child index. A press or an elapsed
// time starts the way back: the object stays active while it fades, then goes inactive and is
// parked in the pool. A later show call takes the parked object again, so several tests compare
// pointers and look for leftovers of the earlier use.
class MessageBoxTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The root has to be set before Init, which loads both templates from it. A failed assertion
    // here skips the test body, so no test runs without its templates.
    eng::Resources::SetRoot(test::SourceResources());
    eng::Input::SetScreenSize(720, 1280);
    canvas_ = eng::GameObject::Create("canvas", nullptr, true);
    canvas_->AddComponent<eng::Canvas>();
    message_ = eng::GameObject::Create("message", canvas_->transform(), true);
    MessageBoxManager::inst().Init(message_->transform());
    ASSERT_TRUE(MessageBoxManager::inst().boxSource) << ::testing::PrintToString(log_->Errors());
    ASSERT_TRUE(MessageBoxManager::inst().boxNoBtnSource) << ::testing::PrintToString(log_->Errors());
  }
  MessageBox* Box(int child) { return message_->GetChild(child)->GetComponent<MessageBox>(); }
  GameObjectPoolManager& pool() { return *GameObjectPoolManager::inst(); }

  eng::GameObject* canvas_ = nullptr;
  // Parent of the boxes and toasts. Parked ones stay under it, so childCount counts inactive
  // objects too and stays the same when one is reused.
  eng::GameObject* message_ = nullptr;
};

TEST_F(MessageBoxTest, TwoBoxesStackWithTheLaterInFront) {
  MessageBoxManager::inst().ShowMessageBox("Title A", "Body A", {});
  MessageBoxManager::inst().ShowMessageBox("Title B", "Body B", {}, {}, std::string("Go"), std::string(""));
  ASSERT_EQ(message_->childCount(), 2);
  MessageBox* a = Box(0);
  MessageBox* b = Box(1);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_EQ(a->titleTxt->text, "Title A");
  EXPECT_EQ(a->contentTxt->text, "Body A");
  EXPECT_EQ(b->txt1->text, "Go");
  EXPECT_EQ(b->txt2->text, "");  // an empty label stays empty
  // Left out, the labels are the translations of the keys.
  EXPECT_EQ(a->txt1->text, LanguageManager::inst().GetTxt("是"));
  EXPECT_EQ(a->txt2->text, LanguageManager::inst().GetTxt("否"));
  EXPECT_EQ(WindowManager::inst().WindowCount(), 0);  // not windows
}

TEST_F(MessageBoxTest, AButtonRunsItsActionThenTheBoxFadesBackIntoThePool) {
  std::vector<std::string> got;
  MessageBoxManager::inst().ShowMessageBox("t", "c", [&] { got.push_back("left"); }, [&] { got.push_back("right"); });
  MessageBox* box = Box(0);
  RunSeconds(0.3);  // appear
  // The mask is up while a tween runs: down here after the appearance, up again right after the
  // press, and down once the box is parked.
  EXPECT_FALSE(box->tween->maskGo->activeSelf());
  box->btn1->Press();
  // The action runs inside Press itself, before another frame passes.
  EXPECT_EQ(got, std::vector<std::string>{"left"});
  EXPECT_TRUE(box->gameObject()->activeSelf());  // still disappearing
  EXPECT_TRUE(box->tween->maskGo->activeSelf());
  // A box still fading is not in the pool yet, so another message cannot take it in the middle of
  // its tween.
  EXPECT_EQ(pool().ParkedCount(MessageBox::PoolKey), 0);
  RunSeconds(0.3);
  EXPECT_FALSE(box->gameObject()->activeSelf());
  EXPECT_EQ(pool().ParkedCount(MessageBox::PoolKey), 1);
  EXPECT_FALSE(box->tween->maskGo->activeSelf());
}

TEST_F(MessageBoxTest, AReusedBoxShowsFullyWithTheNewActions) {
  std::vector<std::string> got;
  MessageBoxManager::inst().ShowMessageBox("t", "c", [&] { got.push_back("old"); });
  MessageBox* box = Box(0);
  // No frame has run since the box was shown, so this press arrives before the appear tween is
  // over and must still lead back to the pool.
  box->btn2->Press();  // no right action: only closes
  RunSeconds(0.5);
  EXPECT_TRUE(got.empty());
  MessageBoxManager::inst().ShowMessageBox("t2", "c2", [&] { got.push_back("new"); });
  EXPECT_EQ(message_->childCount(), 1);
  EXPECT_EQ(Box(0), box);
  RunSeconds(0.5);
  // Disappearing changes the group's alpha and the panel's scale, so showing the box again has to
  // bring both back to 1.
  EXPECT_FLOAT_EQ(box->GetComponent<eng::CanvasGroup>()->alpha, 1.f);  // not left faded out
  EXPECT_EQ(box->transform()->Find("panel")->localScale(), glm::vec3(1, 1, 1));
  box->btn1->Press();
  EXPECT_EQ(got, std::vector<std::string>{"new"});
}

// The win's stars and lines: the panel grows upwards by what they take (its buttons stay where a
// finger finds them), an empty line takes no room, and the same pooled box shown again for any other
// message is the plain box again.
TEST_F(MessageBoxTest, AnEarnedPartGrowsThePanelUpwardsAndAReusedBoxDropsIt) {
  MessageBoxManager::inst().ShowMessageBox("t", "c", {});
  MessageBox* box = Box(0);
  RunSeconds(0.5);  // appeared
  ASSERT_TRUE(box->panel && box->earned && box->starRow);
  ASSERT_EQ(box->stars.size(), 3u);
  ASSERT_EQ(box->earnedLines.size(), 4u);
  const float height = box->panel->sizeDelta().y;
  // Lower edge of the panel, taking the anchored position as its centre. If the height grows by
  // 100, the centre must rise by 50 for this to stay the same.
  auto bottom = [&] { return box->panel->anchoredPosition().y - box->panel->sizeDelta().y / 2; };
  const float plainBottom = bottom();
  // Recorded after the appear tween, as a panel still being scaled could give a different
  // position.
  const glm::vec3 yesAt = box->btn1->transform()->position();
  EXPECT_FALSE(box->earned->gameObject()->activeSelf());
  // -1 means that no earned part is shown.
  EXPECT_EQ(box->EarnedStars(), -1);

  // The blank second string leaves a gap in the middle, so the third line has to move up directly
  // under the first.
  box->ShowEarned(2, {"4 moves", "", "capped", ""});
  RunFrames(1);
  EXPECT_EQ(box->EarnedStars(), 2);
  EXPECT_TRUE(box->earned->gameObject()->activeInHierarchy());
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(box->stars[static_cast<std::size_t>(k)]->sprite, k < 2 ? box->starOn : box->starOff) << "star " << k;
  EXPECT_TRUE(box->earnedLines[0]->gameObject()->activeSelf());
  EXPECT_FALSE(box->earnedLines[1]->gameObject()->activeSelf()) << "an empty line is hidden";
  EXPECT_EQ(box->earnedLines[2]->text, "capped");
  // The row, then the two lines, one under the other.
  const float rowH = box->starRow->sizeDelta().y;
  const float line0 = box->earnedLines[0]->gameObject()->rectTransform()->sizeDelta().y;
  // Offsets run downwards from the top, to the centre of the line. With a row of 60 and lines of
  // 30, the third line sits at -(60 + 30 + 15) = -105.
  EXPECT_FLOAT_EQ(box->earnedLines[2]->gameObject()->rectTransform()->anchoredPosition().y,
                  -(rowH + line0 + box->earnedLines[2]->gameObject()->rectTransform()->sizeDelta().y / 2));
  const float used = rowH + line0 + box->earnedLines[2]->gameObject()->rectTransform()->sizeDelta().y;
  // Part of the earned block fits into room the panel already has. If 120 is used and the overlap
  // is 20, the panel grows by 100.
  EXPECT_FLOAT_EQ(box->panel->sizeDelta().y, height + used - box->earnedOverlap);
  EXPECT_FLOAT_EQ(bottom(), plainBottom);
  EXPECT_EQ(box->btn1->transform()->position(), yesAt) << "the buttons stay where they were";

  box->btn1->Press();
  RunSeconds(0.5);
  MessageBoxManager::inst().ShowMessageBox("other", "message", {});
  ASSERT_EQ(Box(0), box);
  EXPECT_FALSE(box->earned->gameObject()->activeSelf());
  EXPECT_EQ(box->EarnedStars(), -1);
  // Without this reset, the growth from one win would carry over to the next message.
  EXPECT_FLOAT_EQ(box->panel->sizeDelta().y, height);
  EXPECT_FLOAT_EQ(bottom(), plainBottom);
}

TEST_F(MessageBoxTest, AnActionMayOpenAnotherBox) {
  MessageBoxManager::inst().ShowMessageBox("first", "c", [] { MessageBoxManager::inst().ShowMessageBox("second", "c", {}); });
  MessageBox* first = Box(0);
  first->btn1->Press();
  // The first box is not parked while its action runs, so the second message gets an object of its
  // own. Parking it earlier would hand the same box back and leave one child.
  ASSERT_EQ(message_->childCount(), 2);
  EXPECT_EQ(Box(1)->titleTxt->text, "second");
  RunSeconds(0.5);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(Box(1)->gameObject()->activeSelf());
}

TEST_F(MessageBoxTest, AToastLeavesAfterItsSecondsInWholeFixedSteps) {
  MessageBoxManager::inst().ShowMessageTip("Saved", 1.5f);
  ASSERT_EQ(message_->childCount(), 1);
  auto* tip = message_->GetChild(0)->GetComponent<MessageTip>();
  EXPECT_EQ(tip->txt->text, "Saved");
  // Adds up the steps that Frame reports; the limit of 500 ends the loop if the toast never
  // leaves.
  int steps = 0;
  while (tip->gameObject()->activeSelf() && steps < 500) steps += engine().Frame(0.02);
  // 1.5 s in steps of 0.02 s makes 75; one more is allowed for rounding in the summed time.
  EXPECT_GE(steps, 75);
  EXPECT_LE(steps, 76);
  EXPECT_EQ(pool().ParkedCount(MessageTip::PoolKey), 1);
}

TEST_F(MessageBoxTest, TwoToastsEachKeepTheirOwnTime) {
  MessageBoxManager::inst().ShowMessageTip("long", 1.0f);
  // The long toast is due at 1.0 s and the short one, shown at 0.5 s, at 0.7 s. The checks fall at
  // about 0.8 s, when only the long one is left, and at 1.1 s, when both are gone.
  RunSeconds(0.5, 0.02);
  MessageBoxManager::inst().ShowMessageTip("short", 0.2f);
  ASSERT_EQ(message_->childCount(), 2);
  auto* first = message_->GetChild(0)->GetComponent<MessageTip>();
  auto* second = message_->GetChild(1)->GetComponent<MessageTip>();
  RunSeconds(0.3, 0.02);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_FALSE(second->gameObject()->activeSelf());
  RunSeconds(0.3, 0.02);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  // A third reuses the one parked first (the short one), in front.
  MessageBoxManager::inst().ShowMessageTip("again", 1.0f);
  EXPECT_EQ(message_->childCount(), 2);
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_EQ(second->txt->text, "again");
  EXPECT_EQ(message_->GetChild(1), second->gameObject());
}

TEST_F(MessageBoxTest, AToastNeedsAPositiveTime) {
  MessageBoxManager::inst().ShowMessageTip("x", 0);
  // The bad time is refused before a toast is created, so nothing is left under the parent.
  EXPECT_EQ(message_->childCount(), 0);
  EXPECT_TRUE(log_->HasError("ShowMessageTip"));
}

TEST_F(MessageBoxTest, MissingTemplatesDoNothing) {
  // Drops the templates SetUp has just checked; the manager still has its parent but nothing to
  // make a box or toast from.
  MessageBoxManager::inst().boxSource = nullptr;
  MessageBoxManager::inst().boxNoBtnSource = nullptr;
  MessageBoxManager::inst().ShowMessageBox("t", "c", {});
  MessageBoxManager::inst().ShowMessageTip("x", 1);
  EXPECT_EQ(message_->childCount(), 0);
  EXPECT_TRUE(log_->HasError("sources is null"));
}

}  // namespace

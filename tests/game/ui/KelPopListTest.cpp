// The pop-up list: options from strings, the start entry selected and shown, the item template
// text, and a real tap through the opened list.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "game/ui/list/KelPopList.h"

namespace {

using Strings = std::vector<std::string>;

class KelPopListTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Input::SetScreenSize(720, 1280);
    auto* canvas = eng::GameObject::Create("canvas", nullptr, true);
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::CanvasScaler>();
    events_ = eng::GameObject::Create("events")->AddComponent<eng::EventSystem>();
    control_ = Rect("pop", canvas, {200, 40}, {0, 200});
    control_->AddComponent<eng::Image>();
    dropdown_ = control_->AddComponent<eng::Dropdown>();
    dropdown_->captionText = Rect("Label", control_, {200, 40})->AddComponent<eng::Text>();
    // The list opens below the control: 300 high, one 40-high item at its top.
    auto* templ = Rect("Template", control_, {200, 300}, {0, -170});
    templ->AddComponent<eng::Image>();
    auto* item = Rect("Item", templ, {200, 40}, {0, 130});
    item->AddComponent<eng::Image>();
    dropdown_->itemText = Rect("ItemLabel", item, {200, 40})->AddComponent<eng::Text>();
    dropdown_->itemText->text = "template";
    dropdown_->templ = templ->rectTransform();
    dropdown_->onValueChanged.AddListener([this](int v) { changes_.push_back(v); });
    pop_ = control_->AddComponent<KelPopList>();
    RunFrames(1);
  }
  static eng::GameObject* Rect(const std::string& name, eng::GameObject* parent, glm::vec2 size, glm::vec2 pos = {}) {
    auto* go = eng::GameObject::Create(name, parent->transform(), true);
    go->rectTransform()->SetSizeDelta(size);
    go->rectTransform()->SetAnchoredPosition(pos);
    return go;
  }
  // A tap at a point in design units (the canvas is 720 x 1280 at one pixel a unit).
  void Tap(glm::vec2 world) {
    const glm::vec2 screen = world + glm::vec2(360, 640);
    eng::Input::PushPointer({0, eng::PointerPhase::Down, screen});
    eng::Input::PushPointer({0, eng::PointerPhase::Up, screen});
    events_->Process();
    RunFrames(1);
  }

  eng::EventSystem* events_ = nullptr;
  eng::GameObject* control_ = nullptr;
  eng::Dropdown* dropdown_ = nullptr;
  KelPopList* pop_ = nullptr;
  std::vector<int> changes_;
};

TEST_F(KelPopListTest, FillsTheDropDownAndSelectsTheStartEntry) {
  pop_->SetDatas({"Easy", "Normal", "Hard"}, 2);
  EXPECT_TRUE(pop_->isInit);
  EXPECT_EQ(pop_->dropDown.get(), dropdown_);
  EXPECT_EQ(dropdown_->options, (Strings{"Easy", "Normal", "Hard"}));
  EXPECT_EQ(dropdown_->value(), 2);
  EXPECT_EQ(changes_, std::vector<int>{2});
  EXPECT_EQ(dropdown_->captionText->text, "Hard");
  EXPECT_EQ(dropdown_->itemText->text, "Easy");

  // The opened list has one row per string; tapping the second selects it.
  Tap({0, 200});
  ASSERT_TRUE(dropdown_->IsExpanded());
  auto rows = dropdown_->list()->GetComponentsInChildren<eng::Text>();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1]->text, "Normal");
  Tap({0, 200 - 170 + 130 - 40});
  EXPECT_EQ(dropdown_->value(), 1);
  EXPECT_EQ(dropdown_->captionText->text, "Normal");
}

TEST_F(KelPopListTest, NewDataReplacesTheOptionsAndKeepsTheStartInRange) {
  pop_->SetDatas({"a", "b", "c", "d", "e"}, 4);
  pop_->SetDatas({"x", "y"}, 7);
  EXPECT_EQ(dropdown_->options, (Strings{"x", "y"}));
  EXPECT_EQ(dropdown_->value(), 1);
  EXPECT_EQ(dropdown_->captionText->text, "y");
  EXPECT_EQ(dropdown_->itemText->text, "x");
}

TEST_F(KelPopListTest, AnEmptyListClearsTheOptionsOnly) {
  pop_->SetDatas({"a", "b"}, 1);
  changes_.clear();
  pop_->SetDatas({}, 0);
  EXPECT_TRUE(dropdown_->options.empty());
  EXPECT_EQ(dropdown_->captionText->text, "");
  EXPECT_EQ(dropdown_->itemText->text, "a");  // the template keeps its last text
  EXPECT_TRUE(changes_.empty());
}

TEST_F(KelPopListTest, WithoutADropDownNothingHappens) {
  auto* bare = eng::GameObject::Create("bare", control_->transform(), true)->AddComponent<KelPopList>();
  bare->SetDatas({"a"}, 0);
  EXPECT_TRUE(bare->isInit);
  EXPECT_FALSE(bare->dropDown);
  EXPECT_TRUE(dropdown_->options.empty());  // the parent's drop-down is not its own
}

}  // namespace

/*
 * Drives a dropdown through queued pointer input and through its setters, checking the open list,
 * the value, the caption and the announced changes. The fixture builds the control and its list
 * template by hand and records what the change listener receives. Tests fill in the options first,
 * then tap at world points worked out from the template's offsets, so changing a size or position
 * in the setup also moves the points to tap.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

class DropdownTest : public test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    MakeCanvas();
    es = eng::GameObject::Create("events")->AddComponent<eng::EventSystem>();
    auto* go = MakeRect("dropdown", canvas, {200, 40}, {0, 200});
    go->AddComponent<eng::Image>();
    dropdown = go->AddComponent<eng::Dropdown>();
    dropdown->captionText = MakeRect("Label", go, {200, 40})->AddComponent<eng::Text>();
    // The list template below the control: 300 high, one 40-high item at its top.
    auto* templ = MakeRect("Template", go, {200, 300}, {0, -170});
    templ->AddComponent<eng::Image>();
    auto* item = MakeRect("Item", templ, {200, 40}, {0, 130});
    item->AddComponent<eng::Image>();
    dropdown->itemText = MakeRect("ItemLabel", item, {200, 40})->AddComponent<eng::Text>();
    dropdown->templ = templ->rectTransform();
    dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    RunFrames(1);
  }
  // Down and Up are both queued before the one Process call, so a whole tap is handled in a single
  // pass; a frame then runs before the caller checks the result.
  void Tap(glm::vec2 world) {
    eng::Input::PushPointer({0, eng::PointerPhase::Down, ScreenOf(world)});
    eng::Input::PushPointer({0, eng::PointerPhase::Up, ScreenOf(world)});
    es->Process();
    RunFrames(1);
  }
  eng::EventSystem* es = nullptr;
  eng::Dropdown* dropdown = nullptr;
  std::vector<int> changes;
};

TEST_F(DropdownTest, OpensAListOfTheOptionsAndAClickSelects) {
  EXPECT_FALSE(dropdown->templ->gameObject()->activeSelf());
  dropdown->SetOptions({"Easy", "Normal", "Hard"});
  EXPECT_EQ(dropdown->captionText->text, "Easy");
  Tap({0, 200});
  ASSERT_TRUE(dropdown->IsExpanded());
  eng::GameObject* list = dropdown->list();
  auto texts = list->GetComponentsInChildren<eng::Text>();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1]->text, "Normal");
  // Rows stack down from the template's item, 40 apart.
  EXPECT_NEAR(texts[1]->transform()->position().y, 200 - 170 + 130 - 40, 1e-3);

  Tap({0, 200 - 170 + 130 - 40});
  EXPECT_EQ(dropdown->value(), 1);
  // A single entry also shows that SetOptions, which put up "Easy", announced nothing.
  EXPECT_EQ(changes, std::vector<int>{1});
  EXPECT_EQ(dropdown->captionText->text, "Normal");
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(eng::GameObject::Find("Dropdown List"), nullptr);

  // A tap beside the list closes it and changes nothing.
  Tap({0, 200});
  ASSERT_TRUE(dropdown->IsExpanded());
  // The template spans y from -120 to 180 and x from -100 to 100, so this point is well clear of
  // it.
  Tap({300, -500});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(DropdownTest, ValueIsClampedAndSilentWhenAskedToBe) {
  dropdown->SetOptions({"a", "b"});
  // Index 5 is past the two options and becomes 1, which is also the number the listener gets.
  dropdown->SetValue(5);
  EXPECT_EQ(dropdown->value(), 1);
  dropdown->SetValueWithoutNotify(0);
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(changes, std::vector<int>{1});
  EXPECT_EQ(dropdown->captionText->text, "a");
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->captionText->text, "");
}

}  // namespace

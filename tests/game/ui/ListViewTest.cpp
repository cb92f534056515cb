// List and grid views: pooling order, callbacks per clone and per record, selection, and the
// content sizes of KelGrid.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/list/KelGrid.h"
#include "game/ui/list/ListView.h"
#include "tests/support/EngineFixture.h"

namespace {

// Builds a 600 by 800 scroll view with a KelGrid of three 200-unit columns spaced by 20, so one
// cell step is 220 both ways. The template item sits inside the content, as the view looks for it
// there. The two callbacks count the clones made and note the order of displays, which lets the
// tests tell a reused item from a new one.
class ListViewTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Input::SetScreenSize(720, 1280);
    auto* canvas = eng::GameObject::Create("canvas", nullptr, true);
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::CanvasScaler>();
    root_ = eng::GameObject::Create("list", canvas->transform(), true);
    root_->rectTransform()->SetSizeDelta({600, 800});
    auto* sv = root_->AddComponent<eng::ScrollRect>();
    content_ = eng::GameObject::Create("content", root_->transform(), true);
    content_->rectTransform()->SetAnchors({0, 1}, {0, 1});
    content_->rectTransform()->SetPivot({0, 1});
    grid_ = content_->AddComponent<eng::GridLayoutGroup>();
    grid_->cellSize = {200, 200};
    grid_->spacing = {20, 20};
    kel_ = content_->AddComponent<KelGrid>();
    kel_->columnLimit = 3;
    sv->content = content_->rectTransform();
    auto* tpl = eng::GameObject::Create("item", content_->transform(), true);
    tpl->AddComponent<eng::Image>();
    auto* mark = eng::GameObject::Create("selected", tpl->transform(), true);
    auto* item = tpl->AddComponent<ListItem>();
    item->beSelected = mark;
    // The callbacks too are set while the root is inactive, so they are in place before the view
    // wakes at SetActive(true).
    root_->SetActive(false);  // as a template: references in place before Awake
    view_ = root_->AddComponent<ListView>();
    view_->OnInitItemEvent = [this](ListItem* it) {
      ++inits_;
      it->AddCustomObj("self", it->gameObject());
    };
    // The pointer form of any_cast gives null for another type, so these tests must feed int
    // records. In the recycled form the int is the entry's index. The index is looked up during
    // the callback to show that the item can already be found at that moment.
    view_->OnDisplayItemEvent = [this](ListItem* it, const std::any& d) {
      displays_.push_back(*std::any_cast<int>(&d));
      indexAtDisplay_.push_back(view_->GetItemIndex(it));
    };
    root_->SetActive(true);
    eng::GameObject::Create("events")->AddComponent<eng::EventSystem>();
  }
  // Records are ten times their index, so a test that mixed up a record and its position would
  // fail: Range(3) is 0, 10, 20.
  std::vector<int> Range(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i * 10);
    return v;
  }
  // Raw pointers copied out of the view, so the order before a SetData can be compared with the
  // order after it.
  std::vector<ListItem*> Items() const {
    std::vector<ListItem*> out;
    for (const auto& r : view_->items) out.push_back(r.get());
    return out;
  }

  eng::GameObject* root_ = nullptr;
  eng::GameObject* content_ = nullptr;
  eng::GridLayoutGroup* grid_ = nullptr;
  KelGrid* kel_ = nullptr;
  ListView* view_ = nullptr;
  int inits_ = 0;
  std::vector<int> displays_;
  std::vector<int> indexAtDisplay_;
};

TEST_F(ListViewTest, CreationFindsItsPartsAndHidesTheTemplate) {
  EXPECT_EQ(view_->grid.get(), grid_);
  EXPECT_EQ(view_->kelGrid.get(), kel_);
  ASSERT_TRUE(view_->itemSources);
  EXPECT_FALSE(view_->itemSources->gameObject()->activeSelf());
  EXPECT_EQ(view_->itemParent.get(), content_->transform());
  EXPECT_EQ(view_->curIndex, -1);
}

TEST_F(ListViewTest, ASecondSetDataReusesTheClonesInTheirOldPlaces) {
  view_->SetData(Range(5));
  EXPECT_EQ(inits_, 5);
  EXPECT_EQ(displays_, (std::vector<int>{0, 10, 20, 30, 40}));
  // Each item is in the list before it is displayed.
  EXPECT_EQ(indexAtDisplay_, (std::vector<int>{0, 1, 2, 3, 4}));
  // The second SetData parks these five and takes them out again in the same order. The clone
  // count therefore stays at 5 and each pointer returns to its old index.
  const auto first = Items();
  displays_.clear();
  view_->SetData(Range(5));
  EXPECT_EQ(inits_, 5);
  EXPECT_EQ(displays_.size(), 5u);
  EXPECT_EQ(Items(), first);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(*first[static_cast<std::size_t>(i)]->GetData<int>(), i * 10);
}

TEST_F(ListViewTest, ShrinkingParksTheRestAndGrowingReusesThemAll) {
  view_->SetData(Range(5));
  const auto five = Items();
  // All five are parked in order and the first three taken out again, which leaves items 3 and 4
  // waiting in the pool.
  view_->SetData(Range(3));
  ASSERT_EQ(view_->items.size(), 3u);
  EXPECT_EQ(view_->pools.size(), 2u);
  for (int i = 3; i < 5; ++i) EXPECT_FALSE(five[static_cast<std::size_t>(i)]->gameObject()->activeSelf());
  EXPECT_EQ(Items(), std::vector<ListItem*>(five.begin(), five.begin() + 3));
  view_->SetData(Range(5));
  EXPECT_EQ(inits_, 5);
  // First parked, first reused: the two parked by the shrink come first, then the three parked now.
  const auto again = Items();
  EXPECT_EQ(again, (std::vector<ListItem*>{five[3], five[4], five[0], five[1], five[2]}));
  // Drawing order follows the list order.
  for (int i = 1; i < 5; ++i)
    EXPECT_LT(again[static_cast<std::size_t>(i - 1)]->transform()->GetSiblingIndex(),
              again[static_cast<std::size_t>(i)]->transform()->GetSiblingIndex());
}

TEST_F(ListViewTest, AnEmptyListHidesEverythingAndKeepsOneLine) {
  view_->SetData(Range(4));
  view_->SetData(std::vector<int>{});
  for (const auto& p : view_->pools) EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_TRUE(view_->items.empty());
  // Three columns of 220 make 660, and the height never drops below one line of 220, even with no
  // records.
  EXPECT_EQ(content_->rectTransform()->size(), glm::vec2(660, 220));
}

TEST_F(ListViewTest, ClickingAnItemSelectsItAndReportsItsIndex) {
  view_->SetData(Range(5));
  std::vector<int> clicks;
  view_->OnClickEvent = [&](int i) { clicks.push_back(i); };
  // Pressed directly on the item's button, so no pointer event or raycast is involved. Item 2 must
  // be the only one left with its mark showing.
  view_->items[2]->clickObj->Press();
  EXPECT_EQ(clicks, std::vector<int>{2});
  EXPECT_EQ(view_->curIndex, 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(view_->items[static_cast<std::size_t>(i)]->beSelected->activeSelf(), i == 2);
  // The selection survives new data.
  view_->SetData(Range(4));
  // Index 2 still exists among the four new records, and SetData leaves curIndex as it was.
  EXPECT_EQ(view_->curIndex, 2);
}

// A lookup by index gives null on both sides of the range: with two records, -1 and 2 are the
// nearest misses. A lookup by item gives -1 for null and also for the template, which is never
// part of the list.
TEST_F(ListViewTest, LookupsOutOfRangeGiveNone) {
  view_->SetData(Range(2));
  EXPECT_EQ(view_->GetListItem(-1), nullptr);
  EXPECT_EQ(view_->GetListItem(2), nullptr);
  EXPECT_EQ(view_->GetItemIndex(nullptr), -1);
  EXPECT_EQ(view_->GetItemIndex(view_->itemSources.get()), -1);
}

// The "self" slot is filled by the init callback in SetUp. Asking for it as another type gives
// null just as a missing name does, so a caller can't tell the two apart. GetData behaves the
// same: the record is an int, so asking for a string gives null.
TEST_F(ListViewTest, CustomSlotsAreTyped) {
  view_->SetData(Range(1));
  ListItem* item = view_->GetListItem(0);
  EXPECT_EQ(item->GetCustomObj<eng::GameObject>("self"), item->gameObject());
  EXPECT_EQ(item->GetCustomObj<eng::Text>("self"), nullptr);
  EXPECT_EQ(item->GetCustomObj<eng::GameObject>("none"), nullptr);
  EXPECT_EQ(item->GetData<std::string>(), nullptr);
  item->RemoveCustomObj("self");
  EXPECT_EQ(item->GetCustomObj<eng::GameObject>("self"), nullptr);
}

TEST_F(ListViewTest, HundredsOfItemsCloneOnce) {
  view_->SetData(Range(300));
  view_->SetData(Range(300));
  EXPECT_EQ(inits_, 300);
  // 300 records in three columns make 100 lines of 220. The clone count above stays at 300 after
  // the second call, since every item comes back from the pool.
  EXPECT_EQ(content_->rectTransform()->size(), glm::vec2(660, 220 * 100));
}

// The recycled form: a count of entries, cells only for the lines in view (the 800-unit view holds
// four 220-unit lines; one more either side makes six lines of three).
class RecycledListTest : public ListViewTest {
 protected:
  // A missing cell fails the test without ending it, and the returned (-1, -1) can't match a real
  // cell, whose centre is at least 100 from the left edge. This keeps the null item from being
  // used.
  glm::vec2 At(int entry) const {
    ListItem* item = view_->GetListItem(entry);
    EXPECT_NE(item, nullptr) << "no cell shows entry " << entry;
    return item ? item->gameObject()->rectTransform()->anchoredPosition() : glm::vec2(-1);
  }
  // The content hangs from its top-left corner, so a positive y moves it up and brings later lines
  // into view. RefreshWindow is called by hand, so the result can be checked without running a
  // frame.
  void ScrollContentTo(float y) {
    content_->rectTransform()->SetAnchoredPosition({0, y});
    view_->RefreshWindow();
  }
};

TEST_F(RecycledListTest, TenThousandEntriesMakeOnlyTheCellsOfTheLinesInView) {
  // 10000 entries in three columns need 3334 lines, the last holding a single entry. Only six
  // lines of three get cells, hence 18 clones.
  view_->SetCount(10000);
  EXPECT_EQ(view_->Count(), 10000);
  EXPECT_EQ(static_cast<int>(view_->items.size()), 18);
  EXPECT_EQ(inits_, 18);
  std::vector<int> first(18);
  std::iota(first.begin(), first.end(), 0);
  EXPECT_EQ(displays_, first) << "each cell is handed its entry's index";
  EXPECT_EQ(indexAtDisplay_, displays_) << "a cell knows its entry when it is displayed";
  // The scroll range covers every line, as the grid would size it.
  EXPECT_EQ(content_->rectTransform()->size(), glm::vec2(660, 220 * 3334));
  // Cells stand where the grid puts them: row-major from the top-left, centred in their cell.
  EXPECT_EQ(At(0), glm::vec2(100, -100));
  EXPECT_EQ(At(4), glm::vec2(320, -320));
  // The six lines hold entries 0 to 17, so 18 is the first entry without a cell.
  EXPECT_EQ(view_->GetListItem(18), nullptr);
}

TEST_F(RecycledListTest, ScrollingReShowsOnlyTheCellsOfTheLinesComingIn) {
  view_->SetCount(10000);
  displays_.clear();
  ScrollContentTo(440);  // two lines down: the first line kept is line 1
  EXPECT_EQ(displays_, (std::vector<int>{18, 19, 20}));
  EXPECT_EQ(view_->GetListItem(0), nullptr);
  EXPECT_EQ(At(19), glm::vec2(320, -(6 * 220 + 100)));
  displays_.clear();
  ScrollContentTo(440);  // no move, no work
  EXPECT_TRUE(displays_.empty());
  EXPECT_EQ(inits_, 18);
}

TEST_F(RecycledListTest, ScrollToIndexBringsTheEntryInAndClicksReportEntries) {
  int clicked = -1;
  view_->OnClickEvent = [&](int i) { clicked = i; };
  view_->SetCount(10000);
  // Entry 9999 is 3333 * 3 + 0, the lone entry of the last line in column 0. Jumping there reuses
  // the 18 cells and clones nothing.
  view_->ScrollToIndex(9999);
  ListItem* last = view_->GetListItem(9999);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(At(9999), glm::vec2(100, -(3333 * 220 + 100)));
  EXPECT_EQ(static_cast<int>(view_->items.size()), 18);
  EXPECT_EQ(inits_, 18);
  // The click reports the entry, 9999, and not the cell's place among the 18, which callers
  // couldn't map back to their data.
  view_->ClickItem(last);
  EXPECT_EQ(clicked, 9999);
  EXPECT_TRUE(last->beSelected->activeSelf());
  for (const auto& ref : view_->items)
    if (ref.get() != last) {
      EXPECT_FALSE(ref->beSelected->activeSelf());
    }
  // An entry in view already keeps the list where it is.
  const glm::vec2 before = content_->rectTransform()->anchoredPosition();
  view_->ScrollToIndex(9998);
  EXPECT_EQ(content_->rectTransform()->anchoredPosition(), before);
  // Out of range: nothing moves.
  view_->ScrollToIndex(10000);
  view_->ScrollToIndex(-1);
  EXPECT_EQ(content_->rectTransform()->anchoredPosition(), before);
}

TEST_F(RecycledListTest, FewerEntriesThanCellsAndAColumnCountSetByTheLayout) {
  view_->SetCount(5);
  EXPECT_EQ(static_cast<int>(view_->items.size()), 5);
  EXPECT_EQ(content_->rectTransform()->size(), glm::vec2(660, 440));
  kel_->columnLimit = 2;  // a narrower layout, taken up without a new count
  view_->RefreshWindow();
  EXPECT_EQ(At(2), glm::vec2(100, -320));
  EXPECT_EQ(At(3), glm::vec2(320, -320));
  EXPECT_EQ(content_->rectTransform()->size(), glm::vec2(440, 660));
  // A count of zero empties the list, so even entries that had cells a moment ago are no longer
  // found.
  view_->SetCount(0);
  EXPECT_TRUE(view_->items.empty());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(view_->GetListItem(i), nullptr);
}

// One layout and the content size expected for it. With rowsFirst the columns limit counts cells
// across and lines are added downwards; without it the two axes swap.
struct GridCase {
  int count;
  int columns;
  bool rowsFirst;
  glm::vec2 want;
};

class KelGridTest : public test::EngineTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(KelGridTest, GridContentFitsTheLines) {
  const GridCase c = GetParam();
  auto* go = eng::GameObject::Create("content", nullptr, true);
  auto* g = go->AddComponent<eng::GridLayoutGroup>();
  g->cellSize = {200, 200};
  g->spacing = {20, 20};
  g->startAxis = c.rowsFirst ? eng::GridLayoutGroup::Axis::Horizontal : eng::GridLayoutGroup::Axis::Vertical;
  auto* k = go->AddComponent<KelGrid>();
  k->columnLimit = c.columns;
  k->Refresh(g, c.count);
  EXPECT_FLOAT_EQ(k->cellWidth, 220);
  EXPECT_FLOAT_EQ(k->cellHeight, 220);
  EXPECT_EQ(go->rectTransform()->size(), c.want);
}

// Ten cells at four a line need three lines: 4 * 220 = 880 by 3 * 220 = 660, and the vertical case
// gives the same two numbers swapped. Counts 4 and 5 stand on either side of a full line, and 0
// still gets one line.
INSTANTIATE_TEST_SUITE_P(Cases, KelGridTest,
                         ::testing::Values(GridCase{10, 4, true, {880, 660}}, GridCase{0, 4, true, {880, 220}},
                                           GridCase{1, 4, true, {880, 220}}, GridCase{4, 4, true, {880, 220}},
                                           GridCase{5, 4, true, {880, 440}}, GridCase{10, 4, false, {660, 880}}));

// This test uses no fixture, so it runs the suite set-up itself and keeps its own engine alive for
// the objects it makes.
TEST(KelGridListTest, ListsStepByOneItemPlusSpacing) {
  test::EngineTest::SetUpTestSuite();
  eng::Engine engine;
  auto* go = eng::GameObject::Create("content", nullptr, true);
  go->rectTransform()->SetSizeDelta({50, 70});
  auto* h = go->AddComponent<eng::HorizontalLayoutGroup>();
  h->spacing = 10;
  h->childControlWidth = h->childControlHeight = false;
  for (int i = 0; i < 3; ++i)
    eng::GameObject::Create("i", go->transform(), true)->rectTransform()->SetSizeDelta({100, 40});
  auto* k = go->AddComponent<KelGrid>();
  // No frame runs here, so the layout is measured by hand before Refresh uses it.
  h->CalculateLayoutInputHorizontal();
  k->Refresh(h, 3);
  EXPECT_FLOAT_EQ(k->cellWidth, 110);
  // Three items of 100 with two gaps of 10 make 320. Unlike a grid, whose size counts a gap after
  // the last cell too, a list ends at its last item.
  EXPECT_EQ(go->rectTransform()->size(), glm::vec2(320, 70));  // height unchanged
  // Without a layout group the size stays as the last Refresh left it.
  k->Refresh(nullptr, 3);
  EXPECT_EQ(go->rectTransform()->size(), glm::vec2(320, 70));
}

}  // namespace

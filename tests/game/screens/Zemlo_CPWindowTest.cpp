// The level select as the player meets it: one cell per level of the shipped catalogue, each
// showing passed / new / locked from the stored progress, taps that open only open levels, and the
// close button and the back key sliding back to the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/Font.h"
#include "engine/assets/Sprite.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/puzzle/LevelPacks.h"
#include "game/puzzle/LvlNamesList.h"
#include "game/puzzle/ModelManager.h"
#include "game/screens/Zemlo_CPWindow.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/screens/Zemlo_MainWindow.h"
#include "game/services/LanguageManager.h"
#include "tests/game/screens/Zemlo_MainWindowFixture.h"
#include "game/ui/window/WindowManager.h"

namespace {

using CellState = Zemlo_CPWindow::CellState;

class CPWindowTest : public test::MenuTest {
 protected:
  int Levels() const { return static_cast<int>(ModelManager::inst().cps.size()); }
  // The list keeps cells only for the lines in view: the level's line is brought in first.
  ListItem* Item(int i) const {
    cp_->sv->ScrollToIndex(i);
    ListItem* item = cp_->sv->GetListItem(i);
    EXPECT_NE(item, nullptr) << "no cell shows level " << i;
    return item;
  }
  bool Shows(int i, const char* marker) const {
    eng::GameObject* m = Item(i)->gameObject()->FindChild(marker);
    return m != nullptr && m->activeSelf();
  }
  std::string Sprite(int i) const {
    eng::Image* bg = Item(i)->gameObject()->GetComponent<eng::Image>();
    return bg && bg->sprite ? bg->sprite->path() : "";
  }
  std::string Name(int i) const { return Item(i)->GetCustomObj<eng::Text>("txt")->text; }
  // What the player sees of cell i, read from its objects: a locked cell's art carries its lock, and
  // no cell shows a second lock on its corner.
  CellState Seen(int i) const {
    const bool isNew = Shows(i, "new"), locked = Sprite(i).find("cell_locked") != std::string::npos;
    EXPECT_FALSE(Shows(i, "lock")) << "cell " << i << " shows a second lock";
    EXPECT_FALSE(isNew && locked) << "cell " << i << " is new and locked";
    if (isNew) return CellState::New;
    return locked ? CellState::Locked : CellState::Passed;
  }
  // Starts with `passed` levels stored as passed and opens the level select.
  void StartWithPassed(int passed) {
    Start([&] {
      if (passed > 0) StorePassed(passed, passed);
    });
    cp_ = OpenLevelSelect();
    ASSERT_NE(cp_, nullptr);
    ASSERT_EQ(Top(), "Zemlo_CPWindow");
  }
  // A text of pack i's tab.
  std::string PackText(int i, const char* child) const {
    eng::GameObject* tab = cp_->packs_item->transform()->parent()->gameObject()->FindChild("pack" + std::to_string(i));
    if (tab == nullptr || tab->FindChild(child) == nullptr) return "<no tab>";
    return tab->FindChild(child)->GetComponent<eng::Text>()->text;
  }
  Zemlo_CPWindow* cp_ = nullptr;
};

TEST_F(CPWindowTest, ListsEveryLevelWithItsNameInCatalogueOrder) {
  StartWithPassed(0);
  ASSERT_GT(Levels(), 200);
  // Cells for the lines in view and one line either side, never one per level.
  const int cells = static_cast<int>(cp_->sv->items.size());
  const float viewH = cp_->sv->gameObject()->rectTransform()->rect().height;
  const int linesInView = static_cast<int>(std::ceil(viewH / cp_->gird->cellHeight));
  EXPECT_GE(cells, linesInView * cp_->gird->columnLimit);
  EXPECT_LE(cells, (linesInView + 2) * cp_->gird->columnLimit);
  const bool cn = LanguageManager::inst().languageType() == LanguageManager::LanguageType::CN;
  for (int i : {0, 1, 9, 99, Levels() - 1}) {
    EXPECT_EQ(cp_->sv->GetItemIndex(Item(i)), i);
    const LvlNames* row = LvlNamesList::inst().Get(i);
    EXPECT_EQ(Name(i), cn ? row->cn : row->en) << i;
  }
  // The scroll range reaches past the last row: the content is as tall as the rows of the grid and
  // the padding above and below them.
  const int lines = (Levels() - 1) / cp_->gird->columns() + 1;
  const auto* content = cp_->gird->gameObject()->rectTransform();
  const auto* grid = cp_->gird->gameObject()->GetComponent<eng::GridLayoutGroup>();
  ASSERT_NE(grid, nullptr);
  EXPECT_GT(grid->padding.bottom, 0);
  EXPECT_FLOAT_EQ(content->sizeDelta().y,
                  cp_->gird->cellHeight * static_cast<float>(lines) + static_cast<float>(grid->padding.vertical()));
}

// Best fit per cell drew short names larger than long ones, and three-digit names filled the cell
// from edge to edge: every open cell's name has one size, every locked cell's another, and the
// widest name keeps a margin inside its box.
TEST_F(CPWindowTest, NamesShareOneSizeAndKeepClearOfTheCellEdges) {
  StartWithPassed(120);
  std::set<int> open, locked;
  for (int i = 0; i < Levels(); ++i) {
    const eng::Text* txt = Item(i)->GetCustomObj<eng::Text>("txt");
    ASSERT_NE(txt, nullptr);
    (Seen(i) == CellState::Locked ? locked : open).insert(txt->fontSize);
    const float width = static_cast<float>(txt->usedFont()->Measure(txt->text, txt->fontSize));
    EXPECT_LE(width, txt->gameObject()->rectTransform()->rect().width - 16.f) << i << ": " << txt->text;
  }
  EXPECT_EQ(open.size(), 1u);
  EXPECT_EQ(locked.size(), 1u);
}

struct ProgressCase {
  int passed;  // levels 0..passed-1 stored as passed; -1: every level
};
constexpr int kMorePassedThanLevels = 5000;

class CPWindowProgressTest : public CPWindowTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(CPWindowProgressTest, CellsFollowTheStoredProgress) {
  int passed = GetParam().passed;
  Start([&] {
    // The catalogue is loaded by the start-up; its size is fixed by the shipped resource.
    // -1 stores more passed flags than there are levels: everything is passed.
    if (passed < 0)
      StorePassed(kMorePassedThanLevels, kMorePassedThanLevels);
    else if (passed > 0)
      StorePassed(passed, passed);
  });
  if (passed < 0) {
    ASSERT_LT(Levels(), kMorePassedThanLevels);
    passed = Levels();
  }
  cp_ = OpenLevelSelect();
  ASSERT_NE(cp_, nullptr);
  const int newCp = passed >= Levels() ? -1 : passed;
  EXPECT_EQ(cp_->newCp, newCp);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < Levels(); ++i) {
    const CellState want = i < passed ? CellState::Passed : (i == passed ? CellState::New : CellState::Locked);
    ASSERT_EQ(Seen(i), want) << "level " << i << " with " << passed << " passed";
    const char* sprite = want == CellState::Passed ? "cell_passed"
                         : want == CellState::New  ? "cell_new"
                                                   : "cell_locked";
    ASSERT_NE(Sprite(i).find(sprite), std::string::npos) << i << ": " << Sprite(i);
    ++seen[static_cast<int>(want)];
  }
  EXPECT_EQ(seen[static_cast<int>(CellState::New)], newCp < 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Progress, CPWindowProgressTest,
                         ::testing::Values(ProgressCase{0}, ProgressCase{7}, ProgressCase{200}, ProgressCase{-1}));

TEST_F(CPWindowTest, ALockedCellDoesNothing) {
  StartWithPassed(3);
  log_->Clear();
  Tap(Item(5));
  RunSeconds(0.5);
  EXPECT_EQ(Top(), "Zemlo_CPWindow");
  EXPECT_TRUE(cp_->isShowing);
  EXPECT_FALSE(log_->Has(eng::LogType::Info, "5"));
  EXPECT_FALSE(WindowManager::inst().IsWindowShowing<Zemlo_GameWindow>());
  EXPECT_EQ(ModelManager::inst().GetNewCp(), 3);
}

struct OpenCase {
  int passed;
  int tap;
  bool wantHelp;
};

class CPWindowOpenTest : public CPWindowTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(CPWindowOpenTest, AnOpenCellOpensThePuzzleOverTheMenu) {
  const OpenCase c = GetParam();
  StartWithPassed(c.passed);
  log_->Clear();
  Tap(Item(c.tap));
  RunSeconds(0.5);
  EXPECT_TRUE(log_->Has(eng::LogType::Info, std::to_string(c.tap)));
  EXPECT_TRUE(log_->Errors().empty()) << "a level opened is no error";
  EXPECT_EQ(Top(), "Zemlo_GameWindow");
  EXPECT_FALSE(cp_->isShowing);
  ASSERT_EQ(WindowManager::inst().WindowCount(), 2);
  EXPECT_EQ(WindowManager::inst().GetWindow(0), menu_);
  Zemlo_GameWindow* game = Zemlo_GameWindow::inst();
  EXPECT_EQ(game->curCpIndex, c.tap);
  EXPECT_EQ(game->isHelp, c.wantHelp);
  EXPECT_FALSE(game->isHelpExit);
}

INSTANTIATE_TEST_SUITE_P(Open, CPWindowOpenTest,
                         ::testing::Values(OpenCase{0, 0, true},  // a fresh install plays the first level with the hint
                                           OpenCase{4, 4, false},    // the new level
                                           OpenCase{4, 1, false}));  // a passed level again

TEST_F(CPWindowTest, CloseAndBackSlideBackToTheMenu) {
  StartWithPassed(0);
  Back();
  RunSeconds(0.6);
  EXPECT_EQ(Top(), "Zemlo_MainWindow");
  EXPECT_FALSE(cp_->isShowing);

  cp_ = OpenLevelSelect();
  Tap(cp_->btn_close.get());
  RunSeconds(0.6);
  EXPECT_EQ(Top(), "Zemlo_MainWindow");
  EXPECT_EQ(WindowManager::inst().WindowCount(), 1);
}

TEST_F(CPWindowTest, ComingBackAfterAPassMovesTheNewMarker) {
  StartWithPassed(2);
  EXPECT_EQ(Seen(2), CellState::New);
  Back();
  RunSeconds(0.6);
  ModelManager::inst().PassCp(2);
  cp_ = OpenLevelSelect();
  EXPECT_EQ(Seen(2), CellState::Passed);
  EXPECT_EQ(Seen(3), CellState::New);
  EXPECT_EQ(Seen(4), CellState::Locked);
  // The same clones come back for the same levels: nothing new was made.
  EXPECT_TRUE(cp_->sv->pools.empty());
}

TEST_F(CPWindowTest, DraggingScrollsDownToTheLastLevel) {
  StartWithPassed(0);
  eng::RectTransform* view = cp_->sv->gameObject()->rectTransform();
  eng::Canvas* canvas = eng::Canvas::RootOf(view->gameObject());
  auto screenY = [&](eng::Transform* t) { return canvas->WorldToScreenPoint(t->position()).y; };
  const float viewBottom = canvas->WorldToScreenPoint(view->GetWorldCorners()[0]).y;
  // The last level is far below the view: no cell shows it yet.
  ASSERT_EQ(cp_->sv->GetListItem(Levels() - 1), nullptr);
  // Flick upwards until the last row comes into view (a long catalogue takes many flicks).
  for (int flick = 0; flick < 1000 && cp_->sv->GetListItem(Levels() - 1) == nullptr; ++flick) {
    const glm::vec2 from{360, 300}, to{360, 1000};
    eng::Input::PushPointer({0, eng::PointerPhase::Down, from});
    RunFrames(1);
    for (int k = 1; k <= 4; ++k) {
      eng::Input::PushPointer({0, eng::PointerPhase::Move, from + (to - from) * (static_cast<float>(k) / 4.f)});
      RunFrames(1);
    }
    eng::Input::PushPointer({0, eng::PointerPhase::Up, to});
    RunFrames(1);
  }
  RunSeconds(2);
  ListItem* last = cp_->sv->GetListItem(Levels() - 1);
  ASSERT_NE(last, nullptr) << "the last row never came into view";
  EXPECT_GT(screenY(last->transform()), viewBottom) << "the last row is still below the view";
  EXPECT_EQ(Top(), "Zemlo_CPWindow");  // a drag is never a tap on a cell
}

TEST_F(CPWindowTest, OpensScrolledSoThatTheNextLevelIsInView) {
  StartWithPassed(150);
  ASSERT_EQ(cp_->newCp, 150);
  // No scrolling by the test: the cell is there as the screen opened.
  ListItem* cell = cp_->sv->GetListItem(150);
  ASSERT_NE(cell, nullptr) << "the new level has no cell in view";
  EXPECT_TRUE(Shows(150, "new"));
  eng::Canvas* canvas = eng::Canvas::RootOf(cell->gameObject());
  const auto corners = cp_->sv->gameObject()->rectTransform()->GetWorldCorners();
  const float bottom = canvas->WorldToScreenPoint(corners[0]).y;
  const float top = canvas->WorldToScreenPoint(corners[1]).y;
  const float y = canvas->WorldToScreenPoint(cell->transform()->position()).y;
  EXPECT_GT(y, bottom);
  EXPECT_LT(y, top);
  EXPECT_EQ(cp_->sv->GetListItem(0), nullptr) << "the list moved away from the top";
}

TEST_F(CPWindowTest, PassedCellsShowTheirBestStarsAndTheBarTheTotal) {
  Start([&] {
    StorePassed(4, 4);
    engine().store().SetString("Zemlo_stars", "3|1|0|2|");
  });
  cp_ = OpenLevelSelect();
  ASSERT_NE(cp_, nullptr);
  const int want[] = {3, 1, 0, 2};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Shows(i, "stars"));
    EXPECT_NE(Sprite(i).find("cell_passed_plain"), std::string::npos) << "the tile's own stars would show";
    for (int k = 0; k < 3; ++k) {
      auto* star =
          Item(i)->gameObject()->FindChild("stars")->FindChild("s" + std::to_string(k))->GetComponent<eng::Image>();
      ASSERT_TRUE(star && star->sprite);
      EXPECT_EQ(star->sprite->path(), k < want[i] ? "Sprite/icon/star" : "Sprite/icon/star_empty") << "star " << k;
    }
  }
  EXPECT_FALSE(Shows(4, "stars")) << "the new level has no stars yet";
  EXPECT_FALSE(Shows(5, "stars"));
  // The total against three stars a level, and the first pack's own.
  eng::GameObject* total = cp_->gameObject()->FindChild("stars_total")->FindChild("Text");
  EXPECT_EQ(total->GetComponent<eng::Text>()->text, "6 / " + LevelPacks::Thousands(3 * Levels()));
  ASSERT_FALSE(cp_->packs().empty());
  EXPECT_EQ(PackText(0, "stars"), "6 / " + std::to_string(3 * cp_->packs()[0].count));
  ASSERT_GT(cp_->packs().size(), 1u);
  EXPECT_EQ(PackText(1, "stars"), "0 / " + std::to_string(3 * cp_->packs()[1].count));
}

// The strip has a tab for each pack of the catalogue; the one lit follows the grid as the player
// scrolls it, and comes into the strip's view.
TEST_F(CPWindowTest, TheLitTabFollowsThePackInViewAsTheGridScrolls) {
  StartWithPassed(0);
  const auto& packs = cp_->packs();
  ASSERT_GT(packs.size(), 3u);
  EXPECT_EQ(packs.back().end(), Levels());
  EXPECT_EQ(cp_->currentPack(), 0);
  for (const int level : {Levels() / 2, Levels() - 1, 0}) {
    SCOPED_TRACE(level);
    cp_->sv->ScrollToIndex(level);
    RunFrames(2);
    const int pack = LevelPacks::PackOf(packs, cp_->sv->IndexInView(0.5f));
    EXPECT_EQ(cp_->currentPack(), pack);
    // The lit tab lies inside the strip's view.
    eng::GameObject* tab = cp_->packs_item->transform()->parent()->gameObject()->FindChild("pack" + std::to_string(pack));
    ASSERT_NE(tab, nullptr);
    eng::Canvas* canvas = eng::Canvas::RootOf(tab);
    const auto view = cp_->packs_sv->viewRect()->GetWorldCorners();
    const float x = canvas->WorldToScreenPoint(tab->transform()->position()).x;
    EXPECT_GT(x, canvas->WorldToScreenPoint(view[0]).x);
    EXPECT_LT(x, canvas->WorldToScreenPoint(view[2]).x);
  }
  EXPECT_EQ(cp_->currentPack(), 0);
  // A tap on a tab: its pack's first level on the top line, the tab lit.
  const int last = static_cast<int>(packs.size()) - 1;
  cp_->JumpToPack(last);
  RunFrames(2);
  EXPECT_EQ(cp_->currentPack(), last) << "the last pack is lit although the grid stops short of it";
  EXPECT_NE(cp_->sv->GetListItem(packs[static_cast<std::size_t>(last)].first), nullptr);
}

// A finger drags the strip sideways to the far packs; their tabs come in and a tap on one jumps.
TEST_F(CPWindowTest, DraggingTheStripBringsInTheFarPacks) {
  StartWithPassed(0);
  const int packs = static_cast<int>(cp_->packs().size());
  ASSERT_GT(packs, 6);
  eng::GameObject* list = cp_->packs_item->transform()->parent()->gameObject();
  const std::string far = "pack" + std::to_string(packs - 1);
  ASSERT_TRUE(list->FindChild(far) == nullptr || !list->FindChild(far)->activeSelf()) << "the last tab shows at once";
  eng::Canvas* canvas = eng::Canvas::RootOf(list);
  const auto view = cp_->packs_sv->viewRect()->GetWorldCorners();
  const float y = (canvas->WorldToScreenPoint(view[0]).y + canvas->WorldToScreenPoint(view[1]).y) / 2;
  for (int stroke = 0; stroke < 20 && (list->FindChild(far) == nullptr || !list->FindChild(far)->activeSelf()); ++stroke) {
    const glm::vec2 from{650, y}, to{70, y};
    eng::Input::PushPointer({0, eng::PointerPhase::Down, from});
    RunFrames(1);
    for (int k = 1; k <= 6; ++k) {
      eng::Input::PushPointer({0, eng::PointerPhase::Move, from + (to - from) * (static_cast<float>(k) / 6.f)});
      RunFrames(1);
    }
    eng::Input::PushPointer({0, eng::PointerPhase::Up, to});
    RunSeconds(0.5);
  }
  eng::GameObject* tab = list->FindChild(far);
  ASSERT_TRUE(tab != nullptr && tab->activeSelf()) << "the last pack's tab never came into the strip";
  EXPECT_EQ(cp_->currentPack(), 0) << "dragging the strip is no tap";
  EXPECT_EQ(PackText(packs - 1, "name").empty(), false);
  Tap(tab);
  RunFrames(2);
  EXPECT_EQ(cp_->currentPack(), packs - 1);
  EXPECT_NE(cp_->sv->GetListItem(cp_->packs().back().first), nullptr);
  EXPECT_EQ(Top(), "Zemlo_CPWindow");
}

// With every level passed there is no next level: the screen opens at the first one short of
// three stars.
TEST_F(CPWindowTest, WithEveryLevelPassedItOpensAtTheFirstLevelShortOfThreeStars) {
  Start([&] {
    StorePassed(kMorePassedThanLevels, kMorePassedThanLevels);
    std::string stars;
    for (int i = 0; i < 300; ++i) stars += "3|";
    engine().store().SetString("Zemlo_stars", stars + "2|");
  });
  cp_ = OpenLevelSelect();
  ASSERT_NE(cp_, nullptr);
  ASSERT_EQ(cp_->newCp, -1);
  EXPECT_EQ(Zemlo_CPWindow::NextLevel(), 300);
  EXPECT_NE(cp_->sv->GetListItem(300), nullptr) << "level 301 is not in view";
  EXPECT_EQ(cp_->sv->GetListItem(0), nullptr);
  EXPECT_EQ(cp_->currentPack(), LevelPacks::PackOf(cp_->packs(), 300));
}

struct NameCase {
  LanguageManager::LanguageType lang;
  std::string first;
};

class CPWindowNameTest : public CPWindowTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CPWindowNameTest, NamesComeFromTheChineseColumnOnlyInSimplifiedChinese) {
  StartWithPassed(0);
  Back();
  RunSeconds(0.6);
  LanguageManager::inst().languageType(GetParam().lang);
  cp_ = OpenLevelSelect();
  EXPECT_EQ(Name(0), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(Languages, CPWindowNameTest,
                         ::testing::Values(NameCase{LanguageManager::LanguageType::CN, "第1关"},
                                           NameCase{LanguageManager::LanguageType::EN, "Level 1"},
                                           NameCase{LanguageManager::LanguageType::HANT, "Level 1"}));

TEST(CPWindowStateTest, StateOfFollowsTheNewLevel) {
  EXPECT_EQ(Zemlo_CPWindow::StateOf(0, 0), CellState::New);
  EXPECT_EQ(Zemlo_CPWindow::StateOf(1, 0), CellState::Locked);
  EXPECT_EQ(Zemlo_CPWindow::StateOf(4, 5), CellState::Passed);
  EXPECT_EQ(Zemlo_CPWindow::StateOf(300, -1), CellState::Passed);
}

}  // namespace

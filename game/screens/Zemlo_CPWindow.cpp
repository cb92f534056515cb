/*
 * Fills the level grid and the strip of pack tabs from the catalogue and the player's progress,
 * and opens the puzzle screen on a tapped level. DoInit binds the parts and hooks the list's
 * callbacks; DoShow then reads newCp and the stars, builds the packs, sizes the grid, scrolls it
 * and lights a tab, in that order because the later steps use what the earlier ones set. While the
 * screen shows, LateUpdate compares remembered widths and scroll positions with the present ones
 * and redoes just the part that moved. Grid cells and tab slots are both reused, so their look is
 * written again when they take another level or pack.
 */
#include "game/screens/Zemlo_CPWindow.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/Font.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/puzzle/LevelScore.h"
#include "game/puzzle/LvlNamesList.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/MyLevels.h"
#include "game/screens/Zemlo_EditorWindow.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/services/LanguageManager.h"
#include "game/shell/GameStateDump.h"
#include "game/shell/ProjectEntry.h"
#include "game/ui/input/UtilsGameObject.h"
#include "game/ui/input/UtilsUGUI.h"
#include "game/ui/list/KelGrid.h"
#include "game/ui/window/UIManager.h"

ENG_REGISTER_COMPONENT(Zemlo_CPWindow)

namespace {
// A locked cell's own art carries a big lock in its middle, so its name sits lower down.
constexpr float kNameY = 14;
// Used by OnDisplayItem in place of kNameY for locked cells, whose names are also smaller.
constexpr float kLockedNameY = -40;
constexpr int kNameSize = 38;
constexpr int kLockedNameSize = 26;
// The floor of NameSize's search: a name still too wide at this size is shown at it all the same.
constexpr int kMinNameSize = 16;
// Taken off twice in NameSize, so a name box 120 wide leaves 104 for the text.
constexpr float kNameMargin = 8;  // kept free on each side of the name box
// Dark names on the bright cells: brown on the orange one to play, navy on the blue passed ones.
const eng::Color kNameColor{0.416f, 0.2f, 0, 1};
const eng::Color kPassedNameColor{0.08f, 0.19f, 0.42f, 1};
const eng::Color kLockedNameColor{0.2f, 0.25f, 0.32f, 1};
// Pack tabs: the gap between two and the margin at either end of the strip.
constexpr float kTabGap = 14;
constexpr float kTabMargin = 20;
const eng::Color kTabTextColor{0.416f, 0.2f, 0, 1};
const eng::Color kOpenTabTextColor{0.08f, 0.19f, 0.42f, 1};
const eng::Color kLockedTabTextColor{0.24f, 0.29f, 0.37f, 1};
// In a window wider than tall the cells grow at least this much, then as much more as makes whole
// columns fill the width.
constexpr float kWideCellGrowth = 1.25f;

// A catalogue longer than the names table still numbers its levels.
std::string NumberName(int level) {
  // The translated pattern holds the place of the number, since languages put it differently. The
  // 3 is the length of the mark "{0}"; a pattern without the mark comes back unchanged.
  std::string t = LanguageManager::inst().GetTxt("第{0}关");
  if (auto at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, std::to_string(level));
  return t;
}

// Takes null, so OnDisplayItem can pass whatever GetCustomObj finds without asking first whether
// the cell's template has that part.
void ShowMarker(eng::Transform* t, bool active) {
  if (t != nullptr) t->gameObject()->SetActive(active);
}
}  // namespace

// With newCp 5, level 4 is Passed, 5 is New and 6 is Locked. With newCp -1 neither test holds for
// a real level, so each one counts as passed; without the check for -1 the second test would lock
// the whole catalogue.
Zemlo_CPWindow::CellState Zemlo_CPWindow::StateOf(int i, int newCp) {
  if (i == newCp) return CellState::New;
  if (newCp != -1 && i > newCp) return CellState::Locked;
  return CellState::Passed;
}

// The base binder has to run first: the code below uses sv, packs_item and btn_close, and skips
// whichever of them was not bound.
void Zemlo_CPWindow::DoInit() {
  Zemlo_CPWindowAutoProduce::DoInit();
  cellPassed_ = eng::Resources::Load<eng::Sprite>("Sprite/level/cell_passed");
  cellNew_ = eng::Resources::Load<eng::Sprite>("Sprite/level/cell_new");
  cellLocked_ = eng::Resources::Load<eng::Sprite>("Sprite/level/cell_locked");
  cellPlain_ = eng::Resources::Load<eng::Sprite>("Sprite/level/cell_passed_plain");
  starOn_ = eng::Resources::Load<eng::Sprite>("Sprite/icon/star");
  starOff_ = eng::Resources::Load<eng::Sprite>("Sprite/icon/star_empty");
  tabOn_ = eng::Resources::Load<eng::Sprite>("Sprite/ui/button_orange");
  tabOpen_ = eng::Resources::Load<eng::Sprite>("Sprite/ui/button_blue");
  tabLocked_ = eng::Resources::Load<eng::Sprite>("Sprite/ui/button_grey");
  if (eng::GameObject* total = BindChild("stars_total/Text")) totalStars_ = total->GetComponent<eng::Text>();
  // The template is only a source for the clones PlacePackTabs makes, so it stays hidden itself;
  // ShowTab switches on the clones it fills.
  if (packs_item) packs_item->SetActive(false);
  if (sv) {
    // The list calls these as it makes, fills and reports taps on cells. Making a cell looks up
    // its parts once; filling it runs again each time the cell is given a level.
    sv->OnInitItemEvent = [this](ListItem* item) { OnInitItem(item); };
    sv->OnDisplayItemEvent = [this](ListItem* item, const std::any&) { OnDisplayItem(item); };
    sv->OnClickEvent = [this](int i) { OnClickLevel(i); };
  }
  if (btn_close) btn_close->OnClick = [this](eng::GameObject*) { HideByTransform(); };
  // Scripts and tests read the packs, the lit one and the level at the top of the grid.
  eng::Ref<Zemlo_CPWindow> self(this);
  // The callback holds a Ref instead of a bare pointer and tests it on each call, because
  // GameStateDump keeps the callback apart from the window's own life. Without a window the dump
  // still says showing is false and stops there.
  GameStateDump::Set("levelSelect", [self](nlohmann::json& v) {
    v = nlohmann::json::object();
    v["showing"] = self && self->isShowing;
    if (!self) return;
    v["pack"] = self->curPack_;
    v["topLevel"] = self->sv ? self->sv->IndexInView(0) : -1;
    v["total"] = self->totalStars_ ? self->totalStars_->text : "";
    nlohmann::json packs = nlohmann::json::array();
    for (std::size_t i = 0; i < self->packs_.size(); ++i) {
      const LevelPack& p = self->packs_[i];
      // Names and stars live in lists beside packs_, so each index is checked against its own list
      // before it is read.
      packs.push_back({{"first", p.first},
                       {"count", p.count},
                       {"name", i < self->packNames_.size() ? self->packNames_[i] : ""},
                       {"stars", i < self->packStars_.size() ? self->packStars_[i] : ""}});
    }
    v["packs"] = std::move(packs);
  });
}

// The index counts from 0 while the shown number counts from 1, so level 0 without a row in the
// table is named as number 1.
std::string Zemlo_CPWindow::NameOf(int i) {
  const LvlNames* row = LvlNamesList::inst().Get(i);
  if (row == nullptr) return NumberName(i + 1);
  return LanguageManager::inst().languageType() == LanguageManager::LanguageType::CN ? row->cn : row->en;
}

// Finds one size that suits a whole kind of cell, so names don't change size from cell to cell. It
// looks for the widest name among the last twelve, then steps down from maxSize until that name
// fits the box. Without a font or a rect to measure by, maxSize is returned and nothing is cached.
int Zemlo_CPWindow::NameSize(const eng::Text* txt, int maxSize) {
  const eng::Font* font = txt->usedFont();
  const eng::RectTransform* rt = txt->gameObject()->rectTransform();
  if (font == nullptr || rt == nullptr) return maxSize;
  const int levels = static_cast<int>(ModelManager::inst().Levels().size());
  const int lang = static_cast<int>(LanguageManager::inst().languageType());
  // The sizes found hold for one level count and one language. A change of either may bring a
  // longer name, so all cached sizes are dropped together.
  if (nameSizeFor_ != std::pair{levels, lang}) {
    nameSizeFor_ = {levels, lang};
    nameSizes_.clear();
  }
  // Keyed by the largest size because locked and open cells start from different ones, 26 and 38,
  // and so end at different results.
  if (auto it = nameSizes_.find(maxSize); it != nameSizes_.end()) return it->second;
  // Names grow with their number: the widest is among the last ones.
  float widest = 0;
  std::string longest;
  // With 100 levels this measures indexes 88 to 99; with twelve or fewer the start is held at 0
  // and all of them are measured.
  for (int i = std::max(0, levels - 12); i < levels; ++i) {
    const std::string n = NameOf(i);
    // Measured at a fixed size of 100 just to compare the names with each other. The loop below
    // measures the winner again at each real size it tries.
    const float w = static_cast<float>(font->Measure(n, 100));
    if (w > widest) widest = w, longest = n;
  }
  const float room = rt->rect().width - 2.f * kNameMargin;
  int size = maxSize;
  while (size > kMinNameSize && widest > 0 && static_cast<float>(font->Measure(longest, size)) > room) --size;
  nameSizes_[maxSize] = size;
  return size;
}

// GetNewCp gives -1 once all levels are passed, which is when the star list and the most stars a
// level can have come into play.
int Zemlo_CPWindow::NextLevel() {
  const ModelManager& mm = ModelManager::inst();
  return LevelPacks::FocusLevel(mm.GetNewCp(), mm.StarDatas(), static_cast<int>(mm.Levels().size()),
                                LevelScore::kMaxStars);
}

// The focus has to be set before the slide starts, because DoShow is what reads it.
void Zemlo_CPWindow::ShowAt(int level) {
  focus_ = level;
  ShowByTransform();
}

// The order matters: the packs must exist before their texts are written, the grid must have its
// cell size before it is given a count and scrolled, and the lit tab is chosen last, from where
// the grid ended up.
void Zemlo_CPWindow::DoShow() {
  const ModelManager& mm = ModelManager::inst();
  const int levels = static_cast<int>(mm.Levels().size());
  newCp = mm.GetNewCp();
  UtilsUGUI::SetText(totalStars_.get(), LevelPacks::Thousands(mm.TotalStars()) + " / " +
                                            LevelPacks::Thousands(levels * LevelScore::kMaxStars));
  MakePackTabs();
  FreshPackTabs();
  // MakePackTabs sets stripWidth_ to -1 for a new catalogue, so this test also holds then and the
  // slots are placed anew, not just when the window changed its width.
  if (packs_sv)
    if (eng::RectTransform* view = packs_sv->viewRect(); view && view->rect().width != stripWidth_) PlacePackTabs();
  // A focus outside the catalogue is treated like no focus at all, and the screen opens at
  // NextLevel.
  const int at = focus_ >= 0 && focus_ < levels ? focus_ : NextLevel();
  // The request serves one showing. Left in place, it would bring a later plain opening back to
  // the same level.
  focus_ = -1;
  FitGrid();
  // Cells are recycled as the list scrolls, so a catalogue of any length costs the same to show.
  if (sv) {
    sv->SetCount(levels);
    sv->ScrollToIndex(at);
  }
  // After the scroll on purpose: SelectPack notes the grid's position, and noting the old one
  // would make LateUpdate take this jump for a scroll by the player.
  SelectPack(LevelPacks::PackOf(packs_, at));
  // Needed even though SelectPack may already have done it: with the same pack as last time
  // SelectPack returns early, while FreshPackTabs has just marked the slots to be written again.
  ShowTabsInView();
}

// Knows the catalogue by the address of its storage and its length, so opening the screen again
// with the same one keeps the packs, the tab slots and the lit tab.
void Zemlo_CPWindow::MakePackTabs() {
  const auto& cps = ModelManager::inst().Levels();
  const std::pair<const void*, std::size_t> key{cps.data(), cps.size()};
  if (key == packsFor_) return;
  packsFor_ = key;
  packs_ = LevelPacks::Make(cps);
  // Sized here to match packs_ one for one; FreshPackTabs writes into them by index and doesn't
  // resize them.
  packNames_.assign(packs_.size(), std::string());
  packStars_.assign(packs_.size(), std::string());
  // With no pack lit, the next SelectPack counts as a move and paints the tabs and brings the lit
  // one into view.
  curPack_ = -1;
  stripWidth_ = -1;  // the slots are made and placed for the strip's width
}

// Runs on each showing, since stars, language and the player's own levels can all change while the
// screen is away. A pack of 30 levels with 41 stars won reads 41 / 90 at three stars a level.
void Zemlo_CPWindow::FreshPackTabs() {
  const ModelManager& mm = ModelManager::inst();
  const std::vector<int>& stars = mm.StarDatas();
  auto text = [](const std::string& key) { return LanguageManager::inst().GetTxt(key); };
  for (std::size_t i = 0; i < packs_.size(); ++i) {
    const LevelPack& p = packs_[i];
    int earned = 0;
    // The star list may be shorter than the catalogue; levels past its end add nothing to the sum.
    for (int k = p.first; k < p.end() && k < static_cast<int>(stars.size()); ++k)
      earned += stars[static_cast<std::size_t>(k)];
    packNames_[i] = LevelPacks::Name(p, text);
    packStars_[i] =
        LevelPacks::Thousands(earned) + " / " + LevelPacks::Thousands(p.count * LevelScore::kMaxStars);
  }
  // After the packs, the player's own levels (made in the editor or received), with how many.
  myLevelsName_ = text("我的关卡");
  myLevelsCount_ = std::to_string(MyLevels::exists() ? MyLevels::inst().Count() : 0);
  for (PackTab& t : tabs_) t.pack = -1;  // shown again with the progress now
  // NaN differs from any number, itself included, so the next ShowTabsInView cannot return early
  // on an unmoved strip.
  stripAt_ = std::nanf("");
}

// Lays out the strip for its present width: first the content's width and where the tabs begin,
// then the number of slots, then what they show. Records stripWidth_, which DoShow and LateUpdate
// compare to decide whether to call it again.
void Zemlo_CPWindow::PlacePackTabs() {
  if (!packs_sv || !packs_sv->content || !packs_item) return;
  eng::RectTransform* view = packs_sv->viewRect();
  const eng::RectTransform* tpl = packs_item->rectTransform();
  if (view == nullptr || tpl == nullptr) return;
  const float viewW = view->rect().width;
  stripWidth_ = viewW;
  const glm::vec2 size = tpl->sizeDelta();
  tabWidth_ = size.x;
  const float step = size.x + kTabGap;
  const float n = static_cast<float>(TabCount());
  // Tabs 200 wide, four packs and the player's own tab give 40 + 5 * 200 + 4 * 14 = 1096.
  const float needed = 2 * kTabMargin + n * size.x + std::max(0.0f, n - 1) * kTabGap;
  const float width = std::max(needed, viewW);
  // Tabs that don't fill the strip are centred. For the 1096 above in a view of 1280 the first tab
  // starts at 92 + 20 = 112; in a view of 700 the content is 1096 wide and it starts at the
  // margin, 20.
  tabLeft_ = (width - needed) / 2 + kTabMargin;
  eng::RectTransform* content = packs_sv->content.get();
  content->SetSizeDelta({width, content->sizeDelta().y});
  packs_sv->Rebuild();
  // Slots for the tabs the strip's width can show at once and one more: a catalogue of many packs
  // costs a frame no more than one of few.
  const std::size_t slots =
      std::min(static_cast<std::size_t>(TabCount()), static_cast<std::size_t>(std::max(1.0f, std::ceil((viewW + kTabGap) / step))));
  eng::GameObject* parent = packs_item->transform()->parent() ? packs_item->transform()->parent()->gameObject() : nullptr;
  // Slots are kept from one layout to the next, and only the difference is cloned here or
  // destroyed below.
  while (tabs_.size() < slots) {
    eng::GameObject* go = UtilsGameObject::Clone(packs_item.get());
    if (go == nullptr) break;
    if (parent != nullptr) UtilsGameObject::SetParent(go, parent, true);
    PackTab t;
    t.go = go;
    t.bg = go->GetComponent<eng::Image>();
    if (eng::GameObject* c = go->FindChild("name")) t.name = c->GetComponent<eng::Text>();
    if (eng::GameObject* c = go->FindChild("stars")) t.stars = c->GetComponent<eng::Text>();
    if (KelButton* b = go->GetComponent<KelButton>()) {
      const std::size_t slot = tabs_.size();
      // The handler remembers the slot and looks up its pack at the moment of the tap, because
      // scrolling gives the slot other packs. A slot waiting for a pack holds -1, which JumpToPack
      // ignores.
      b->OnClick = [this, slot](eng::GameObject*) {
        if (slot < tabs_.size()) JumpToPack(tabs_[slot].pack);
      };
    }
    if (eng::RectTransform* rt = go->rectTransform()) {
      // Anchored to the middle of the content's left edge, so that the x ShowTab sets is a
      // distance from that edge.
      rt->SetAnchors({0, 0.5f}, {0, 0.5f});
      rt->SetSizeDelta(size);
    }
    tabs_.push_back(t);
  }
  while (tabs_.size() > slots) {
    if (tabs_.back().go) eng::Destroy(tabs_.back().go.get());
    tabs_.pop_back();
  }
  // The new width may have moved the first tab, and ShowTab places a slot only when its pack
  // number changes.
  for (PackTab& t : tabs_) t.pack = -1;
  stripAt_ = std::nanf("");
  ShowTabsInView();
}

// Place, name and stars are written only when the slot takes another pack, the colours on each
// call. That is why SelectPack can call it with the slot's own pack just to repaint it, and why a
// slot has to be set to -1 when its texts are out of date.
void Zemlo_CPWindow::ShowTab(PackTab& t, int pack) {
  if (!t.go) return;
  if (t.pack != pack) {
    t.pack = pack;
    t.go->SetName("pack" + std::to_string(pack));
    if (eng::RectTransform* rt = t.go->rectTransform())
      rt->SetAnchoredPosition(
          {tabLeft_ + static_cast<float>(pack) * (tabWidth_ + kTabGap) + tabWidth_ * rt->pivot().x, 0});
    // The player's own tab has an index one past the last pack, so its texts come from their own
    // fields and not from the pack lists.
    const bool mine = pack == MyLevelsTab();
    UtilsUGUI::SetText(t.name.get(), mine ? myLevelsName_ : packNames_[static_cast<std::size_t>(pack)]);
    UtilsUGUI::SetText(t.stars.get(), mine ? myLevelsCount_ : packStars_[static_cast<std::size_t>(pack)]);
  }
  // A pack whose first level is still locked is grey; the lit one orange; the player's own levels
  // are always open.
  const bool lit = pack == curPack_;
  // The test for the player's own tab stands first because packs_ has no entry at that index. A
  // pack starting at level 30 is reached when newCp is 30 and still grey when it is 29.
  const bool reached = pack == MyLevelsTab() || newCp == -1 || packs_[static_cast<std::size_t>(pack)].first <= newCp;
  UtilsUGUI::SetSprite(t.bg.get(), lit ? tabOn_ : reached ? tabOpen_ : tabLocked_);
  const eng::Color c = lit ? kTabTextColor : reached ? kOpenTabTextColor : kLockedTabTextColor;
  if (t.name) t.name->color = c;
  if (t.stars) t.stars->color = c;
  if (!t.go->activeSelf()) t.go->SetActive(true);
}

// Runs each frame from LateUpdate, so it returns at once while the strip rests where it was last
// handled.
void Zemlo_CPWindow::ShowTabsInView() {
  if (!packs_sv || !packs_sv->content || tabs_.empty()) return;
  const float at = packs_sv->content->anchoredPosition().x;
  if (at == stripAt_) return;
  stripAt_ = at;
  // Pack i's tab lives in slot i mod slots, as the grid keeps its cells.
  const int n = TabCount();
  const int slots = static_cast<int>(tabs_.size());
  // With tabs of 200, a step of 214 and the first tab at 20, a strip scrolled by 500 gives (500 -
  // 20 + 14) / 214 = 2.3, so tab 2: it spans 448 to 648, while tab 1 ended at 434. The upper clamp
  // keeps the last slots in use at the strip's end.
  const float step = tabWidth_ + kTabGap;
  // The first tab whose right end is past the view's left edge.
  const int first =
      std::clamp(static_cast<int>(std::floor((-at - tabLeft_ + kTabGap) / step)), 0, std::max(0, n - slots));
  // As the tabs shown are consecutive, each falls into a slot of its own. With four slots, going
  // from tabs 2 to 5 to tabs 3 to 6 rewrites just slot 2, which passes from tab 2 to tab 6.
  for (int i = first; i < first + slots && i < n; ++i) {
    PackTab& t = tabs_[static_cast<std::size_t>(i % slots)];
    if (t.pack != i) ShowTab(t, i);
  }
}

// An index outside the packs becomes pack 0, or -1 when there are none.
void Zemlo_CPWindow::SelectPack(int i) {
  if (i < 0 || i >= static_cast<int>(packs_.size())) i = packs_.empty() ? -1 : 0;
  const bool moved = i != curPack_;
  curPack_ = i;
  // Noted even when the pack stays the same, so LateUpdate measures the player's next scroll from
  // here.
  followFrom_ = GridScrolled();
  if (!moved) return;
  for (PackTab& t : tabs_)
    if (t.pack >= 0) ShowTab(t, t.pack);
  if (i < 0 || !packs_sv || !packs_sv->content) return;
  // The strip scrolls as little as brings the lit tab whole into view.
  eng::RectTransform* view = packs_sv->viewRect();
  eng::RectTransform* content = packs_sv->content.get();
  if (view == nullptr) return;
  const float viewW = view->rect().width;
  const float range = content->rect().width - viewW;
  // The whole strip already fits, so there is nothing to scroll, and the division by range below
  // would have no meaning.
  if (range <= 0) return;
  const float left = tabLeft_ + static_cast<float>(i) * (tabWidth_ + kTabGap);
  const float shown = -content->anchoredPosition().x;
  float want = shown;
  if (left - kTabMargin < shown) want = left - kTabMargin;
  // For a view of 700 at scroll 0, a tab from 662 to 862 gives 862 + 20 - 700 = 182: just far
  // enough to show it with its margin. A tab already in view with its margins leaves want equal to
  // shown, and the strip stays put.
  if (left + tabWidth_ + kTabMargin > shown + viewW) want = left + tabWidth_ + kTabMargin - viewW;
  if (want == shown) return;
  packs_sv->StopMovement();
  packs_sv->SetHorizontalNormalizedPosition(std::clamp(want, 0.0f, range) / range);
  ShowTabsInView();
}

// A pack not reached yet can be jumped to as well; it is OnClickLevel that refuses its locked
// levels.
void Zemlo_CPWindow::JumpToPack(int i) {
  if (i == MyLevelsTab()) {
    if (Zemlo_EditorWindow* editor = Zemlo_EditorWindow::inst()) editor->ShowMyLevels();
    return;
  }
  if (i < 0 || i >= static_cast<int>(packs_.size())) return;
  if (sv) sv->ScrollIndexToTop(packs_[static_cast<std::size_t>(i)].first);
  // Follows the scroll so that the grid's new place is the one noted. Otherwise LateUpdate would
  // light the pack in the middle of the view, which for a short pack can be the next one.
  SelectPack(i);
}

float Zemlo_CPWindow::GridScrolled() const {
  const eng::ScrollRect* scroll = sv ? sv->sv.get() : nullptr;
  const eng::RectTransform* content = scroll ? scroll->content.get() : nullptr;
  return content ? content->anchoredPosition().y : 0.0f;
}

void Zemlo_CPWindow::DoScreenSizeChange() { FitGrid(); }

// Works from the template's own sizes each time, so it can be called again for any width and
// returns to the plain cells when the window becomes tall.
void Zemlo_CPWindow::FitGrid() {
  auto* gl = sv ? dynamic_cast<eng::GridLayoutGroup*>(sv->grid.get()) : nullptr;
  KelGrid* kg = sv ? sv->kelGrid.get() : nullptr;
  eng::RectTransform* view = sv ? sv->gameObject()->rectTransform() : nullptr;
  if (gl == nullptr || kg == nullptr || view == nullptr) return;
  // Kept once, before the first change. Reading them later would take sizes already grown and grow
  // them again.
  if (!gridKept_) {
    baseCell_ = gl->cellSize;
    baseSpacing_ = gl->spacing;
    baseMaxColumns_ = kg->maxColumns;
    gridKept_ = true;
  }
  const UIManager& ui = UIManager::inst();
  const float width = view->rect().width;
  gridWidth_ = width;
  float grow = 1.0f;
  int columns = baseMaxColumns_;
  const float step = baseCell_.x + baseSpacing_.x;
  if (ui.ScreenWidth > ui.ScreenHeight && step > 0) {
    // The room KelGrid gives the columns; a hair under the exact fill, so its floor keeps them all.
    const float room = width - 2.f * kg->sideMargin + baseSpacing_.x;
    // With a step of 170 and a room of 1300, 1300 / 212.5 gives 6 columns, and the growth becomes
    // 1300 / 1020 * 0.999, about 1.27. The grid's own column limit is the least number used.
    columns = std::max(std::max(1, kg->columnLimit), static_cast<int>(std::floor(room / (step * kWideCellGrowth))));
    grow = std::max(1.0f, room / (static_cast<float>(columns) * step) * 0.999f);
  }
  // The same sizes again need no work, which spares the list a refresh and the player a jump of
  // the scroll.
  if (gl->cellSize == baseCell_ * grow && gl->spacing == baseSpacing_ * grow && kg->maxColumns == columns &&
      sv->cellScale == grow)
    return;
  // The top level is read before the cells change size, because the same scroll position would
  // mean another level afterwards.
  const int top = sv->IsRecycled() && sv->Count() > 0 ? sv->IndexInView(0) : -1;
  gl->cellSize = baseCell_ * grow;
  gl->spacing = baseSpacing_ * grow;
  kg->maxColumns = columns;
  sv->cellScale = grow;
  if (top >= 0) {
    sv->RefreshWindow();
    sv->ScrollIndexToTop(top);
  }
}

// The grid's width is checked even while the screen is hidden; the tabs are handled only while it
// shows and has packs.
void Zemlo_CPWindow::LateUpdate() {
  if (sv)
    if (eng::RectTransform* view = sv->gameObject()->rectTransform(); view && view->rect().width != gridWidth_) FitGrid();
  if (!isShowing || packs_.empty()) return;
  if (packs_sv)
    if (eng::RectTransform* view = packs_sv->viewRect(); view && view->rect().width != stripWidth_) PlacePackTabs();
  ShowTabsInView();
  // Once the player scrolls the grid, the lit tab follows the pack of the line in its middle.
  const float scrolled = GridScrolled();
  // Under one unit of movement the lit tab is left alone, so a tab chosen by a tap or by DoShow
  // stays lit until the grid really scrolls.
  if (std::abs(scrolled - followFrom_) < 1.0f || !sv) return;
  followFrom_ = scrolled;
  const int pack = LevelPacks::PackOf(packs_, sv->IndexInView(0.5f));
  if (pack >= 0 && pack != curPack_) SelectPack(pack);
}

void Zemlo_CPWindow::DoPauseKey() { HideByTransform(); }

// Stores a cell's parts under short keys, so filling the cell later needs no search through its
// children. A part the template lacks isn't stored, and OnDisplayItem tests each one before using
// it.
void Zemlo_CPWindow::OnInitItem(ListItem* item) {
  eng::GameObject* go = item->gameObject();
  if (eng::GameObject* txt = go->FindChild("txt")) item->AddCustomObj("txt", txt->GetComponent<eng::Text>());
  if (eng::GameObject* mark = go->FindChild("new")) item->AddCustomObj("new", mark->transform());
  if (eng::GameObject* lock = go->FindChild("lock")) item->AddCustomObj("lock", lock->transform());
  if (eng::GameObject* stars = go->FindChild("stars")) {
    item->AddCustomObj("stars", stars->transform());
    for (int k = 0; k < LevelScore::kMaxStars; ++k)
      if (eng::GameObject* star = stars->FindChild("s" + std::to_string(k)))
        item->AddCustomObj("s" + std::to_string(k), star->GetComponent<eng::Image>());
  }
}

// The cell may have shown another level before, so text, colour, size, place, marks and tile are
// set for each state and not only where they differ from the template.
void Zemlo_CPWindow::OnDisplayItem(ListItem* item) {
  const int i = sv->GetItemIndex(item);
  const CellState state = StateOf(i, newCp);
  if (eng::Text* txt = item->GetCustomObj<eng::Text>("txt")) {
    UtilsUGUI::SetText(txt, NameOf(i));
    const bool locked = state == CellState::Locked;
    txt->color = locked ? kLockedNameColor : state == CellState::Passed ? kPassedNameColor : kNameColor;
    // One size for every cell of a kind: the largest at which the longest name fits.
    txt->fontSize = NameSize(txt, locked ? kLockedNameSize : kNameSize);
    // Fitting each text by itself would undo the shared size set above.
    txt->resizeTextForBestFit = false;
    if (eng::RectTransform* rt = txt->gameObject()->rectTransform())
      rt->SetAnchoredPosition({rt->anchoredPosition().x, locked ? kLockedNameY : kNameY});
  }
  ShowMarker(item->GetCustomObj<eng::Transform>("new"), state == CellState::New);
  // The locked art carries its own lock: no second one on the corner.
  ShowMarker(item->GetCustomObj<eng::Transform>("lock"), false);
  // A passed cell shows the stars of the level's best win, lit or unlit, on a tile without its own.
  eng::Transform* stars = item->GetCustomObj<eng::Transform>("stars");
  // Stars need the plain tile behind them. Should it not be loaded, they stay hidden and the cell
  // falls back to cellPassed_.
  const bool showStars = state == CellState::Passed && stars != nullptr && cellPlain_ != nullptr;
  ShowMarker(stars, showStars);
  if (showStars) {
    // A best win of 2 stars lights s0 and s1 and leaves s2 empty.
    const int earned = ModelManager::inst().GetStars(i);
    for (int k = 0; k < LevelScore::kMaxStars; ++k)
      if (eng::Image* star = item->GetCustomObj<eng::Image>("s" + std::to_string(k)))
        UtilsUGUI::SetSprite(star, k < earned ? starOn_ : starOff_);
  }
  if (eng::Image* bg = item->gameObject()->GetComponent<eng::Image>()) {
    switch (state) {
      case CellState::Passed:
        UtilsUGUI::SetSprite(bg, showStars ? cellPlain_ : cellPassed_);
        break;
      case CellState::New:
        UtilsUGUI::SetSprite(bg, cellNew_);
        break;
      case CellState::Locked:
        UtilsUGUI::SetSprite(bg, cellLocked_);
        break;
    }
  }
}

// Goes by newCp as of the last DoShow, the same value the cells were painted with, so what a tap
// does agrees with what the cell shows.
void Zemlo_CPWindow::OnClickLevel(int i) {
  if (StateOf(i, newCp) == CellState::Locked) return;
  eng::Log::Info(std::to_string(i));
  const ProjectEntry* entry = ProjectEntry::Running();
  // The first level on a first play is started with a different flag from all other starts; ShowCp
  // gets false in that place for the rest.
  const bool firstPlay = entry != nullptr && entry->isFirstPlayGame();
  if (Zemlo_GameWindow* game = Zemlo_GameWindow::inst()) {
    if (i == 0 && firstPlay)
      game->ShowCp(0, true, false);
    else
      game->ShowCp(i, false, false);
  }
  Hide();
}

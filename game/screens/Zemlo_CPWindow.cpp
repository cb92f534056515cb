#include "game/screens/Zemlo_CPWindow.h"

#include <algorithm>

#include "engine/assets/Font.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/puzzle/LevelScore.h"
#include "game/puzzle/LvlNamesList.h"
#include "game/puzzle/ModelManager.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/services/LanguageManager.h"
#include "game/shell/ProjectEntry.h"
#include "game/ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(Zemlo_CPWindow)

namespace {
// A locked cell's own art carries a big lock in its middle, so its name sits lower down.
constexpr float kNameY = 14;
constexpr float kLockedNameY = -40;
constexpr int kNameSize = 38;
constexpr int kLockedNameSize = 26;
constexpr int kMinNameSize = 16;
constexpr float kNameMargin = 8;  // kept free on each side of the name box
const eng::Color kNameColor{1, 1, 1, 1};
const eng::Color kLockedNameColor{0.42f, 0.48f, 0.58f, 1};

// A catalogue longer than the names table still numbers its levels.
std::string NumberName(int level) {
  std::string t = LanguageManager::inst().GetTxt("第{0}关");
  if (auto at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, std::to_string(level));
  return t;
}

void ShowMarker(eng::Transform* t, bool active) {
  if (t != nullptr) t->gameObject()->SetActive(active);
}
}  // namespace

Zemlo_CPWindow::CellState Zemlo_CPWindow::StateOf(int i, int newCp) {
  if (i == newCp) return CellState::New;
  if (newCp != -1 && i > newCp) return CellState::Locked;
  return CellState::Passed;
}

void Zemlo_CPWindow::DoInit() {
  Zemlo_CPWindowAutoProduce::DoInit();
  cellPassed_ = eng::Resources::Load<eng::Sprite>("Sprite/level/cell_passed");
  cellNew_ = eng::Resources::Load<eng::Sprite>("Sprite/level/cell_new");
  cellLocked_ = eng::Resources::Load<eng::Sprite>("Sprite/level/cell_locked");
  cellPlain_ = eng::Resources::Load<eng::Sprite>("Sprite/level/cell_passed_plain");
  starOn_ = eng::Resources::Load<eng::Sprite>("Sprite/icon/star");
  starOff_ = eng::Resources::Load<eng::Sprite>("Sprite/icon/star_empty");
  if (eng::GameObject* total = BindChild("stars_total/Text")) totalStars_ = total->GetComponent<eng::Text>();
  if (sv) {
    sv->OnInitItemEvent = [this](ListItem* item) { OnInitItem(item); };
    sv->OnDisplayItemEvent = [this](ListItem* item, const std::any&) { OnDisplayItem(item); };
    sv->OnClickEvent = [this](int i) { OnClickLevel(i); };
  }
  if (btn_close) btn_close->OnClick = [this](eng::GameObject*) { HideByTransform(); };
}

std::string Zemlo_CPWindow::NameOf(int i) {
  const LvlNames* row = LvlNamesList::inst().Get(i);
  if (row == nullptr) return NumberName(i + 1);
  return LanguageManager::inst().languageType() == LanguageManager::LanguageType::CN ? row->cn : row->en;
}

int Zemlo_CPWindow::NameSize(const eng::Text* txt, int maxSize) {
  const eng::Font* font = txt->usedFont();
  const eng::RectTransform* rt = txt->gameObject()->rectTransform();
  if (font == nullptr || rt == nullptr) return maxSize;
  const int levels = static_cast<int>(ModelManager::inst().Levels().size());
  const int lang = static_cast<int>(LanguageManager::inst().languageType());
  if (nameSizeFor_ != std::pair{levels, lang}) {
    nameSizeFor_ = {levels, lang};
    nameSizes_.clear();
  }
  if (auto it = nameSizes_.find(maxSize); it != nameSizes_.end()) return it->second;
  // Names grow with their number: the widest is among the last ones.
  float widest = 0;
  std::string longest;
  for (int i = std::max(0, levels - 12); i < levels; ++i) {
    const std::string n = NameOf(i);
    const float w = static_cast<float>(font->Measure(n, 100));
    if (w > widest) widest = w, longest = n;
  }
  const float room = rt->rect().width - 2.f * kNameMargin;
  int size = maxSize;
  while (size > kMinNameSize && widest > 0 && static_cast<float>(font->Measure(longest, size)) > room) --size;
  nameSizes_[maxSize] = size;
  return size;
}

void Zemlo_CPWindow::DoShow() {
  newCp = ModelManager::inst().GetNewCp();
  UtilsUGUI::SetText(totalStars_.get(), std::to_string(ModelManager::inst().TotalStars()));
  // Cells are recycled as the list scrolls, so a catalogue of any length costs the same to show.
  if (sv) {
    sv->SetCount(static_cast<int>(ModelManager::inst().Levels().size()));
    sv->ScrollToIndex(newCp);
  }
}

void Zemlo_CPWindow::DoPauseKey() { HideByTransform(); }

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

void Zemlo_CPWindow::OnDisplayItem(ListItem* item) {
  const int i = sv->GetItemIndex(item);
  const CellState state = StateOf(i, newCp);
  if (eng::Text* txt = item->GetCustomObj<eng::Text>("txt")) {
    UtilsUGUI::SetText(txt, NameOf(i));
    const bool locked = state == CellState::Locked;
    txt->color = locked ? kLockedNameColor : kNameColor;
    // One size for every cell of a kind: the largest at which the longest name fits.
    txt->fontSize = NameSize(txt, locked ? kLockedNameSize : kNameSize);
    txt->resizeTextForBestFit = false;
    if (eng::RectTransform* rt = txt->gameObject()->rectTransform())
      rt->SetAnchoredPosition({rt->anchoredPosition().x, locked ? kLockedNameY : kNameY});
  }
  ShowMarker(item->GetCustomObj<eng::Transform>("new"), state == CellState::New);
  // The locked art carries its own lock: no second one on the corner.
  ShowMarker(item->GetCustomObj<eng::Transform>("lock"), false);
  // A passed cell shows the stars of the level's best win, lit or unlit, on a tile without its own.
  eng::Transform* stars = item->GetCustomObj<eng::Transform>("stars");
  const bool showStars = state == CellState::Passed && stars != nullptr && cellPlain_ != nullptr;
  ShowMarker(stars, showStars);
  if (showStars) {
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

void Zemlo_CPWindow::OnClickLevel(int i) {
  if (StateOf(i, newCp) == CellState::Locked) return;
  eng::Log::Info(std::to_string(i));
  const ProjectEntry* entry = ProjectEntry::Running();
  const bool firstPlay = entry != nullptr && entry->isFirstPlayGame();
  if (Zemlo_GameWindow* game = Zemlo_GameWindow::inst()) {
    if (i == 0 && firstPlay)
      game->ShowCp(0, true, false);
    else
      game->ShowCp(i, false, false);
  }
  Hide();
}

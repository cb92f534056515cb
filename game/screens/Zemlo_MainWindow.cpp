#include "game/screens/Zemlo_MainWindow.h"

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TypeName.h"
#include "engine/ui/Text.h"
#include "game/outside/SocialManager.h"
#include "game/outside/StoreLinks.h"
#include "game/puzzle/DailyPuzzle.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/LevelScore.h"
#include "game/screens/Zemlo_CPWindow.h"
#include "game/screens/Zemlo_EditorWindow.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/screens/Zemlo_RankWindow.h"
#include "game/services/KelLanguageComponent.h"
#include "game/services/LanguageManager.h"
#include "game/ui/input/UtilsUGUI.h"
#include "game/shell/GameStateDump.h"
#include "game/shell/ProjectEntry.h"
#include "game/ui/message/MessageBoxManager.h"
#include "game/ui/transition/WindowTransformManager.h"
#include "game/ui/window/WindowManager.h"

ENG_REGISTER_COMPONENT(Zemlo_MainWindow)

void Zemlo_MainWindow::StartUp() {
  // The back key goes to whichever window is on top (the menu at the bottom takes it last). While a
  // screen slides in or out the key waits for the slide to end, and then goes to the screen on top.
  if (!ProjectEntry::BackKeyRoute()) {
    ProjectEntry::BackKeyRoute() = [] {
      if (WindowTransformManager::exists() && WindowTransformManager::inst().blockingCount() > 0) return false;
      if (Window* top = WindowManager::exists() ? WindowManager::inst().topWindow() : nullptr) top->DoPauseKey();
      return true;
    };
  }
  // Enter answers the dialog in front; while one is up the other keys leave the screen under it alone.
  if (!ProjectEntry::NavigationKeyRoute()) {
    ProjectEntry::NavigationKeyRoute() = [](eng::KeyInput key) {
      if (MessageBoxManager::exists() && MessageBoxManager::inst().FrontBox() != nullptr) {
        if (key == eng::KeyInput::Confirm) MessageBoxManager::inst().PressDefault();
        return;
      }
      if (Window* top = WindowManager::exists() ? WindowManager::inst().topWindow() : nullptr)
        top->DoNavigationKey(key);
    };
  }
  // Scripts and tests read which screen is in front from the state dump.
  GameStateDump::Set("window", [](nlohmann::json& v) {
    Window* top = WindowManager::exists() ? WindowManager::inst().topWindow() : nullptr;
    v = top ? eng::BareName(eng::TypeNameOf(typeid(*top))) : std::string();
  });
  // The whole stack, bottom first, and whether each is showing.
  GameStateDump::Set("windowStack", [](nlohmann::json& v) {
    v = nlohmann::json::array();
    if (!WindowManager::exists()) return;
    for (const auto& w : WindowManager::inst().windows)
      if (const Window* win = w.get())
        v.push_back({{"name", eng::BareName(eng::TypeNameOf(typeid(*win)))}, {"showing", win->isShowing}});
  });
  if (Zemlo_MainWindow* menu = Zemlo_MainWindow::inst()) menu->Show();
  Zemlo_EditorWindow::OpenStartCode();
}

void Zemlo_MainWindow::DoInit() {
  Zemlo_MainWindowAutoProduce::DoInit();
  if (eng::GameObject* go = gameObject()->FindChild("setting")) {
    setting = go;
    setCom = go->GetComponent<SettingConponent>();
  }
  if (setCom) setCom->Init(true);
  if (btn_start) {
    // The level select opens in the pack of the next level to play, on that level's line.
    btn_start->OnClick = [](eng::GameObject*) {
      if (Zemlo_CPWindow* cp = Zemlo_CPWindow::inst()) cp->ShowAt(Zemlo_CPWindow::NextLevel());
    };
  }
  Bind(btn_daily, "btn_daily");
  if (btn_daily) {
    btn_daily->OnClick = [](eng::GameObject*) {
      if (Zemlo_GameWindow* game = Zemlo_GameWindow::inst()) game->ShowDaily();
    };
  }
  Bind(btn_editor, "btn_editor");
  if (btn_editor) {
    btn_editor->OnClick = [](eng::GameObject*) {
      if (Zemlo_EditorWindow* editor = Zemlo_EditorWindow::inst()) editor->ShowByTransform();
    };
  }
  if (help) help->OnClick = [this](eng::GameObject*) { OpenHelp(); };
  if (rank) {
    // Without a platform game service the player's own results stand in for the board.
    rank->OnClick = [](eng::GameObject*) {
      if (SocialManager::inst().HasLeaderboardService())
        SocialManager::inst().OpenLeaderboard();
      else if (Zemlo_RankWindow* board = Zemlo_RankWindow::inst())
        board->ShowByTransform();
    };
  }
  if (mark) mark->OnClick = [this](eng::GameObject*) { RateToShop(); };
  if (set) set->OnClick = [this](eng::GameObject*) { showSetting(); };
  // The label reads "continue" from the first passed level on, also while a level is played above.
  eng::Ref<Zemlo_MainWindow> self(this);
  ModelManager::inst().OnWinRecorded += [self](int) {
    if (self) self->FreshStartLabel();
  };
  DailyPuzzle::inst().OnSolved += [self](int) {
    if (self) self->FreshDailyLabel();
  };
  LanguageManager::inst().OnLanguageChange += [self] {
    if (self) self->FreshDailyLabel();
  };
}

void Zemlo_MainWindow::DoShow() {
  if (interpolate) interpolate->PlayNext();
  FreshStartLabel();
  FreshDailyLabel();
}

void Zemlo_MainWindow::FreshDailyLabel() {
  eng::GameObject* info = btn_daily ? btn_daily->gameObject()->FindChild("info") : nullptr;
  if (!info) return;
  const DailyPuzzle& daily = DailyPuzzle::inst();
  const int today = DailyPuzzle::Today();
  const CarDataList* board = daily.BoardOf(today);
  // Without a pool there is nothing to play: the button stays, greyed out.
  btn_daily->interactable = board != nullptr;
  const std::string key = daily.SolvedOn(today) ? "{0}：已完成，连续{2}天" : "{0}：最少{1}步，连续{2}天";
  std::string text = LanguageManager::inst().GetTxt(key);
  // The month and day: the year goes without saying on a button.
  const std::string args[] = {DailyPool::FormatDay(today).substr(5), std::to_string(LevelScore::Par(board)),
                              std::to_string(daily.StreakOn(today))};
  for (int i = 0; i < 3; ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), args[i]);
  }
  UtilsUGUI::SetText(info->GetComponent<eng::Text>(), text);
}

void Zemlo_MainWindow::FreshStartLabel() {
  eng::GameObject* label = btn_start ? btn_start->gameObject()->FindChild("label") : nullptr;
  KelLanguageComponent* lan = label ? label->GetComponent<KelLanguageComponent>() : nullptr;
  if (lan == nullptr) return;
  // Once a level is passed the same button reads "continue"; it opens the level select either way.
  lan->key = ModelManager::inst().FirstLevelIsNew() ? "开始游戏" : "继续游戏";
  lan->ApplyText();
}

void Zemlo_MainWindow::Update() {
  if (!btn_editor) return;
  const bool shown = !(setting && setting->activeSelf());
  if (btn_editor->gameObject()->activeSelf() != shown) btn_editor->gameObject()->SetActive(shown);
}

void Zemlo_MainWindow::DoPauseKey() {
  if (setting && setting->activeSelf() && setCom) setCom->Hide(true);
}

void Zemlo_MainWindow::showSetting() {
  if (setCom) setCom->Show();
}

void Zemlo_MainWindow::OpenHelp() {
  // Level index 0 with both flags set: the hint starts with play, and OnWin exits before recording
  // a score or passing the level, so a help run leaves progress untouched.
  if (Zemlo_GameWindow* game = Zemlo_GameWindow::inst()) game->ShowCp(0, true, true);
}

void Zemlo_MainWindow::RateToShop() {
  if (ProjectEntry* entry = ProjectEntry::Running()) StoreLinks::RateToShop(*entry);
}

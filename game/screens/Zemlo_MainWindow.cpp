#include "game/screens/Zemlo_MainWindow.h"

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TypeName.h"
#include "game/outside/SocialManager.h"
#include "game/outside/StoreLinks.h"
#include "game/puzzle/ModelManager.h"
#include "game/screens/Zemlo_CPWindow.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/services/KelLanguageComponent.h"
#include "game/shell/GameStateDump.h"
#include "game/shell/ProjectEntry.h"
#include "game/ui/window/WindowManager.h"

ENG_REGISTER_COMPONENT(Zemlo_MainWindow)

void Zemlo_MainWindow::StartUp() {
  // The back key goes to whichever window is on top (the menu at the bottom takes it last).
  if (!ProjectEntry::BackKeyRoute()) {
    ProjectEntry::BackKeyRoute() = [] {
      if (Window* top = WindowManager::exists() ? WindowManager::inst().topWindow() : nullptr) top->DoPauseKey();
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
}

void Zemlo_MainWindow::DoInit() {
  Zemlo_MainWindowAutoProduce::DoInit();
  if (eng::GameObject* go = gameObject()->FindChild("setting")) {
    setting = go;
    setCom = go->GetComponent<SettingConponent>();
  }
  if (setCom) setCom->Init(true);
  if (btn_start) {
    btn_start->OnClick = [](eng::GameObject*) {
      if (Zemlo_CPWindow* cp = Zemlo_CPWindow::inst()) cp->ShowByTransform();
    };
  }
  if (help) help->OnClick = [this](eng::GameObject*) { OpenHelp(); };
  if (rank) rank->OnClick = [](eng::GameObject*) { SocialManager::inst().OpenLeaderboard(); };
  if (mark) mark->OnClick = [this](eng::GameObject*) { RateToShop(); };
  if (set) set->OnClick = [this](eng::GameObject*) { showSetting(); };
  // The label reads "continue" from the first passed level on, also while a level is played above.
  eng::Ref<Zemlo_MainWindow> self(this);
  ModelManager::inst().OnWinRecorded += [self](int) {
    if (self) self->FreshStartLabel();
  };
}

void Zemlo_MainWindow::DoShow() {
  if (interpolate) interpolate->PlayNext();
  FreshStartLabel();
}

void Zemlo_MainWindow::FreshStartLabel() {
  eng::GameObject* label = btn_start ? btn_start->gameObject()->FindChild("label") : nullptr;
  KelLanguageComponent* lan = label ? label->GetComponent<KelLanguageComponent>() : nullptr;
  if (lan == nullptr) return;
  // Once a level is passed the same button reads "continue"; it opens the level select either way.
  lan->key = ModelManager::inst().FirstLevelIsNew() ? "开始游戏" : "继续游戏";
  lan->ApplyText();
}

void Zemlo_MainWindow::DoPauseKey() {
  if (setting && setting->activeSelf() && setCom) setCom->Hide(true);
}

void Zemlo_MainWindow::showSetting() {
  if (setCom) setCom->Show();
}

void Zemlo_MainWindow::OpenHelp() {
  if (Zemlo_GameWindow* game = Zemlo_GameWindow::inst()) game->ShowCp(0, true, true);
}

void Zemlo_MainWindow::RateToShop() {
  if (ProjectEntry* entry = ProjectEntry::Running()) StoreLinks::RateToShop(*entry);
}

/*
 * Puts the puzzle screen up at a chosen size and turns a player's actions into calls the tests can
 * make. SetUpScreen builds the UI root, starts the services and then fetches the window into win_,
 * which Open and PlaySolution work on. Taps and drags go through the engine's pointer helpers,
 * while dialogs and toasts are read back from the one layer they share.
 */
#include "tests/game/screens/Zemlo_GameWindowFixture.h"

#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Input.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/outside/AdmobAdsHelper.h"
#include "game/outside/AdsManager.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/ZemloScriptHooks.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/services/LanguageManager.h"
#include "game/services/MoneyManager.h"
#include "game/services/SoundManager.h"
#include "game/shell/GameSettings.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/message/MessageBox.h"
#include "game/ui/message/MessageBoxManager.h"
#include "game/ui/message/MessageTip.h"
#include "game/ui/transition/WindowTransformManager.h"
#include "game/ui/window/UIManager.h"
#include "tests/game/ui/GameUiRoot.h"

namespace test {

void GameWindowTest::SetUpScreen(int width, int height) {
  EngineTest::SetUp();
  BuildGameUiRoot(engine(), width, height);
  // An ASSERT inside a helper returns only from that helper, so its failure has to be asked for
  // here to stop the set-up.
  ASSERT_FALSE(HasFatalFailure()) << ::testing::PrintToString(log_->Errors());
  SoundManager::inst()->Init(false);
  MoneyManager::inst().Init();
  LanguageManager::inst().Init();
  // Tests compare whole English texts; one that needs another language sets it afterwards.
  LanguageManager::inst().languageType(LanguageManager::LanguageType::EN);
  ModelManager::inst().Init();
  // As the start-up does: the ad helper with its placements, then the facade.
  AdmobAdsHelper::CreateInScene();
  AdsManager::inst().Init(AdsManager::AdsType::Admob, false, false);
  // Comes after Init, so the request log a test reads holds only what was asked for later.
  eng::SimulatedAds().ClearRequests();
  win_ = Zemlo_GameWindow::inst();
  ASSERT_NE(win_, nullptr) << ::testing::PrintToString(log_->Errors());
  RunFrames(1);
  log_->Clear();
}

void GameWindowTest::TearDown() {
  eng::Input::Reset();
  EngineTest::TearDown();
}

Zemlo_GameWindow* GameWindowTest::Open(int level, bool help, bool helpExit) {
  win_->ShowCp(level, help, helpExit);
  // Long enough for the button intro to end, so callers get the level ready to play.
  RunSeconds(1.0);
  return win_;
}

void GameWindowTest::SetCoins(int coins) {
  MoneyManager& m = MoneyManager::inst();
  const int have = m.GetMoney(MoneyManager::MoneyType::Money1);
  // Moves the wallet by the difference: from 5 coins to 1 it spends 4. When the count is already
  // right, neither call is made.
  if (coins > have) m.AddMoney(coins - have, MoneyManager::MoneyType::Money1);
  if (coins < have) m.UseMoney(have - coins, MoneyManager::MoneyType::Money1);
}

int GameWindowTest::Coins() const { return MoneyManager::inst().GetMoney(MoneyManager::MoneyType::Money1); }

void GameWindowTest::Tap(eng::GameObject* go) { TapObject(engine(), go); }

void GameWindowTest::Tap(eng::Component* c) {
  ASSERT_NE(c, nullptr);
  Tap(c->gameObject());
}

void GameWindowTest::Drag(const eng::ScriptPlayer::DragPath& path, int moves) { DragAlong(engine(), path, moves); }

void GameWindowTest::PlaySolution() {
  ASSERT_TRUE(win_->game && win_->game->curCp);
  // A copy, so the loop does not depend on curCp while its own drags play the level to the win.
  const auto steps = win_->game->curCp->steps;
  for (const auto& step : steps) {
    auto path = ZemloDragCarPath(step.index, step.targetX, step.targetY);
    ASSERT_TRUE(path) << ::testing::PrintToString(log_->Errors());
    Drag(*path, 2);
  }
}

std::vector<MessageBox*> GameWindowTest::OpenBoxes() const {
  std::vector<MessageBox*> out;
  eng::Transform* layer = MessageBoxManager::inst().parent.get();
  if (!layer) return out;
  for (const auto& child : layer->gameObject()->children()) {
    auto* box = child->GetComponent<MessageBox>();
    // The layer may also hold toasts and hidden boxes; neither counts as open.
    if (box && child->activeInHierarchy()) out.push_back(box);
  }
  return out;
}

std::vector<std::string> GameWindowTest::OpenToasts() const {
  std::vector<std::string> out;
  eng::Transform* layer = MessageBoxManager::inst().parent.get();
  if (!layer) return out;
  for (const auto& child : layer->gameObject()->children()) {
    auto* tip = child->GetComponent<MessageTip>();
    if (tip && child->activeInHierarchy() && tip->txt) out.push_back(tip->txt->text);
  }
  return out;
}

bool GameWindowTest::Blocked() const {
  const auto& top = WindowTransformManager::inst().topGo;
  return top && top->activeSelf();
}

}  // namespace test

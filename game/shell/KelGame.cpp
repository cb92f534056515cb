/*
 * Runs the status machine of one game and reports starts and stops to the analytics. Each
 * transition checks or sets status before calling its hook and listener, so both already see the
 * new status. Frame and fixed-step hooks run only while the status is Gaming.
 */
#include "game/shell/KelGame.h"

#include "engine/core/ComponentRegistry.h"
#include "game/shell/UtilsTime.h"
#include "game/shell/UtilsEvent.h"

ENG_REGISTER_COMPONENT(KelGame)

void KelGame::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("status", status);
  v("score", score);
  v("money", money);
}

void KelGame::Init() { DoInit(); }

void KelGame::StartGame() {
  if (status != GameStatus::UnStart && status != GameStatus::Over) return;
  status = GameStatus::Gaming;
  gameStartTime = UtilsTime::GetNowSecond();
  // Cleared before the hook, so DoStartGame may set its own starting score or money.
  score = 0;
  money = 0;
  DoStartGame();
  UtilsEvent::Excute(OnStart);
  // Each start counts one game played.
  SendStatistics(AnalyticsManager::AnalyticsType::GameTimes, 1);
}

void KelGame::Stop() {
  if (status != GameStatus::Gaming) return;
  status = GameStatus::Stop;
  DoStop();
  UtilsEvent::Excute(OnStop);
  SendStatistics(AnalyticsManager::AnalyticsType::StopTimes, 1);
}

void KelGame::Continue() {
  if (status != GameStatus::Stop) return;
  status = GameStatus::Gaming;
  DoConinue();
  UtilsEvent::Excute(OnContinue);
}

void KelGame::Over() {
  // Has no status check, so a second call runs the hook and listener again.
  status = GameStatus::Over;
  DoOver();
  UtilsEvent::Excute(OnOver);
}

void KelGame::RestartGame() {
  // StartGame refuses a game in Gaming or Stop; UnStart lets it through.
  status = GameStatus::UnStart;
  DoResetGame();
  UtilsEvent::Excute(OnReset);
  StartGame();
}

void KelGame::AddScore(int n) {
  score += n;
  // Listeners get the change, not the total: adding 5 to 10 passes 5.
  UtilsEvent::Excute(OnScoreChange, n);
}

void KelGame::AddMoney(int n) {
  money += n;
  UtilsEvent::Excute(OnMoneyChange, n);
}

void KelGame::Update() {
  if (status == GameStatus::Gaming) DoUpdate();
}

void KelGame::FixedUpdate() {
  if (status == GameStatus::Gaming) DoFixedUpdate();
}

void KelGame::SendStatistics(AnalyticsManager::AnalyticsType type, int value) {
  AnalyticsManager::inst().SendAnalytics(type, value);
}

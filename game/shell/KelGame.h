#pragma once
// One game in play: a four-valued status, its transitions, a hook per transition and a listener slot
// per transition. A transition called from a status it does not allow does nothing at all.
//   StartGame  from UnStart or Over -> Gaming   (start time now, score and money 0)
//   Stop       from Gaming          -> Stop
//   Continue   from Stop            -> Gaming
//   Over       from any             -> Over
//   RestartGame from any            -> UnStart, then StartGame
// In each, the status is set first, then the hook runs, then the listener is raised.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "game/shell/AnalyticsManager.h"

class KelGame : public eng::Component {
 public:
  enum class GameStatus : int { UnStart = 0, Gaming = 1, Stop = 2, Over = 3 };

  std::function<void()> OnStop;
  std::function<void()> OnStart;
  std::function<void()> OnContinue;
  std::function<void()> OnOver;
  std::function<void()> OnReset;
  std::int64_t gameStartTime = 0;
  GameStatus status = GameStatus::UnStart;
  std::function<void(int)> OnScoreChange;
  std::function<void(int)> OnMoneyChange;
  int score = 0;
  int money = 0;

  void Fields(eng::FieldVisitor& v) override;

  void Init();
  void StartGame();
  void Stop();
  void Continue();
  void Over();
  void RestartGame();
  bool isGaming() const { return status == GameStatus::Gaming; }
  bool isStop() const { return status == GameStatus::Stop; }
  void AddScore(int n);
  void AddMoney(int n);

  void Update() override;
  void FixedUpdate() override;

 protected:
  void SendStatistics(AnalyticsManager::AnalyticsType type, int value);

  virtual void DoInit() {}
  virtual void DoOver() {}
  virtual void DoResetGame() {}
  virtual void DoStartGame() {}
  virtual void DoConinue() {}
  virtual void DoStop() {}
  virtual void DoUpdate() {}
  virtual void DoFixedUpdate() {}
};

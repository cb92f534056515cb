#pragma once
// Leaderboard and achievements facade: the operations log, and the completion receivers of the
// platform's game service record and log what they were told.
#include <string>

#include "game/shell/SingerObject.h"

class SocialManager : public SingerObject<SocialManager> {
 public:
  bool GameCenterState = false;
  std::string userInfo;

  void Init() {}
  void OpenLeaderboard() {}
  // Whether a platform game service shows leaderboards here; no build of this game has one yet.
  bool HasLeaderboardService() const { return false; }
  void OpenAchievenments() {}
  // Logs "发送排行榜:<score>"; the key is not read.
  void ReportLeaderboard(const std::string& key, int score);
  void ReportProgress(const std::string& key, int process) {}
  void HandleAuthenticated(bool success);
  void HandleScoreReported(bool success);
  void HandleProgressReported(bool success);
};

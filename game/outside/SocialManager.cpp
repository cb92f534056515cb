/*
 * Turns game service outcomes into log lines; only the authentication result is also kept, in
 * GameCenterState, and the other outcomes leave no state behind.
 */
#include "game/outside/SocialManager.h"

#include "engine/core/Log.h"

namespace {
// Gives words for the log, where std::to_string would print 1 or 0.
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void SocialManager::ReportLeaderboard(const std::string& key, int score) {
  (void)key;
  eng::Log::Info("发送排行榜:" + std::to_string(score));
}

void SocialManager::HandleAuthenticated(bool success) {
  GameCenterState = success;
  eng::Log::Info(std::string("初始化GameCenter: success=") + TrueFalse(success));
}

void SocialManager::HandleScoreReported(bool success) {
  eng::Log::Info(std::string("上传排行榜得分: success=") + TrueFalse(success));
}

void SocialManager::HandleProgressReported(bool success) {
  eng::Log::Info(std::string("设置玩家成就: success=") + TrueFalse(success));
}

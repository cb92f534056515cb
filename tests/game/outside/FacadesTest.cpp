/*
 * Drives the leaderboard, share and analytics singletons directly and judges them by the log lines
 * and counters they leave. Outcomes that would arrive from outside, such as a login result or a
 * cancelled share, are raised by calling the handlers by hand. Sharing also needs frames:
 * ShareWithNative only takes effect once RunFrames has run, so its checks come after that call.
 */
#include <gtest/gtest.h>

#include "engine/backend/render/SdlRenderer.h"
#include "engine/core/Color.h"
#include "engine/platform/Renderer.h"
#include "game/shell/AnalyticsManager.h"
#include "game/outside/ShareManager.h"
#include "game/outside/ShareManagerDriver.h"
#include "game/outside/SocialManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using FacadesTest = test::EngineTest;

TEST_F(FacadesTest, LeaderboardLogsWhatItIsTold) {
  SocialManager::inst().ReportLeaderboard("any", 5);
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "发送排行榜:5"));
  SocialManager::inst().HandleAuthenticated(false);
  EXPECT_FALSE(SocialManager::inst().GameCenterState);
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "初始化GameCenter: success=False"));
  SocialManager::inst().HandleAuthenticated(true);
  EXPECT_TRUE(SocialManager::inst().GameCenterState);
  SocialManager::inst().HandleScoreReported(true);
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "上传排行榜得分: success=True"));
  SocialManager::inst().HandleProgressReported(false);
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "设置玩家成就: success=False"));
}

TEST_F(FacadesTest, ShareOutcomesReachTheDriverOnlyAfterInit) {
  ShareManager::inst()->OnNativeShareCancel("x");  // nobody listens yet
  auto& driver = ShareManagerDriver::inst();
  EXPECT_EQ(driver.cancelCount, 0);
  driver.Init();
  EXPECT_TRUE(driver.blnInitNativeShare);
  // The cancel raised before Init is not replayed, so this second one brings the count to 1, not
  // 2.
  ShareManager::inst()->OnNativeShareCancel("x");
  ShareManager::inst()->OnNativeShareSuccess("y");
  EXPECT_EQ(driver.cancelCount, 1);
  EXPECT_EQ(driver.successCount, 1);
  EXPECT_EQ(ShareManager::inst()->gameObject()->name(), "ShareManager");
}

TEST_F(FacadesTest, ShareWithoutARendererLogsInsteadOfSharing) {
  ShareManagerDriver::inst().ShareWithNative();
  RunFrames(1);
  EXPECT_TRUE(log_->HasError("no screenshot"));
  // Must be checked before the direct NativeShare call below, which logs the same text.
  EXPECT_FALSE(log_->Has(eng::LogType::Info, "NativeShare"));
  ShareManager::inst()->NativeShare("t", nullptr);
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "NativeShare"));
}

TEST_F(FacadesTest, ShareWithARendererSharesTheLastFrame) {
  auto renderer = eng::SdlRenderer::Offscreen(64, 48);
  ASSERT_NE(renderer, nullptr);
  renderer->BeginFrame(eng::Color{0.2f, 0.4f, 0.6f, 1});
  renderer->EndFrame();
  eng::SetCurrentRenderer(renderer.get());
  ShareManagerDriver::inst().ShareWithNative();
  EXPECT_FALSE(log_->Has(eng::LogType::Info, "NativeShare")) << "the frame is read at its end, not at the call";
  RunFrames(1);
  // The current renderer is a plain pointer to an object this test owns, so it is cleared before
  // the unique_ptr destroys it.
  eng::SetCurrentRenderer(nullptr);
  // front() is evaluated only when the expectation fails, that is when the list has an element.
  EXPECT_TRUE(log_->Errors().empty()) << log_->Errors().front();
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "NativeShare"));
}

TEST_F(FacadesTest, AnalyticsHasNoEffect) {
  AnalyticsManager::inst().SendAnalytics(AnalyticsManager::AnalyticsType::Score, 3);
  EXPECT_TRUE(log_->entries().empty());
}

}  // namespace

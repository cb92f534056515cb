// The hint button's badge follows the wallet.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/puzzle/GameTipBtn.h"
#include "game/services/MoneyManager.h"
#include "game/shell/GameSettings.h"
#include "tests/support/EngineFixture.h"

namespace {

using GameTipBtnTest = test::EngineTest;
using MT = MoneyManager::MoneyType;

// Sets the wallet to a series of coin counts and calls Fresh after each change, then reads which
// of the two badges is active. The button is refreshed by hand here, so each check depends on the
// Fresh call before it.
TEST_F(GameTipBtnTest, CoinBadgeWhileTheWalletHoldsACoinElseVideo) {
  GameSettingsValues settings;
  settings.productName = "Zemlo";
  GameSettings::Set(settings);
  MoneyManager& wallet = MoneyManager::inst();
  wallet.Init();
  wallet.UseMoney(wallet.GetMoney(MT::Money1), MT::Money1);

  auto* go = eng::GameObject::Create("tipBtn");
  auto* btn = go->AddComponent<GameTipBtn>();
  btn->count = eng::GameObject::Create("count", go->transform());
  btn->video = eng::GameObject::Create("video", go->transform());

  // The last row returns to 0 after 5, so the video badge must also come back, not just start out
  // visible.
  struct Case {
    int coins;
    bool count, video;
  } cases[] = {{0, false, true}, {1, true, false}, {5, true, false}, {0, false, true}};
  for (const Case& c : cases) {
    // Spending the whole balance first makes AddMoney set an exact count; otherwise the 5 would be
    // added to the 1 before it.
    wallet.UseMoney(wallet.GetMoney(MT::Money1), MT::Money1);
    wallet.AddMoney(c.coins, MT::Money1);
    btn->Fresh();
    EXPECT_EQ(btn->count->activeSelf(), c.count) << c.coins;
    EXPECT_EQ(btn->video->activeSelf(), c.video) << c.coins;
  }

  // A button without its badges does nothing.
  btn->count = nullptr;
  btn->video = nullptr;
  btn->Fresh();
}

}  // namespace

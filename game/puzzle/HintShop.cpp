#include "game/puzzle/HintShop.h"

#include "game/outside/AdsManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/services/MoneyManager.h"

HintShop::Sale HintShop::Buy(ZemloGame& game) {
  // Once the level is won (or before play starts) a hint would replay a finished board.
  if (game.status != KelGame::GameStatus::Gaming) return Sale::NotInPlay;
  if (game.HintOn()) return Sale::OnShow;
  if (game.HintKept()) {
    game.ShowAskedTip();
    return Sale::Kept;
  }
  MoneyManager& money = MoneyManager::inst();
  if (money.UseMoney(kPrice, MoneyManager::MoneyType::Money1)) {
    game.ShowAskedTip();
    money.Save();
    return Sale::Shown;
  }
  // The hint follows the "finished" outcome; a video that cannot play now is no sale.
  return AdsManager::inst().ShowVedio(kVideoType) ? Sale::Video : Sale::NoVideo;
}

bool HintShop::Reward(ZemloGame* game, bool inPlay) {
  if (inPlay && game && game->status == KelGame::GameStatus::Gaming && !game->HintOn()) {
    game->ShowAskedTip();
    return true;
  }
  // The screen closed (or the level ended) while the video played: the player keeps a coin instead.
  MoneyManager& money = MoneyManager::inst();
  money.AddMoney(kPrice, MoneyManager::MoneyType::Money1);
  money.Save();
  return false;
}

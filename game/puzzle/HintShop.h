#pragma once
// Selling a hint: it costs one coin of Money1, or, with no coin, a rewarded video (type 0) whose
// "finished" outcome pays for it. A hint is only sold while the level is in play; a reward that
// arrives when the level is no longer in play becomes the coin instead. The wallet is saved with
// every change.
class ZemloGame;

class HintShop {
 public:
  static constexpr int kPrice = 1;
  static constexpr int kVideoType = 0;

  enum class Sale {
    NotInPlay,  // before play starts or once won: nothing happens
    Shown,      // paid with a coin: the hint plays
    Video,      // a rewarded video plays; the hint follows its reward
    NoVideo,    // no coin and no video ready: the player is told to try later
  };
  static Sale Buy(ZemloGame& game);
  // The video's reward; `inPlay`: the level it was bought for is still in play on screen.
  static void Reward(ZemloGame* game, bool inPlay);
};

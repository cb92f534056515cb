#pragma once
// Selling a hint: it costs one coin of Money1, or, with no coin, a rewarded video (type 0) whose
// "finished" outcome pays for it. A hint is sold once and never lost: while it is on show the
// button charges nothing, and a paid hint the player leaves or restarts during stays open for
// that level, so the next hint there is free (the game keeps it in the store). A hint is only
// sold while the level is in play; a reward that arrives when its level is no longer in play on
// screen becomes the coin instead. The wallet is saved with every change.
class ZemloGame;

class HintShop {
 public:
  static constexpr int kPrice = 1;
  static constexpr int kVideoType = 0;

  enum class Sale {
    NotInPlay,  // before play starts or once won: nothing happens
    OnShow,     // a hint is on show (or being found) already: nothing happens, nothing is charged
    Kept,       // the level's paid hint was still open: the hint plays for nothing
    Shown,      // paid with a coin: the hint plays
    Video,      // a rewarded video plays; the hint follows its reward
    NoVideo,    // no coin and no video ready: the player is told to try later
  };
  static Sale Buy(ZemloGame& game);
  // The video's reward; `inPlay`: the level it was bought for is still in play on screen. True
  // when it became the hint; false when it became a coin in the wallet (the player is told).
  static bool Reward(ZemloGame* game, bool inPlay);
};

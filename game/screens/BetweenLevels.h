#pragma once
// What the player meets between two levels, once a level is won and its dialog answered: nothing
// after the first three levels; from the fourth on an interstitial advert by chance, and otherwise,
// from the entry's starLvl on, a chance of the rating prompt (which rolls its own dice).
class BetweenLevels {
 public:
  static constexpr int kFreeLevels = 3;
  static constexpr float kInterstitialRate = 0.25f;

  // After the level of index `index` was played through.
  static void After(int index);
};

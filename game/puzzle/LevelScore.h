#pragma once
// How well a level was played: the stars a win earns against the level's par (the length of its
// stored solution, which the level tool proves shortest).
//   3 stars at par (or better), 2 within par + ceil(par / 2), 1 for any other win.
// A win after a hint the player asked for earns at most 1 star. A level without a stored solution
// has no par to measure against, and every win on it earns 3.
struct CarDataList;

class LevelScore {
 public:
  static constexpr int kMaxStars = 3;

  static int Par(const CarDataList* level);
  static int Stars(int moves, int par, bool hinted);
};

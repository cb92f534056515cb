/*
 * Turns a move count into stars: with par 5, 8 moves still earn 2 and 9 earn 1.
 */
#include "game/puzzle/LevelScore.h"

#include "game/puzzle/model/CarDataList.h"

int LevelScore::Par(const CarDataList* level) { return level ? static_cast<int>(level->steps.size()) : 0; }

int LevelScore::Stars(int moves, int par, bool hinted) {
  int stars = 1;
  if (par <= 0 || moves <= par)
    stars = 3;
  else if (moves <= par + (par + 1) / 2)
    stars = 2;
  return hinted ? 1 : stars;
}

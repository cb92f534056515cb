/*
 * Passes both forms of level record straight to LevelRules, which works out the covered cells.
 */
#include "game/puzzle/CarManagerExtends.h"

#include "game/puzzle/model/LevelRules.h"

std::vector<glm::vec2> CarManagerExtends::GetCarAllPos(const CarData* cd) { return LevelRules::GetCarAllPos(cd); }

std::vector<glm::vec2> CarManagerExtends::GetCarAllPos(const CarData& cd) { return LevelRules::GetCarAllPos(cd); }

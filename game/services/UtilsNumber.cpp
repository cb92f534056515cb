/*
 * Shortens numbers above 1000 by integer division, dropping the remainder: 1999 gives "1K".
 */
#include "game/services/UtilsNumber.h"

std::string UtilsNumber::GetFormatNumber(int number) {
  if (number <= 1000) return std::to_string(number);
  return std::to_string(number / 1000) + "K";
}

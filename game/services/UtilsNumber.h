#pragma once
// Short number texts: up to 1000 as is, above that in thousands ("25K").
#include <string>

class UtilsNumber {
 public:
  static std::string GetFormatNumber(int number);
};

#include "engine/core/Compat.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

namespace eng {

bool ParseDouble(std::string_view text, double& out) {
  // The forms std::from_chars takes: no leading blank or plus sign, no hexadecimal.
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) != 0) return false;
  if (text.find_first_of("xX") != std::string_view::npos) return false;
  // strtod follows the C locale's decimal point, which the program never changes.
  const std::string copy(text);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  out = v;
  return true;
}

}  // namespace eng

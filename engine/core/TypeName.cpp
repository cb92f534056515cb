/*
 * Makes type names readable with the C++ ABI's demangler, returning the input unchanged if that
 * fails, and cuts qualified names to their last segment.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace eng {

std::string Demangle(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  if (status != 0 || out == nullptr) return mangled;
  std::string s = out;
  // The demangler allocates its result with malloc, so the caller frees it.
  std::free(out);
  return s;
}

std::string BareName(const std::string& q) {
  // Ignore "::" inside template arguments.
  int depth = 0;
  // Start of the last segment: "eng::List<eng::Image>" gives 5, hence "List<eng::Image>".
  size_t cut = 0;
  for (size_t i = 0; i + 1 < q.size(); ++i) {
    if (q[i] == '<') ++depth;
    else if (q[i] == '>') --depth;
    else if (depth == 0 && q[i] == ':' && q[i + 1] == ':') cut = i + 2;
  }
  return q.substr(cut);
}

}  // namespace eng

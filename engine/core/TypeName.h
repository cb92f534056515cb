#pragma once
// Readable class names from typeid: "Car" for a class outside any namespace, "eng::Image" otherwise.
#include <string>
#include <typeinfo>

namespace eng {

std::string Demangle(const char* mangled);

template <class T>
std::string TypeName() {
  return Demangle(typeid(T).name());
}
inline std::string TypeNameOf(const std::type_info& t) { return Demangle(t.name()); }
// The last segment of a qualified name: "eng::Image" -> "Image".
std::string BareName(const std::string& qualified);

}  // namespace eng

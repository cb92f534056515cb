#pragma once
// Named layers. 0 "Default", 5 "UI" and 8 "Car" are fixed; a game may name more up to 31.
#include <cstdint>
#include <string>

namespace eng {

namespace Layers {
constexpr int Default = 0;
constexpr int UI = 5;
constexpr int Car = 8;
constexpr int Count = 32;
}  // namespace Layers

class LayerMask {
 public:
  // -1 for an unknown name.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  // Gives a free layer number a name; returns false when the number is taken by another name.
  static bool DefineLayer(int layer, const std::string& name);
  static std::uint32_t GetMask(std::initializer_list<const char*> names);
  static void Reset();
};

}  // namespace eng

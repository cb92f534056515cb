/*
 * Keeps the table that ties layer numbers 0 to 31 to names, and turns names into numbers and bit
 * masks. The functions share one table, built on first use by Names(), in which an empty string
 * marks a number without a name.
 */
#include "engine/core/Layers.h"

#include <array>

namespace eng {
namespace {
std::array<std::string, Layers::Count>& Names() {
  static std::array<std::string, Layers::Count> names;
  static bool init = false;
  if (!init) {
    init = true;
    names[Layers::Default] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[Layers::UI] = "UI";
    names[Layers::Car] = "Car";
  }
  return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  auto& n = Names();
  // An empty name would match the first unnamed slot, so it is never compared.
  for (int i = 0; i < Layers::Count; ++i)
    if (!name.empty() && n[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= Layers::Count) return {};
  return Names()[layer];
}

bool LayerMask::DefineLayer(int layer, const std::string& name) {
  if (layer < 0 || layer >= Layers::Count || name.empty()) return false;
  auto& n = Names();
  if (!n[layer].empty() && n[layer] != name) return false;
  n[layer] = name;
  return true;
}

// Unknown names add no bit. "Default" and "UI" together give 1 | 32 = 33.
std::uint32_t LayerMask::GetMask(std::initializer_list<const char*> names) {
  std::uint32_t mask = 0;
  for (const char* s : names) {
    int l = NameToLayer(s);
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

// Spares the fixed names, since Names() fills them in only once.
void LayerMask::Reset() {
  auto& n = Names();
  for (int i = 0; i < Layers::Count; ++i)
    if (i != Layers::Default && i != 1 && i != 2 && i != 4 && i != Layers::UI && i != Layers::Car) n[i].clear();
}

}  // namespace eng

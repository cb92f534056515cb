/*
 * Maps component names to factories and C++ types back to names. Register fills both tables
 * together, and the create and name lookups read them.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace eng {
namespace {
struct Entry {
  std::type_index type;
  ComponentRegistry::Factory factory;
};
struct Tables {
  std::map<std::string, Entry> byName;
  std::unordered_map<std::type_index, std::string> byType;
};
// A function-local static is built on first use, so Register can run from static initialisers in
// other source files whatever their order.
Tables& T() {
  static Tables t;
  return t;
}
}  // namespace

bool ComponentRegistry::Register(const std::string& name, std::type_index type, Factory factory) {
  auto& t = T();
  if (t.byName.count(name)) {
    Log::Error("Component type registered twice: " + name);
    return false;
  }
  t.byName.emplace(name, Entry{type, std::move(factory)});
  // emplace keeps an existing entry, so a type registered under two names reports the first one
  // from NameOf.
  t.byType.emplace(type, name);
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  auto& t = T();
  auto it = t.byName.find(name);
  if (it == t.byName.end()) return nullptr;
  return it->second.factory();
}

std::unique_ptr<Component> ComponentRegistry::CreateByType(std::type_index type) {
  auto& t = T();
  auto it = t.byType.find(type);
  if (it == t.byType.end()) return nullptr;
  // at() finds its entry because Register adds a name to byName before byType refers to it.
  return t.byName.at(it->second).factory();
}

bool ComponentRegistry::Has(const std::string& name) { return T().byName.count(name) != 0; }

std::string ComponentRegistry::NameOf(const std::type_info& type) {
  auto& t = T();
  auto it = t.byType.find(std::type_index(type));
  if (it != t.byType.end()) return it->second;
  return TypeNameOf(type);
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, e] : T().byName) out.push_back(n);
  return out;
}

}  // namespace eng

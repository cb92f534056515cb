#pragma once
// Component types by name, so prefabs can name them: ENG_REGISTER_COMPONENT(Car) in Car.cpp.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static bool Register(const std::string& name, std::type_index type, Factory factory);
  static std::unique_ptr<Component> Create(const std::string& name);
  static bool Has(const std::string& name);
  static std::unique_ptr<Component> CreateByType(std::type_index type);
  // The registered name of a type, or its demangled class name.
  static std::string NameOf(const std::type_info& type);
  static std::vector<std::string> Names();
};

}  // namespace eng

#define ENG_REGISTER_COMPONENT_NAMED(Type, Name)                                                           \
  namespace {                                                                                             \
  [[maybe_unused]] const bool registered_##Type = ::eng::ComponentRegistry::Register(                     \
      Name, std::type_index(typeid(Type)), [] { return std::unique_ptr<::eng::Component>(new Type()); }); \
  }
#define ENG_REGISTER_COMPONENT(Type) ENG_REGISTER_COMPONENT_NAMED(Type, #Type)

#pragma once
// Serialized fields. A component lists its data once in Fields(FieldVisitor&); prefab loading,
// Instantiate and the state dump all walk that one list. Each field is passed as a pointer plus a
// static description of its type, so a walk allocates nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace eng {

class Component;
class GameObject;

enum class FieldKind { Bool, Int, Float, String, Enum, Vec2, Vec3, Vec4, Quat, Color, ObjectRef, Asset, List };

struct FieldMeta {
  FieldKind kind;
  // Enum: read and write as int whatever the underlying type.
  int (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int) = nullptr;
  // ObjectRef: whether an object fits the Ref's type; the type's name for messages.
  bool (*accepts)(const Object*) = nullptr;
  bool refToComponent = false;
  const char* refTypeName = "";
  // Asset: shared_ptr<T> read and written through the base class.
  AssetKind assetKind = AssetKind::Sprite;
  std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
  bool (*setAsset)(void*, const std::shared_ptr<Asset>&) = nullptr;
  // List: std::vector of any of the above.
  const FieldMeta* element = nullptr;
  std::size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, std::size_t) = nullptr;
  void* (*at)(void*, std::size_t) = nullptr;
};

// Asset classes declare their kind so asset fields can name it.
template <class T>
struct AssetKindOf;

class Sprite;
class Texture;
class AudioClip;
class Font;
class TextAsset;
class Prefab;
template <> struct AssetKindOf<Sprite> { static constexpr AssetKind value = AssetKind::Sprite; };
template <> struct AssetKindOf<Texture> { static constexpr AssetKind value = AssetKind::Texture; };
template <> struct AssetKindOf<AudioClip> { static constexpr AssetKind value = AssetKind::AudioClip; };
template <> struct AssetKindOf<Font> { static constexpr AssetKind value = AssetKind::Font; };
template <> struct AssetKindOf<TextAsset> { static constexpr AssetKind value = AssetKind::Text; };
template <> struct AssetKindOf<Prefab> { static constexpr AssetKind value = AssetKind::Prefab; };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using target = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using element = T;
};

template <class T>
const FieldMeta& MetaOf();

namespace detail {
template <class T>
FieldMeta MakeMeta() {
  FieldMeta m{FieldKind::Bool};
  if constexpr (std::is_same_v<T, bool>) m.kind = FieldKind::Bool;
  else if constexpr (std::is_same_v<T, int>) m.kind = FieldKind::Int;
  else if constexpr (std::is_same_v<T, float>) m.kind = FieldKind::Float;
  else if constexpr (std::is_same_v<T, std::string>) m.kind = FieldKind::String;
  else if constexpr (std::is_enum_v<T>) {
    m.kind = FieldKind::Enum;
    m.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
    m.setEnum = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
  } else if constexpr (std::is_same_v<T, glm::vec2>) m.kind = FieldKind::Vec2;
  else if constexpr (std::is_same_v<T, glm::vec3>) m.kind = FieldKind::Vec3;
  else if constexpr (std::is_same_v<T, glm::vec4>) m.kind = FieldKind::Vec4;
  else if constexpr (std::is_same_v<T, glm::quat>) m.kind = FieldKind::Quat;
  else if constexpr (std::is_same_v<T, Color>) m.kind = FieldKind::Color;
  else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::target;
    m.kind = FieldKind::ObjectRef;
    m.accepts = [](const Object* o) { return dynamic_cast<const Target*>(o) != nullptr; };
    m.refToComponent = !std::is_same_v<Target, GameObject>;
    m.refTypeName = typeid(Target).name();
  } else if constexpr (IsSharedPtr<T>::value) {
    using A = typename IsSharedPtr<T>::element;
    m.kind = FieldKind::Asset;
    m.assetKind = AssetKindOf<A>::value;
    m.getAsset = [](const void* p) { return std::static_pointer_cast<Asset>(*static_cast<const T*>(p)); };
    m.setAsset = [](void* p, const std::shared_ptr<Asset>& a) {
      auto typed = std::dynamic_pointer_cast<A>(a);
      if (a && !typed) return false;
      *static_cast<T*>(p) = typed;
      return true;
    };
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::element;
    static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for lists of flags");
    m.kind = FieldKind::List;
    m.element = &MetaOf<E>();
    m.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
    m.resize = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
    m.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
  } else {
    static_assert(sizeof(T) == 0, "unsupported serialized field type");
  }
  return m;
}
}  // namespace detail

template <class T>
const FieldMeta& MetaOf() {
  static const FieldMeta meta = detail::MakeMeta<T>();
  return meta;
}

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, void* field, const FieldMeta& meta) = 0;

  template <class T>
  void operator()(const char* name, T& field) {
    Visit(name, &field, MetaOf<T>());
  }
};

// One visited field: where it lives and what it is.
struct FieldSlot {
  const char* name;
  void* field;
  const FieldMeta* meta;
};

// Collects the fields of a component in declaration order.
class FieldCollector : public FieldVisitor {
 public:
  std::vector<FieldSlot> slots;
  void Visit(const char* name, void* field, const FieldMeta& meta) override { slots.push_back({name, field, &meta}); }
};

}  // namespace eng

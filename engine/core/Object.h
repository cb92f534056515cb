#pragma once
// Base of every scene object and component, and the handle through which code keeps one across frames.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Object;

// Shared by an object and every Ref to it; the object clears it when it is destroyed.
struct ObjectHandle {
  Object* target = nullptr;
};

class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  // True from the moment Destroy is called, although the memory lives until the frame ends.
  bool destroyed() const { return destroyed_; }
  std::uint64_t instanceId() const { return instanceId_; }
  const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

 protected:
  friend class Engine;
  friend struct ObjectAccess;
  friend void Destroy(class GameObject*);
  friend void Destroy(class Component*);
  // Clears every Ref to this object; the object itself stays until its owner deletes it.
  void MarkDestroyed();

 private:
  std::string name_;
  bool destroyed_ = false;
  std::uint64_t instanceId_;
  std::shared_ptr<ObjectHandle> handle_;
};

// Non-owning, type-erased handle. Reads null once the target is destroyed.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* o) { Set(o); }
  Object* object() const { return handle_ ? handle_->target : nullptr; }
  void Set(const Object* o) {
    if (o == nullptr || o->destroyed()) handle_.reset();
    else handle_ = o->handle();
  }
  void Reset() { handle_.reset(); }
  explicit operator bool() const { return object() != nullptr; }

 private:
  std::shared_ptr<ObjectHandle> handle_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(p) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : RefBase(other.get()) {}

  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  Ref& operator=(T* p) {
    Set(p);
    return *this;
  }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

}  // namespace eng

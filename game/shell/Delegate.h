#pragma once
// A callable with an identity, so that subscribers can be added and removed by who they are.
//   Delegate<int>(this, &Hud::OnCoins)      identity: this receiver and that method
//   Delegate<int>(&FreeFunction)            identity: the function
//   Delegate<int>::Bind(owner, tag, lambda) identity: (owner, tag), for lambdas that must be removable
//   Delegate<int>(lambda)                   identity: this delegate and its copies only
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

template <class... Args>
class Delegate {
 public:
  Delegate() = default;

  template <class R>
  Delegate(R* receiver, void (R::*method)(Args...)) : fn_([receiver, method](Args... a) { (receiver->*method)(a...); }) {
    static_assert(sizeof(method) <= sizeof(Key::method));
    key_.receiver = receiver;
    key_.type = &typeid(method);
    std::memcpy(key_.method.data(), &method, sizeof(method));
  }

  Delegate(void (*function)(Args...)) : fn_(function) {
    key_.type = &typeid(function);
    static_assert(sizeof(function) <= sizeof(Key::method));
    std::memcpy(key_.method.data(), &function, sizeof(function));
    if (function == nullptr) fn_ = nullptr;
  }

  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                               !std::is_same_v<std::decay_t<F>, Delegate>>>
  Delegate(F&& f) : fn_(std::forward<F>(f)) {
    key_.type = &typeid(Delegate);
    key_.tag = NextAnonymous();
  }

  template <class F>
  static Delegate Bind(const void* owner, std::uintptr_t tag, F&& f) {
    Delegate d;
    d.fn_ = std::function<void(Args...)>(std::forward<F>(f));
    d.key_.receiver = owner;
    d.key_.type = &typeid(Delegate);
    d.key_.tag = tag;
    d.key_.bound = true;
    return d;
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(Args... a) const {
    if (fn_) fn_(a...);
  }
  // Same receiver and same method (or same function, or same Bind owner and tag).
  bool SameAs(const Delegate& o) const {
    return key_.receiver == o.key_.receiver && key_.tag == o.key_.tag && key_.bound == o.key_.bound &&
           (key_.type == o.key_.type || (key_.type && o.key_.type && *key_.type == *o.key_.type)) &&
           key_.method == o.key_.method;
  }
  const void* receiver() const { return key_.receiver; }

 private:
  struct Key {
    const void* receiver = nullptr;
    const std::type_info* type = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    std::uintptr_t tag = 0;
    bool bound = false;
  };
  static std::uintptr_t NextAnonymous() {
    static std::atomic<std::uintptr_t> next{1};
    return next++;
  }

  std::function<void(Args...)> fn_;
  Key key_;
};

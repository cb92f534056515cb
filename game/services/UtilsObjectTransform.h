#pragma once
// A type test that yields null on a mismatch instead of failing.
#include <memory>

class UtilsObjectTransform {
 public:
  template <class T1, class T2>
  static T2* TransformObj(T1* obj) {
    return obj == nullptr ? nullptr : dynamic_cast<T2*>(obj);
  }
  template <class T1, class T2>
  static std::shared_ptr<T2> TransformObj(const std::shared_ptr<T1>& obj) {
    return std::dynamic_pointer_cast<T2>(obj);
  }
};

#pragma once
// Plain singleton base: inst() builds the T on first access and keeps it until the process state is
// reset (eng::ResetProcessState), which gives every test a fresh one.
#include <memory>

#include "engine/core/ProcessState.h"

template <class T>
class SingerObject {
 public:
  static T& inst() {
    if (!instance_) {
      if (!resetRegistered_) {
        resetRegistered_ = true;
        eng::RegisterProcessReset([] { instance_.reset(); });
      }
      instance_ = std::make_unique<T>();
    }
    return *instance_;
  }
  // True once inst() has built the object (and no reset dropped it since).
  static bool exists() { return instance_ != nullptr; }

 protected:
  SingerObject() = default;

 private:
  static inline std::unique_ptr<T> instance_;
  static inline bool resetRegistered_ = false;
};

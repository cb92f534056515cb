#pragma once
// Component singleton base: inst() returns the held T, or, when there is none or its scene object was
// destroyed, adds a T to a new empty scene object named after the type ("SoundManager"). A T placed in
// a scene by hand is never picked up. A process reset drops the held one (and destroys its object).
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TypeName.h"

template <class T>
class SingerMonoObject : public eng::Component {
 public:
  static T* inst() {
    if (T* held = held_.get(); held != nullptr && held->gameObject() != nullptr && !held->gameObject()->destroyed())
      return held;
    if (!resetRegistered_) {
      resetRegistered_ = true;
      eng::RegisterProcessReset([] {
        if (T* held = held_.get(); held != nullptr && eng::Engine::Current() != nullptr && held->gameObject())
          eng::Destroy(held->gameObject());
        held_.Reset();
      });
    }
    if (eng::Engine::Current() == nullptr) {
      eng::Log::Error(eng::BareName(eng::TypeName<T>()) + ": no engine is running");
      return nullptr;
    }
    eng::GameObject* go = eng::GameObject::Create(eng::BareName(eng::TypeName<T>()));
    held_ = go->AddComponent<T>();
    return held_.get();
  }
  static bool exists() { return held_.get() != nullptr; }

 private:
  static inline eng::Ref<T> held_;
  static inline bool resetRegistered_ = false;
};

/*
 * Copies the car templates when the component awakes and then, on a timer, sends one copy at a
 * time along a lane by a position tween. Awake fills cars with the whole set; ShowAnimation takes
 * from the front of _cars, a shuffled working copy that is refilled from cars when it runs out, so
 * a car comes up once per pass.
 */
#include "game/puzzle/RandomCar.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/tween/TweenPosition.h"
#include "game/puzzle/CarManager.h"
#include "game/services/UtilsCollections.h"

ENG_REGISTER_COMPONENT(RandomCar)

void RandomCar::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("parent", parent);
  v("roadWidth", roadWidth);
  v("roadLenght", roadLenght);
}

void RandomCar::Awake() {
  cars.clear();
  _cars.clear();
  CarManager::inst().Init(nullptr, nullptr);
  for (const auto& [key, source] : CarManager::inst().carSources) {
    eng::GameObject* copy = eng::Instantiate(source, parent.get());
    if (!copy) continue;
    copy->transform()->SetLocalScale(copy->transform()->localScale() * 1.4f);
    if (eng::GameObject* tail = copy->FindChild("endLight")) tail->SetActive(false);
    // Scenery only: the menu stays active under the puzzle screen, and a copy that kept its collider
    // would stand on the car layer in the way of the level's drag probes.
    for (eng::BoxCollider2D* box : copy->GetComponentsInChildren<eng::BoxCollider2D>(true)) box->SetEnabled(false);
    cars.emplace_back(copy);
  }
}

void RandomCar::Update() {
  // The timer starts at 0, so the first car leaves after actionTime and not at once.
  if (curTime >= actionTime) {
    curTime = 0;
    ShowAnimation();
  } else {
    curTime += eng::Time::deltaTime();
  }
}

void RandomCar::ShowAnimation() {
  if (_cars.empty()) {
    _cars = cars;
    UtilsCollections::getRandomFromArray(_cars);
  }
  if (_cars.empty()) return;
  eng::Ref<eng::GameObject> car = _cars.front();
  _cars.erase(_cars.begin());
  // The entry is already off the list, so a car whose object is gone costs one empty turn and does
  // not block the next.
  if (!car) return;
  const int lane = eng::Random::Range(0, 3);
  // Lanes 0, 1 and 2 lie around the centre: with a roadWidth of 150, y is -150, 0 or 150.
  const float y = static_cast<float>((lane - 1) * roadWidth);
  car->transform()->SetLocalPosition({0, y, 0});
  eng::TweenPosition::Begin(car.get(), eng::Random::Range(4.0f, 5.0f), {static_cast<float>(roadLenght), y, 0});
}

/*
 * Counts frames over UpdateInterval seconds and writes the rate into a label that Awake builds on
 * its own canvas. Update does the counting and refreshes the text when an interval is full.
 */
#include "game/services/ShowFPS.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

ENG_REGISTER_COMPONENT(ShowFPS)

void ShowFPS::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("UpdateInterval", UpdateInterval);
  v("_frames", _frames);
  v("_fps", _fps);
  v("curTime", curTime);
}

void ShowFPS::Awake() {
  _frames = 0;
  curTime = 0;
  // A label that already exists is kept, so no second overlay is made.
  if (bb) return;
  eng::GameObject* overlay = eng::GameObject::Create("fps overlay", transform(), true);
  eng::Canvas* canvas = overlay->AddComponent<eng::Canvas>();
  canvas->sortingOrder = 32767;  // above every window
  eng::GameObject* labelObj = eng::GameObject::Create("fps", overlay->transform(), true);
  eng::RectTransform* rt = labelObj->rectTransform();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  // Anchored at the top left, where y grows upwards, so -100 moves the label down.
  rt->SetAnchoredPosition({100, -100});
  rt->SetSizeDelta({200, 200});
  eng::Text* text = labelObj->AddComponent<eng::Text>();
  text->color = eng::Color{1, 0, 0, 1};
  text->fontSize = 40;
  text->raycastTarget = false;
  text->text = label();
  bb = text;
}

void ShowFPS::Update() {
  ++_frames;
  curTime += eng::Time::deltaTime();
  if (curTime >= UpdateInterval) {
    // 30 frames at an interval of 0.5 give 60.
    _fps = std::trunc(static_cast<float>(_frames) / UpdateInterval);
    _frames = 0;
    // Carries the excess into the next interval: 0.51 leaves 0.01.
    curTime -= UpdateInterval;
    if (bb) bb->text = label();
  }
}

std::string ShowFPS::label() const { return "FPS:" + std::to_string(static_cast<int>(_fps)); }

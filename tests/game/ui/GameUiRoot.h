#pragma once
// Test helpers for screens: the game's UI root as the start-up builds it, and a real tap.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace test {

// Product-name settings, a screen of the given size, the shipped resources, "uicamera", the UI root
// and an event system read at the frame's input stage, as in the app. Fails the test when the root
// cannot be built.
void BuildGameUiRoot(eng::Engine& engine, int width, int height);

// Press at the centre of an object on a canvas, one frame, release, one frame.
void TapObject(eng::Engine& engine, eng::GameObject* go);

}  // namespace test
